# The shop from the tab bar: one strategy card, one item and one special bought, each tab and the
# confirmation on screen; the special's story plays over the shop and the shop comes back.
launch
wait-for scene Opening 10
kill
set pref User_Tutorial 9
set pref SceneState 0
set pref Shop_Tutorial 3
set pref User_Coin 20000
set pref User_Star 100
launch
wait-for scene RootScene 5
# The loading cover lies over the title for a second.
wait-for tappable RootScene:Canvas/Title/StartButton 3
tap RootScene:Canvas/Title/StartButton
wait-for scene WorldScene 5
frames 2

# The strategy tab: ロコナ's greeting, the grid and the first card's details.
tap WorldScene:Canvas/TabBar/Item3
wait-for scene ShopScene 3
frames 2
expect sound b_4
expect text ShopScene:Canvas/Shop/Detail/Title "深夜テンション押し切り"
expect text ShopScene:Canvas/Shop/Detail/Payment "× 300カルマ"
screenshot shop_strategy.png

# Buy the first card: the confirmation names it, the card goes last with its mark.
tap ShopScene:Canvas/Shop/Detail/BuyButton
expect sound s_1
expect active ShopScene:Canvas/BuyPanel
expect text ShopScene:Canvas/BuyPanel/Window/YesButton/Text "いえす！(-300カルマ)"
screenshot shop_confirm.png
tap ShopScene:Canvas/BuyPanel/Window/YesButton
frames 2
expect sound s_5
expect inactive ShopScene:Canvas/BuyPanel
expect pref User_Coin 19700
expect active ShopScene:Canvas/Shop/ItemFrame/ItemList/ViewPort/Content/Tip14/Soldout
expect text ShopScene:Canvas/Shop/Detail/Title "もう終わりだよのささやき"

# The item tab: the motivation ceiling rises by 10 and motivation fills to it. The shop's music
# plays on: changing tabs does not start it again.
tap ShopScene:Canvas/Shop/Tabs/Item
frames 2
expect sound s_3
expect music b_4
expect no-sound b_4
expect text ShopScene:Canvas/Shop/Detail/Title "やる気まんじゅう"
screenshot shop_item.png
tap ShopScene:Canvas/Shop/Detail/BuyButton
tap ShopScene:Canvas/BuyPanel/Window/YesButton
frames 2
expect pref User_Coin 19200
expect pref User_MaxHP 110
expect pref User_HP 110
expect active ShopScene:Canvas/Shop/ItemFrame/ItemList/ViewPort/Content/Tip1/Soldout

# The special tab: its story plays at once over the shop and closes back onto it.
tap ShopScene:Canvas/Shop/Tabs/Special
frames 2
expect no-sound b_4
expect text ShopScene:Canvas/Shop/Detail/Title "ロコナの仕入れ日記"
screenshot shop_special.png
tap ShopScene:Canvas/Shop/Detail/BuyButton
tap ShopScene:Canvas/BuyPanel/Window/YesButton
wait-for scene StoryScene 3
expect scene ShopScene
expect pref User_Coin 18200
expect pref Load_StoryId 2001
wait 2
screenshot shop_special_story.png
tap StoryScene:Canvas/SkipButton
tap-label "はい"
wait 6
screenshot shop_after_story.png

# One tap on the last line ends the story; the shop is back with its special sold out.
tap StoryScene:Canvas/NextButton
wait 4
expect sound b_2
expect pref StoryOpenFromCollection 0
expect active ShopScene:Canvas/Shop/ItemFrame/ItemList/ViewPort/Content/Tip0/Soldout
screenshot shop_after_story.png
