# The world map's rewarded video after the first rest: a finished video refills motivation and
# starts the ten-minute cool-down on the button's plate.
launch
wait-for scene Opening 10
kill
set pref User_Tutorial 5
set pref First_Rest 1
set pref User_HP 20
launch
wait-for scene RootScene 5
# The loading cover lies over the title for a second.
wait-for tappable RootScene:Canvas/Title/StartButton 3
tap RootScene:Canvas/Title/StartButton
wait-for scene WorldScene 5
frames 2
expect text WorldScene:Canvas/WorldSelect/PresentButton/Plate/Text "動画を見てやる気全回復！"
tap WorldScene:Canvas/WorldSelect/PresentButton
expect sound s_3
expect visible-text "動画再生でやる気を全回復！"
tap-label "みる！"
expect pref User_HP 100
expect visible-text "やる気が全回復した！"
wait 1
expect text WorldScene:Canvas/WorldSelect/PresentButton/Plate/Text "あと09:59で使用可能!"
screenshot world_video_cooldown.png
