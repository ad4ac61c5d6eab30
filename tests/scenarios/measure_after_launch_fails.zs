# The measurement starts the game itself: after a launch it stops and says so.
# error: put it before any launch
launch
measure battle-frame 3 20
