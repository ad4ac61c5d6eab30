# A player past the tutorial opens the collection from the tab bar, looks at the weapon and enemy
# pages and a prefecture's stage page, then the maker page and a profile.
launch
wait-for scene Opening 10
kill
set pref User_Tutorial 9
set pref User_CurrentStage 10301
launch
wait-for scene RootScene 5
# The loading cover lies over the title for a second.
wait-for tappable RootScene:Canvas/Title/StartButton 3
tap RootScene:Canvas/Title/StartButton
wait-for scene WorldScene 5
frames 2

tap WorldScene:Canvas/TabBar/Item4
wait-for scene CollectionScene 5
expect active CollectionScene:Canvas/Collection/Loading
wait 3.5
expect inactive CollectionScene:Canvas/Collection/Loading
screenshot collection_hub.png

tap CollectionScene:Canvas/Collection/Root/ArmButton
expect sound s_1
expect active CollectionScene:Canvas/Collection/Arm
frames 2
screenshot collection_arms.png
back
frames 2
expect active CollectionScene:Canvas/Collection/Root

tap CollectionScene:Canvas/Collection/Root/EnemyButton
frames 2
screenshot collection_enemies.png
back
frames 2

tap CollectionScene:Canvas/Collection/Root/StageButton
frames 2
expect text CollectionScene:Canvas/Collection/Stage/Status/Text "コンプリートした県 0/47"
tap CollectionScene:Canvas/Collection/Stage/Scroll/Contents/MiniWorldTip
frames 2
expect active CollectionScene:Canvas/Collection/SelectWorld
screenshot collection_stage_page.png
back
frames 2
expect inactive CollectionScene:Canvas/Collection/SelectWorld
expect active CollectionScene:Canvas/Collection/Stage/Status

tap CollectionScene:Canvas/TabBar/Item5
wait-for scene MossGateScene 5
frames 2
tap MossGateScene:Canvas/Mossgate/Characters/Character2
frames 2
expect text MossGateScene:Canvas/CharacterDetail/TweetButton/Text "ミルテに話しかける"
screenshot maker_profile.png
