# From a fresh save to a sortie: the first launch (the opening), then a player past the tutorial
# walks the world map -> area 1 -> its first stage -> the talk -> the standby screen.
launch
wait-for scene Opening 10
kill
set pref User_Tutorial 4
launch
wait-for scene RootScene 5
# The loading cover lies over the title for a second.
wait-for tappable RootScene:Canvas/Title/StartButton 3
tap RootScene:Canvas/Title/StartButton
wait-for scene WorldScene 5
frames 2

# The map: region 1 with only its first area, the marker on it, no arrows.
expect active WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip
expect text WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip/Plate/TitleText "さんずのかわら"
expect text WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip/Plate/GetStar "0"
expect inactive WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/MapTip2
expect inactive WorldScene:Canvas/WorldSelect/LeftArrow
expect inactive WorldScene:Canvas/WorldSelect/RightArrow
screenshot world_map.png

# The area's stage list.
tap WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip
expect sound s_3
expect active WorldScene:Canvas/StageSelect
expect pref Open_Area 101
expect text WorldScene:Canvas/StageSelect/Panel/AreaTitle "さんずのかわら"
expect text WorldScene:Canvas/StageSelect/Scroll/Contents/StageTip/TitleText "1. 石積みの河原"
screenshot world_list.png

# The stage's talk; the back key returns to the list, which stays open.
tap WorldScene:Canvas/StageSelect/Scroll/Contents/StageTip
expect active WorldScene:Canvas/TalkView
expect pref Open_Stage 10101
expect visible-text "ここがじごくの入り口、さんずのかわらじゃ！"
expect text WorldScene:Canvas/TalkView/StageTip/TitleText "1. 石積みの河原"
screenshot world_talk.png
back
expect active WorldScene:Canvas/StageSelect
expect inactive WorldScene:Canvas/TalkView
expect inactive WorldScene:Canvas/Dialog
expect pref Open_Stage 0

# Off to the sortie.
tap WorldScene:Canvas/StageSelect/Scroll/Contents/StageTip
tap-label "侵略開始！"
expect sound s_1
wait-for scene StandbyScene 2
expect pref User_ActiveStage 10101
expect pref Open_Area 0
expect pref Open_Stage 0
