# First launch: the opening plays, is skipped, the title starts story 101, which plays to its
# end and leads to the world map.
launch
frames 2
expect scene Opening
expect sound b_1
expect visible-text "なんねんかまえにあったこと"
wait 2
screenshot story_opening.png
tap Opening:Canvas/NextButton
expect visible-text "ちいさな大魔王がいました"
tap-label "スキップ"
expect visible-text "スキップしますか？"
tap-label "はい"
expect sound s_1
expect inactive Opening:Canvas/SkipButton
tap-label "タップして侵略を開始する ▼"
wait-for scene RootScene 2
wait 1.5
expect pref Status_isOpening false
tap-label "タップしてスタート"
wait-for scene StoryScene 2
frames 1
expect pref Load_StoryId 101
expect sound b_14
expect text StoryScene:Canvas/Header/TitleText "侵略のはじまり"
expect banner hidden
# Each line shows whole at once; one tap shows the next with the page sound (19 lines).
expect inactive StoryScene:Canvas/MessageWindow/Window/NamePlate
expect text StoryScene:Canvas/MessageWindow/Window/Message "ここは、じごくのかたすみにある大魔王ペルカのひみつ基地。"
expect no-sound s_4
tap StoryScene:Canvas/NextButton
expect sound s_4
expect text StoryScene:Canvas/MessageWindow/Window/NamePlate/NameText "ペルカ"
expect text StoryScene:Canvas/MessageWindow/Window/Message "みなの者、あつまれーい！"
tap StoryScene:Canvas/NextButton
expect sound s_4
expect text StoryScene:Canvas/MessageWindow/Window/NamePlate/NameText "ミルテ"
screenshot story_line.png
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
tap StoryScene:Canvas/NextButton
expect sound s_4
frames 1
expect inactive StoryScene:Canvas/SkipButton
tap StoryScene:Canvas/NextButton
wait-for scene WorldScene 3
expect scene WorldScene
expect banner shown
dump db UserStory
