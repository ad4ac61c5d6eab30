# --developer works headless too: the title offers the developer shortcut, which opens the first
# four worlds.
# args: --developer
launch
wait-for scene Opening 10
kill
launch
wait-for scene RootScene 5
wait-for tappable RootScene:Canvas/Title/ClearButton 3
expect active RootScene:Canvas/Title/ClearButton
tap RootScene:Canvas/Title/ClearButton
frames 2
expect pref User_CurrentStage 50101
