# The player picks the game up where a killed app left it: after the draw (the same weapon comes
# back, no second draw), and in the middle of a sortie that ended while the app was closed.
launch
wait-for scene Opening 10
play sorties 3
expect pref User_CurrentStage 10201

# To the standby screen by hand; the weapon is drawn and the app is killed on its result.
tap WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip
frames 1
tap-label "1. 受付窓口"
frames 1
tap WorldScene:Canvas/TalkView/StartButton
wait-for scene StandbyScene 3
frames 2
tap StandbyScene:Canvas/Gacha/TapArea
wait-for active StandbyScene:Canvas/Gacha/Result 8
expect pref SceneState 2
kill
launch
wait-for scene StandbyScene 5
frames 2
expect active StandbyScene:Canvas/Gacha/Result
expect pref SceneState 2
play sorties 1
expect pref User_CurrentStage 10202

# Off on a sortie, killed in the battle; the sortie ends while the app is closed.
tap WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip
frames 1
tap-label "2. 書類の迷宮"
frames 1
tap WorldScene:Canvas/TalkView/StartButton
wait-for scene StandbyScene 3
frames 2
tap StandbyScene:Canvas/Gacha/TapArea
wait-for active StandbyScene:Canvas/Gacha/Result 8
tap StandbyScene:Canvas/Gacha/Result/NextButton
wait-for active StandbyScene:Canvas/Deck 3
frames 2
tap StandbyScene:Canvas/Deck/GoAdventure
wait-for scene BattleScene 3
frames 2
expect pref SceneState 4
kill
clock +600
launch
play sorties 1
expect pref SceneState 0
expect pref User_CurrentStage 10203
expect played unreachable 0 0
