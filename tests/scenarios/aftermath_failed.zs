# A failed sortie: the boss of だつえばの関所 still stands when the time is up. The result still
# pays the stage coins, still costs motivation, gives no stars, opens nothing, and leads back to
# the map.
launch
wait-for scene Opening 10
kill
set pref User_Tutorial 4
set pref User_Coin 100
set pref User_HP 100
set pref User_CurrentStage 10103
set pref User_ActiveStage 10103
set pref SceneState 4
set pref isRest 0
set pref Battle_Power 0
set pref Select_Strategy 101
set pref Strategy_Cost -10
set pref Active_Arm 10101
set pref BossHP 27
set pref Battle_FinishTime 1
launch
wait-for scene ResultScene 20
frames 2
expect sound b_11
expect pref SceneState 0
expect pref User_HP 90
expect pref User_Star missing
expect pref User_CurrentStage 10103
expect pref User_ActiveStage 10103
expect active ResultScene:Canvas/ResultBackGround
expect text ResultScene:Canvas/Result/Card/ArmText "あついバット...0%"
wait 1
screenshot aftermath_failed.png
tap ResultScene:Canvas/TapArea
expect sound s_1
wait-for scene WorldScene 3
