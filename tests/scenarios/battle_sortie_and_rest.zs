# A whole one-minute sortie sent off from the standby screen, with the game killed in the middle
# and started again into the same sortie, then a three-minute rest, all under the fake clock.
# The departures schedule the end's notification; the battle's share post doubles the coins.
# args: --settings @SCENARIOS@/links.settings
set pref Status_isOpening false
set pref Status_isFirstLogin false
set pref User_Tutorial 4
set pref User_Rank 1
set pref User_HP 80
set pref User_MaxHP 100
set pref User_CanRest 1
set pref User_ActiveStage 10102
set pref Active_Arm 10101
set pref SceneState 3
launch
wait 2
expect scene StandbyScene
tap StandbyScene:Canvas/Deck/GoAdventure
wait-for scene BattleScene 3
frames 2
expect pref SceneState 4
expect pref isRest 0
expect active BattleScene:Canvas/BattleView/HUD/BattleStartAnimation
expect active BattleScene:Canvas/BattleView/Field/BattleStage
expect inactive BattleScene:Canvas/BattleView/Field/RestStage
expect visible-text "♦侵略を開始した！"
expect text BattleScene:Canvas/BattleView/HUD/Timer/Label "侵略完了まで残り"
expect text BattleScene:Canvas/BattleView/HUD/Timer/Time "00:59"
expect notification 100 "ミルテたちが渡し舟のりばの侵略から帰ってきたよ！" +59
expect notification 100 "ミルテたちが渡し舟のりばの侵略から帰ってきたよ！" 2027-01-01T09:01:02
wait 3
screenshot battle_walk.png

# The share button: a screenshot, then the post with the stage's title and description, the
# game's address and the picture; the first share doubles the sortie's coins.
expect text BattleScene:Canvas/BattleView/TweetButton/Plate/Text "侵略ツイートでコイン2倍!"
tap BattleScene:Canvas/BattleView/TweetButton
expect sound s_3
expect no-share
wait 0.6
expect share "渡し舟のりばの侵略中！三途の川の渡し舟。船頭さんは千年間いちども休んでいない。 #Zarvok" https://zarvok.test/ image
expect sound s_5
expect pref Tweet_Coin 1
expect visible-text "もらえるコインが2倍になった！"
tap-label "はい!"
expect inactive BattleScene:Canvas/BattleView/TweetButton
wait 20
expect text BattleScene:Canvas/BattleView/HUD/Timer/Time "00:36"

# The game is killed; ten seconds later it starts again straight into the running sortie.
kill
clock +10
launch
wait-for scene BattleScene 3
frames 2
expect pref SceneState 4
expect inactive BattleScene:Canvas/BattleView/HUD/BattleStartAnimation
expect text BattleScene:Canvas/BattleView/HUD/Timer/Time "00:26"
wait-for active BattleScene:Canvas/BattleView/HUD/BattleEndAnimation 30
expect pref Battle_FinishTime 0
expect sound s_15
wait-for scene ResultScene 2
frames 2
expect event Challenge_Stage StageId=10102 Strategy=101

# A rest from the standby screen: the resting party, flowers on a tap, then the rest screen.
kill
set pref SceneState 3
set pref isRest 0
set pref User_ActiveStage 10102
set pref Active_Arm 10101
launch
wait 2
expect scene StandbyScene
tap StandbyScene:Canvas/Deck/RestButton
wait-for scene BattleScene 3
frames 2
expect pref isRest 1
expect active BattleScene:Canvas/BattleView/Field/RestStage
expect inactive BattleScene:Canvas/BattleView/Field/BattleStage
expect inactive BattleScene:Canvas/BattleView/HUD/BattleRate
expect text BattleScene:Canvas/BattleView/HUD/Timer/Label "休憩完了まで残り"
expect visible-text "♦休憩をはじめた！"
expect text BattleScene:Canvas/BattleView/HUD/Timer/Time "02:59"
expect notification 100 "スズネのやる気が回復したよ！" +179
wait 12
tap BattleScene:Canvas/BattleView/Field/RestStage/Rest1
expect sound s_16
wait 0.5
expect active BattleScene:Canvas/BattleView/Field/RestStage/FlowerShower/Petal0
screenshot battle_rest.png
wait-for scene RestScene 175
expect pref Battle_FinishTime 0
