# The maker page's links: each asks first; "いいえ" opens nothing, "はい" opens the address the
# build's settings give; the reply post carries the account handle, no link and no picture.
# args: --settings @SCENARIOS@/links.settings
launch
wait-for scene Opening 10
kill
set pref User_Tutorial 9
set pref SceneState 0
launch
wait-for scene RootScene 5
wait-for tappable RootScene:Canvas/Title/StartButton 3
tap RootScene:Canvas/Title/StartButton
wait-for scene WorldScene 5
frames 2
expect sound b_2
tap WorldScene:Canvas/TabBar/Item5
wait-for scene MossGateScene 5
frames 2
# The page keeps the title's music: it is not started again.
expect music b_2
expect no-sound b_2

tap MossGateScene:Canvas/Mossgate/AccountButton0
expect sound s_3
expect visible-text "もすげーとぱーてぃ"
tap-label "いいえ"
expect sound s_2
expect no-opened
tap MossGateScene:Canvas/Mossgate/AccountButton0
tap-label "はい"
expect sound s_1
expect opened https://zarvok.test/@mossgate
tap MossGateScene:Canvas/Mossgate/AccountButton1
expect visible-text "もすげーと情報局"
tap-label "はい"
expect opened https://zarvok.test/@mossgate_info
tap MossGateScene:Canvas/Mossgate/ApplicationButton
tap-label "はい"
expect opened https://zarvok.test/store/other-app
expect no-opened
screenshot maker_links.png

# The reply to ミルテ: a text-only post to the maker's account, with no reward.
tap MossGateScene:Canvas/Mossgate/Characters/Character2
frames 2
tap MossGateScene:Canvas/CharacterDetail/TweetButton
expect share "@mossgate 【ミルテへ】 " no-link no-image
expect no-share
