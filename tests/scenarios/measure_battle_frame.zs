# The battle frame of the browser figures (bench/scripts/battle_frame.zs): the command stages a
# won battle's coin shower over a long log and times frames of it; the battle plays on after it.
measure battle-frame 3 20
expect scene BattleScene
frames 30
expect scene BattleScene
