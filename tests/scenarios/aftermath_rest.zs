# A rest ends: motivation 30 of 150 recovers by 70 to 100 (green), the gauge grows, スズネ says
# something, and a tap returns to the map.
launch
wait-for scene Opening 10
kill
set pref User_Tutorial 4
set pref User_HP 30
set pref User_MaxHP 150
set pref SceneState 4
set pref isRest 1
set pref Battle_Power 0
set pref Select_Strategy 0
set pref Strategy_Cost 70
set pref First_Rest 1
set pref Battle_FinishTime 1
launch
wait-for scene RestScene 10
frames 2
expect sound b_13
expect pref User_HP 100
expect pref SceneState 0
expect text RestScene:Canvas/Rest/HPText "100/150"
wait 1.6
screenshot aftermath_rest.png
tap RestScene:Canvas/TapArea
expect sound s_1
wait-for scene WorldScene 3
expect pref User_HP 100
