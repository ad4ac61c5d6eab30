# From the stage talk through the weapon draw, its reveal and the deck selection into the battle,
# with a look at the deck-building screen on the way.
launch
wait-for scene Opening 10
kill
set pref User_Tutorial 4
set pref SceneState 0
set pref Deck_Tutorial 1
launch
wait-for scene RootScene 5
# The loading cover lies over the title for a second.
wait-for tappable RootScene:Canvas/Title/StartButton 3
tap RootScene:Canvas/Title/StartButton
wait-for scene WorldScene 5
frames 2

# The deck tab: the five slots and the owned strategies, each marked with its slot.
tap WorldScene:Canvas/TabBar/Item2
wait-for scene BuildDeckScene 3
frames 2
expect text BuildDeckScene:Canvas/Build/DeckInfo/Title "あつあつお茶くばり"
expect active BuildDeckScene:Canvas/Build/StrategyList/Content/Strategy301/Plate
expect inactive BuildDeckScene:Canvas/Build/StrategyList/Content/Strategy601/Plate
screenshot sortie_deck_building.png
tap BuildDeckScene:Canvas/TabBar/Item1
wait-for scene WorldScene 3
frames 2

# The map, the area, the stage, its talk and the start.
tap WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip
tap WorldScene:Canvas/StageSelect/Scroll/Contents/StageTip
tap-label "侵略開始！"
wait-for scene StandbyScene 2
frames 3

# The draw: the machine waits for a tap.
expect pref SceneState 1
expect active StandbyScene:Canvas/Gacha/TapText
expect inactive StandbyScene:Canvas/Gacha/Result
screenshot sortie_draw.png
tap StandbyScene:Canvas/Gacha/TapArea
expect sound s_1
expect pref SceneState 2
wait 1.2
expect sound s_20
screenshot sortie_reveal.png
wait 2.2
expect sound s_18
wait-for active StandbyScene:Canvas/Gacha/Result 2
expect sound s_19
expect active StandbyScene:Canvas/Gacha/Result/NewIcon
screenshot sortie_result.png

# On to the deck selection: the stage tile, the weapon and the five strategies.
tap StandbyScene:Canvas/Gacha/Result/NextButton
wait-for active StandbyScene:Canvas/Deck 2
frames 2
expect pref SceneState 3
expect inactive StandbyScene:Canvas/Gacha
expect text StandbyScene:Canvas/Deck/StageTip/TitleText "1. 石積みの河原"
expect text StandbyScene:Canvas/Deck/DeckInfo/Title "あつあつお茶くばり"
expect text StandbyScene:Canvas/Deck/GoAdventure/Text "侵略開始！"
tap StandbyScene:Canvas/Deck/DeckSelector/Deck3
expect sound s_4
expect text StandbyScene:Canvas/Deck/DeckInfo/Cost "やるき-10pt"
screenshot sortie_deck_select.png

# The start: the sortie's keys, and the battle.
tap StandbyScene:Canvas/Deck/GoAdventure
expect sound s_1
wait-for scene BattleScene 2
expect pref isRest 0
expect pref Select_Strategy 301
expect pref Strategy_Cost -10
expect pref Tweet_Arm 0

# The departure asks for the end's notification: id 100, the stage's title, the end time.
expect notification 100 "ミルテたちが石積みの河原の侵略から帰ってきたよ！" +60
expect notification 100 "ミルテたちが石積みの河原の侵略から帰ってきたよ！" 09:01:05
