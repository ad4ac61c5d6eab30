# The whole game by a casual player: no rewarded videos, no shop, no shares. Motivation comes back
# only through rests, and the game must still be finished without getting stuck.
launch
wait-for scene Opening 10
play until story 1012 400 no-videos no-shop no-shares
expect pref Story_Management 40705
expect pref User_CurrentStage 50101
expect pref User_Rank 3
expect pref User_MaxHP 100
expect pref Tweet_Coin 0
expect db UserStory StoryId 1012
expect db UserShop rows 0
expect played videos 0 0
expect played shares 0 0
expect played purchases 0 0
expect played rests 1
# Every button the player pressed was one a person could have tapped where it was shown.
expect played unreachable 0 0
