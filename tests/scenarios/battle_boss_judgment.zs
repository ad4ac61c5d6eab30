# Boss sorties whose end passed while the game was closed: with hit points left the boss is
# judged at once. A sure rate wins with a critical blow; a hopeless one loses the party.
set pref Status_isOpening false
set pref Status_isFirstLogin false
set pref User_Tutorial 4
set pref User_ActiveStage 10103
set pref Battle_Power 100
set pref BossHP 12
# Ended a minute before the fake clock's start.
set pref Battle_FinishTime 639343907400000000
set pref SceneState 4
launch
wait-for scene BattleScene 3
frames 1
expect pref BossHP 0
expect pref Battle_FinishTime 0
expect active BattleScene:Canvas/CriticalEffect/CutIn
expect sound s_8
wait 0.5
screenshot battle_critical.png
wait-for visible-text "♦だつえばあ長のクズ化に成功した！" 8
expect sound s_17
wait-for active BattleScene:Canvas/BattleView/HUD/BattleEndAnimation 4
wait-for scene ResultScene 3

# The same boss, judged against a rate no roll can meet.
kill
set pref SceneState 4
set pref User_ActiveStage 10103
set pref Battle_Power -1
set pref BossHP 12
set pref Battle_FinishTime 639343907400000000
launch
wait-for scene BattleScene 3
frames 1
expect pref BossHP 27
expect visible-text "♦おや...てきのようすが...！"
wait 2
screenshot battle_boss_strikes.png
wait-for visible-text "♦パーティは全滅した..." 3
wait-for scene ResultScene 5
expect pref BossHP 27
