# A boss sortie resumed with the boss worn down: the fight runs on the battle log's hits until the
# boss falls, a victory's coins rain on the field and the next walking phase banks them; the
# party then walks on with no further enemy.
set pref Status_isOpening false
set pref Status_isFirstLogin false
set pref User_Tutorial 4
set pref User_Rank 1
set pref User_Coin 0
set pref User_ActiveStage 10303
set pref Select_Strategy 4002
set pref Battle_Power 72.5
set pref Strategy_Cost -20
set pref BossHP 3
# The fake clock starts at 2027-01-01 09:00 local; the sortie (a boss key strategy: nine
# minutes) ends nine minutes later.
set pref Battle_FinishTime 639343913400000000
set pref SceneState 4
launch
wait-for scene BattleScene 3
frames 2
expect text BattleScene:Canvas/BattleView/HUD/BattleRate/Text "侵略成功率:72.5%"
expect text BattleScene:Canvas/BattleView/HUD/Timer/Time "08:59"
expect active BattleScene:Canvas/BattleView/Field/Enemy
expect active BattleScene:Canvas/BattleView/HUD/BossHP
expect inactive BattleScene:Canvas/BattleView/Field/Enemy/HP
expect visible-text "♦番頭オニがあらわれた！"
expect sound boss_1
wait 6
screenshot battle_fight.png
wait-for visible-text "♦番頭オニのクズ化に成功した！" 300
expect pref BossHP 0
expect sound s_17
wait-for active BattleScene:Canvas/BattleView/Field/CoinManager/Coin 3
wait 1.2
screenshot battle_coins.png
expect pref Battle_GetCoin missing
# Ten seconds after the victory the party walks on and the shower is banked.
wait 10
expect inactive BattleScene:Canvas/BattleView/Field/Enemy
expect pref SceneState 4
screenshot battle_walk_on.png
kill
