# The headless playthrough cut at 25 sorties (the benchmark times it beside the whole game to show
# how the run grows with the number of sorties): a fresh install, the opening, then the player.
launch
wait-for scene Opening 10
play sorties 25
expect played sorties 25 25
expect pref SceneState 0
expect scene WorldScene
