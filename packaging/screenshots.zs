# The screenshots the metainfo names (world_map.png, battle.png, result.png; upload them to
# <web_url>screenshots/): `zarvok run packaging/screenshots.zs --save-dir /tmp/shots` writes them
# into the current folder. The package test plays it with the unpacked program, so the opening,
# the tutorial, sorties, the battle and the result run on the installed tables, layouts, pictures
# and sounds.
launch
wait-for scene Opening 10
play sorties 3
expect played sorties 3 3
expect scene WorldScene
frames 30
screenshot world_map.png
kill
set pref User_ActiveStage 10102
set pref Active_Arm 10101
set pref SceneState 3
launch
wait-for scene StandbyScene 5
frames 30
tap StandbyScene:Canvas/Deck/GoAdventure
wait-for scene BattleScene 3
wait 12
screenshot battle.png
clock +600
wait-for scene ResultScene 10
wait 4
screenshot result.png
