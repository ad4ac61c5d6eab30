# A tap on the title's start button while the loading cover still lies over it reaches the
# cover, as a person's tap would: the run stops, naming the cover.
# error: RootScene:Canvas/Title/StartButton is covered: a tap on it reaches the picture RootScene:Canvas/Loading
launch
wait-for scene Opening 10
kill
launch
wait-for scene RootScene 5
frames 2
expect active RootScene:Canvas/Loading
tap RootScene:Canvas/Title/StartButton
