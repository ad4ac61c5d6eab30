# The player gives up with a clear message, naming this line, when a goal is not reached within
# the sorties it was given (region 1's third area needs six sorties, not three).
launch
wait-for scene Opening 10
play until stage 10301 3
