# The headless playthrough cut at 50 sorties (the benchmark times it beside the whole game to show
# how the run grows with the number of sorties): a fresh install, the opening, then the player.
launch
wait-for scene Opening 10
play sorties 50
expect played sorties 50 50
expect pref SceneState 0
expect scene WorldScene
