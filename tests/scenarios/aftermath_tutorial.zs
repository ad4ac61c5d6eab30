# The tutorial from the first sortie to story 103: the first result (step 1 -> 2) leads to story
# 102, the second sortie runs at rate 100, its result (step 2 -> 3) leads to story 103, and the
# end of that story makes step 4.
launch
wait-for scene Opening 10
kill
# The first sortie (strategy 101 at rate 100 on the first stage) has just ended.
set pref User_Tutorial 1
set pref User_CurrentStage 10101
set pref User_ActiveStage 10101
set pref SceneState 4
set pref isRest 0
set pref Battle_Power 100
set pref Select_Strategy 101
set pref Strategy_Cost -20
set pref Active_Arm 10101
set pref Battle_FinishTime 1
launch
wait-for scene ResultScene 20
frames 2
expect sound b_10
expect pref User_Tutorial 2
expect pref User_CurrentStage 10102
expect pref User_SelectStage 10102
expect pref User_ActiveStage 0
expect pref User_Star 3
expect pref SceneState 0
wait 6.2
expect sound s_19
screenshot aftermath_won.png
tap ResultScene:Canvas/TapArea
wait-for scene StoryScene 3
expect pref Load_StoryId 102
wait 1
tap-label "スキップ"
wait 0.5
tap-label "はい"
wait 0.5
tap StoryScene:Canvas/NextButton
wait-for scene WorldScene 5
frames 2

# The second sortie: the stage list, the talk, the draw and the deck at step 2.
tap WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip
tap WorldScene:Canvas/StageSelect/Scroll/Contents/StageTip
tap-label "侵略開始！"
wait-for scene StandbyScene 3
frames 3
tap StandbyScene:Canvas/Gacha/TapArea
wait 3.5
wait-for active StandbyScene:Canvas/Gacha/Result 3
tap StandbyScene:Canvas/Gacha/Result/NextButton
wait-for active StandbyScene:Canvas/Deck 2
frames 2
# Short story 1006 explains the deck over the screen.
expect pref Load_StoryId 1006
wait-for scene MiniStoryScene 2
wait 1
tap MiniStoryScene:Canvas/SkipButton
wait 0.5
tap-label "はい"
wait 0.5
tap MiniStoryScene:Canvas/NextButton
wait 1.5

# The deck at step 2: the second card, a rate fixed at 100, a 30-second invasion.
tap StandbyScene:Canvas/Deck/DeckSelector/Deck2
tap StandbyScene:Canvas/Deck/GoAdventure
wait-for scene BattleScene 3
expect pref Battle_Power 100
clock +31
wait-for scene ResultScene 15
frames 2
expect pref User_Tutorial 3
expect pref SceneState 0
tap ResultScene:Canvas/TapArea
wait-for scene StoryScene 3
expect pref Load_StoryId 103
wait 1
tap-label "スキップ"
wait 0.5
tap-label "はい"
wait 0.5
tap StoryScene:Canvas/NextButton
wait-for scene WorldScene 5
expect pref User_Tutorial 4
