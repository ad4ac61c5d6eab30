# The whole game with the app killed forty times at arbitrary moments (every 2311 frames of play:
# in draws, sorties, results, stories, the shop), each time started again as a person would. The
# save carries everything: the game is still finished, every story read, nothing stuck.
launch
wait-for scene Opening 10
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play frames 2311
kill
launch
play until story 1012 400
expect pref Story_Management 40705
expect pref Story_Must 0
expect pref User_CurrentStage 50101
expect pref User_Tutorial 9
expect pref SceneState 0
expect db UserStory StoryId 113
expect db UserStory StoryId 1012
expect db UserStage rows 101
expect played unreachable 0 0
