# The whole game, headless, from a fresh install to the end of story 1012: the opening, the title
# and story 101 by hand, then the scripted player (`play`) through the tutorial, every area of
# regions 1 to 4, the shop, the collection, rests and rewarded videos, with the player's keys and
# records checked at each milestone. Sorties and rests are waited out by jumping the clock.

# A fresh install: initial values, the seeded tables, then the opening.
launch
wait-for scene Opening 10
expect pref Status_isFirstLogin false
expect pref Status_isDBCreate false
expect pref Status_isOpening false
expect pref User_Coin 0
expect pref User_HP 100
expect pref User_Tutorial 1
expect db UserDeck rows 5
expect db UserStrategy rows 7
expect db UserStage rows 0
wait 2
tap Opening:Canvas/NextButton
tap-label "スキップ"
tap-label "はい"
tap-label "タップして侵略を開始する ▼"
wait-for scene RootScene 3

# The title starts story 101, which is skipped to its last line and ends on the world map.
wait 1.5
tap RootScene:Canvas/Title/StartButton
wait-for scene StoryScene 2
frames 2
expect pref Load_StoryId 101
tap StoryScene:Canvas/SkipButton
tap-label "はい"
frames 2
tap StoryScene:Canvas/NextButton
wait-for scene WorldScene 3
frames 2
expect db UserStory StoryId 101
expect pref User_CurrentStage 10101

# The first tutorial sortie (short stories 1001 and 1002, 30 seconds at rate 100, no deck), its
# result and story 102.
play sorties 1
expect pref User_Tutorial 2
expect pref User_CurrentStage 10102
expect pref User_Star 3
expect pref Select_Strategy 101
expect db UserStory StoryId 1001
expect db UserStory StoryId 1002
expect db UserStory StoryId 102
expect db UserWeapon rows 1
expect db UserStage StageId 10101
expect db UserStage Rank 3 1

# The second: short story 1006 at the deck, the second card at rate 100, then story 103 and the
# tutorial's end.
play sorties 1
expect pref User_Tutorial 4
expect pref User_CurrentStage 10103
expect pref User_Star 6
expect db UserStory StoryId 1006
expect db UserStory StoryId 103

# Region 1: its boss stage 10204 makes story 104 due (tutorial step 5), 10404 story 105 (step 6);
# the next draw raises the rank to 2 with short story 1008.
play until story 104 20
expect pref Story_Management 10204
expect pref Story_Must 0
expect pref User_Tutorial 5
expect pref User_CurrentStage 10301
expect pref User_SelectStage 10301
expect pref User_CanRest 1
expect db UserStory StoryId 1003
play until story 105 30
expect pref Story_Management 10404
expect pref User_Tutorial 6
expect pref User_Rank 1
expect pref Shop_Tutorial 1
expect db UserStory StoryId 1005
play sorties 1
expect pref User_Tutorial 7
expect pref User_Rank 2
expect db UserStory StoryId 1008
play until stage 20101 20
expect pref User_SelectStage 20101
# The app is closed and opened again between regions: the save carries everything.
kill
launch

# Region 2: stories 106 (20304) and 107 (20703); the shop's rank-2 talk 1009.
play until story 106 40
expect pref Story_Management 20304
play until story 107 40
expect pref Story_Management 20703
expect pref Shop_Tutorial 2
expect db UserStory StoryId 1009
play until stage 30101 40
expect pref User_SelectStage 30101
# The app is closed and opened again between regions: the save carries everything.
kill
launch

# Region 3: stories 108 (30304) and 109 (30505, step 8); the next draw makes rank 3 with 1010
# (the shop's rank-3 talk 1011 follows at the next visit).
play until story 108 40
expect pref Story_Management 30304
play until story 109 40
expect pref Story_Management 30505
expect pref User_Tutorial 8
play sorties 1
expect pref User_Tutorial 9
expect pref User_Rank 3
expect db UserStory StoryId 1010
play until stage 40101 60
kill
launch

# Region 4: stories 110 to 113; the end of 113 plays 1012 in the story scene at once, and its
# end leads to the map of region 5, which is "coming in an update".
play until story 110 40
expect pref Story_Management 40205
play until story 111 40
expect pref Story_Management 40305
play until story 112 40
expect pref Story_Management 40505
play until story 1012 40
expect db UserStory StoryId 113
expect pref Story_Management 40705
expect pref Story_Must 0
expect pref Load_StoryId 1012
expect pref User_CurrentStage 50101
expect pref User_SelectStage 50101
expect pref User_Tutorial 9
expect pref SceneState 0
expect pref First_Rest 1
expect pref Shop_Tutorial 3
expect db UserStory StoryId 1011
expect scene WorldScene

# Every stage of regions 1 to 4 has its record, all thirteen main stories and all twelve short
# stories are read, and the shop, the rests and the videos did their part.
expect db UserStage rows 101
expect db UserStory StoryId 1004
expect db UserStory StoryId 1007
expect db UserShop TypeId 1
expect db UserShop TypeId 2
expect db UserStory StoryId 2001
expect played rests 1
expect played videos 1
expect played purchases 1
expect played collectionVisits 4
expect played stories 13
# Every button the player pressed was one a person could have tapped where it was shown.
expect played unreachable 0 0
dump db UserShop
dump db UserDeck
dump prefs
