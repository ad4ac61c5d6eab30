# Played by the program of the unpacked package, on the data it installed: the opening, the
# tutorial and a few sorties touch the tables, layouts, pictures, archives and sounds.
launch
wait-for scene Opening 10
play sorties 3
expect played sorties 3 3
expect scene WorldScene
screenshot world.png
