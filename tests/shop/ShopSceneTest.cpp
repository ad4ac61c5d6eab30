// The shop headless: which goods each tab offers and how they sort, star locks and the buy
// button's rule, the first-visit talks, and the three kinds of purchase with their records,
// payment and events.
#include "engine/Lookup.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "persistence/DataService.h"
#include "shell/SystemBase.h"
#include "shop/ShopGrid.h"
#include "shop/ShopTile.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

const std::string kShop = "ShopScene:Canvas/Shop";
const std::string kDetail = kShop + "/Detail";
const std::string kGrid = kShop + "/ItemFrame/ItemList/ViewPort/Content";
const std::string kBuy = "ShopScene:Canvas/BuyPanel";

class ShopTest : public testsupport::GameTest {
  protected:
    // A returning player on the title who has seen every shop talk, with the given prefs on top.
    void boot(std::map<std::string, std::string> prefs) {
        // emplace leaves an existing key alone, so a value passed by the test wins over these
        // defaults: a given Shop_Tutorial of "0" stays "0" instead of becoming "3".
        prefs.emplace("User_Tutorial", "9");
        prefs.emplace("SceneState", "0");
        prefs.emplace("Shop_Tutorial", "3");
        // The save has to be in place before the launch, because the game starts from it.
        prepareSave(prefs);
        launch();
        session().frames(2);
    }
    void open() {
        // Tests that need their own database rows insert them between boot() and open(), so that
        // the first list is built with them.
        game().scenes().load("ShopScene");
        ASSERT_TRUE(waitForScene("ShopScene", 2));
        session().frames(2);
    }
    DataService& db() { return DataService::of(game()); }
    template <class T> void insert(T row) { db().insert(row); }
    // Writes only the ownership row: no coins are paid, no sale is recorded and no event is sent.
    void own(int strategyId) {
        UserStrategy s;
        s.StrategyId = strategyId;
        insert(s);
    }
    // typeId is 0 for strategies and 1 for items. itemId is the number of the shop entry and not
    // the card's id: entry 1 of type 0 is card 801, and entry 14 is card 102.
    void sold(int typeId, int itemId) {
        UserShop s;
        s.TypeId = typeId;
        s.ItemId = itemId;
        insert(s);
    }
    ShopGrid& list() { return *session().find(kShop + "/ItemFrame/ItemList")->get<ShopGrid>(); }
    // Keeps the order of the shop list, which is also the order of the tiles, so a position in the
    // result can be passed to tip().
    std::vector<int> strategiesOffered() {
        std::vector<int> ids;
        for (auto& row : list().shopStrategyList)
            ids.push_back(row.strategy_id);
        return ids;
    }
    // Returns the tile position of a card, or -1 if it is not on offer. Check for -1 before
    // building a path with tip().
    int indexOfStrategy(int strategyId) {
        auto ids = strategiesOffered();
        auto it = std::find(ids.begin(), ids.end(), strategyId);
        return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
    }
    std::string tip(int i) { return kGrid + "/Tip" + std::to_string(i); }
    // The grid positions of the tiles showing the selection frame.
    std::vector<int> framedTiles() {
        std::vector<int> out;
        // Asks for activity in the hierarchy, so a frame under a hidden parent doesn't count as
        // shown.
        for (eng::Node* t : list().tiles())
            if (eng::requireChild(*t, "Select").activeInHierarchy()) out.push_back(t->get<ShopTile>()->index);
        return out;
    }
    eng::Button& buyButton() { return *session().find(kDetail + "/BuyButton")->get<eng::Button>(); }
    std::string buyPicture() {
        return session().find(kDetail + "/BuyButton/Image")->get<eng::Image>()->sprite();
    }
    // White text also has a red part of 1, so the low green part is what tells red from white.
    bool priceIsRed() {
        eng::Color c = session().find(kDetail + "/Payment")->get<eng::Text>()->textColor;
        return c.r == 1 && c.g < 0.5f;
    }
    const std::vector<std::string>& effects() { return session().recorders().audio->effects; }
    // Selects the tile at i and confirms its purchase.
    void buy(int i) {
        session().tap(tip(i));
        session().tap(kDetail + "/BuyButton");
        session().frames(1);
        // Makes sure the panel really opened before its button is tapped, so a disabled buy button
        // is reported here.
        ASSERT_TRUE(session().find(kBuy)->activeSelf());
        session().tap(kBuy + "/Window/YesButton");
        session().frames(2);
    }
    const headless::RecordingAnalytics::Event* event(const std::string& name) {
        // Returns the first event of that name, pointing into the recorder's own list, or nullptr
        // if none was sent. The tests check for nullptr before they read the values.
        for (auto& e : session().recorders().analytics->events)
            if (e.name == name) return &e;
        return nullptr;
    }
};

} // namespace

TEST_F(ShopTest, AHigherLevelIsOfferedOnlyOnceTheLevelBelowIsOwned) {
    // At rank 3 card 103 does appear at the end of this test, so its absence at first comes from
    // the missing level 2 and not from the rank.
    boot({{"User_Rank", "3"}});
    open();
    // A new game owns levels 1 of families 1 to 7: their level 2 cards are there, level 3 not.
    EXPECT_GE(indexOfStrategy(102), 0);
    EXPECT_EQ(indexOfStrategy(103), -1);
    // Family 8 is not among the owned ones, so its level 2 stays out as well.
    EXPECT_EQ(indexOfStrategy(802), -1);
    EXPECT_EQ(list().tiles().size(), strategiesOffered().size());

    own(102);
    // A tap on the open tab does nothing, so the test goes to another tab and back to have the
    // list built again with the new row.
    session().tap("ShopScene:Canvas/Shop/Tabs/Item");
    session().tap("ShopScene:Canvas/Shop/Tabs/Strategy");
    session().frames(1);
    EXPECT_GE(indexOfStrategy(103), 0);
}

TEST_F(ShopTest, GoodsAboveThePlayersRankStayOutOfTheLists) {
    boot({{"User_Rank", "1"}});
    open();
    // The last digit of a card's id is its level and the digits before it are the family: 102 is
    // level 2 of family 1. Rank 1 offers nothing above level 2.
    for (auto& row : list().shopStrategyList)
        EXPECT_LE(row.strategy_id % 10, 2) << row.strategy_id;
    // 1301 is a level 1 card and needs no lower level, so only the rank can keep it out.
    EXPECT_EQ(indexOfStrategy(1301), -1); // rank 2
    session().tap("ShopScene:Canvas/Shop/Tabs/Item");
    EXPECT_EQ(list().shopItemList.size(), 2u); // the two rank 1 items of the table
}

TEST_F(ShopTest, AStarLockedTileShowsTheTotalAndLeavesTheButtonAsItWas) {
    // 801 (star 15) is the first tile and 1201 (star 35) the fifth: 30 stars open the one only.
    struct Case {
        const char* coin;
        bool enabled;
        const char* picture;
    };
    // Runs with a full and an empty purse, because selecting the locked tile keeps whatever button
    // state the first tile gave: enabled with 100000 coins, disabled with 0.
    for (Case c : {Case{"100000", true, "shop_buy_button1"}, Case{"0", false, "shop_buy_button3"}}) {
        SCOPED_TRACE(c.coin);
        // Each case starts from a new save, so nothing from the previous one carries over.
        freshSave();
        boot({{"User_Star", "30"}, {"User_Coin", c.coin}});
        open();
        // Pins the fifth position to 1201 before tip(4) is used, so a change in the goods' order
        // stops the test here.
        ASSERT_EQ(strategiesOffered()[4], 1201);
        EXPECT_FALSE(session().find(tip(0) + "/Lock")->activeSelf());
        EXPECT_TRUE(session().find(tip(4) + "/Lock")->activeSelf());
        // Shows the total needed, 35, and not the 5 that are missing from 30.
        EXPECT_EQ(session().text(tip(4) + "/Lock/Num"), "×35");
        EXPECT_EQ(buyButton().interactable, c.enabled);

        session().tap(tip(4));
        EXPECT_TRUE(session().find(kDetail + "/Lock")->activeSelf());
        EXPECT_EQ(session().find(kDetail + "/Lock/Text")->get<eng::Text>()->text(),
                  "クリアランクが<color=#F4FF3CFF>合計35以上</color>になったらまた来てね！");
        EXPECT_EQ(buyButton().interactable, c.enabled);
        EXPECT_EQ(buyPicture(), c.picture);

        // Selecting an open tile takes the lock notice off the detail pane again.
        session().tap(tip(0));
        EXPECT_FALSE(session().find(kDetail + "/Lock")->activeSelf());
    }
}

TEST_F(ShopTest, TheBuyButtonNeedsStrictlyMoreCoinsThanThePrice) {
    struct Case {
        const char* coin;
        bool enabled;
        const char* picture;
        bool red;
    };
    // The first tile is 801 at 300 coins.
    for (Case c : {Case{"299", false, "shop_buy_button3", true}, Case{"300", false, "shop_buy_button3", true},
                   Case{"301", true, "shop_buy_button1", false}}) {
        SCOPED_TRACE(c.coin);
        freshSave();
        // 100 stars keep the star lock out of this test, so only the coins decide.
        boot({{"User_Star", "100"}, {"User_Coin", c.coin}});
        open();
        // No tile has been tapped yet: opening the shop already selects the first one and fills
        // the detail pane.
        EXPECT_EQ(session().text(kDetail + "/Title"), "深夜テンション押し切り");
        EXPECT_EQ(session().text(kDetail + "/Payment"), "× 300カルマ");
        // rfind with position 0 can match only at the very start, so this checks that the text
        // begins with the word, whatever follows it.
        EXPECT_EQ(session().text(kDetail + "/Cost").rfind("やるき", 0), 0u);
        EXPECT_EQ(buyButton().interactable, c.enabled);
        EXPECT_EQ(buyPicture(), c.picture);
        EXPECT_EQ(priceIsRed(), c.red);
    }
}

TEST_F(ShopTest, ASoldEntrySortsLastWithItsMarkAndADisabledButton) {
    boot({{"User_Star", "100"}, {"User_Coin", "100000"}});
    // Both rows go in before open(), so the first list is already sorted by them.
    sold(0, 1); // 801
    sold(1, 2); // an item: no effect on the strategy tab
    open();
    auto ids = strategiesOffered();
    ASSERT_FALSE(ids.empty());
    // With 801 moved to the end, 901 becomes the first tile and is the one selected on opening.
    EXPECT_EQ(ids.front(), 901);
    EXPECT_EQ(ids.back(), 801);
    int last = static_cast<int>(ids.size()) - 1;
    EXPECT_TRUE(session().find(tip(last) + "/Soldout")->activeSelf());
    EXPECT_FALSE(session().find(tip(0) + "/Soldout")->activeSelf());
    EXPECT_TRUE(buyButton().interactable);

    session().tap(tip(last));
    // The purse of 100000 would cover the price, so the sold mark alone disables the button. It
    // has its own picture, button2, while too few coins give button3 and a red price.
    EXPECT_FALSE(buyButton().interactable);
    EXPECT_EQ(buyPicture(), "shop_buy_button2");
    EXPECT_FALSE(priceIsRed());
    // Only the selected tile is lit, and only it carries the frame.
    EXPECT_EQ(session().find(tip(last))->color().r, 1.0f);
    EXPECT_LT(session().find(tip(0))->color().r, 1.0f);
    EXPECT_EQ(framedTiles(), std::vector<int>{last});

    session().tap("ShopScene:Canvas/Shop/Tabs/Item");
    ASSERT_EQ(list().shopItemList.size(), 2u);
    // Item 2 was entered as sold with type 1, so it goes last on this tab, just as 801 does among
    // the strategies.
    EXPECT_EQ(list().shopItemList.back().item_id, 2);
    EXPECT_TRUE(session().find(tip(1) + "/Soldout")->activeSelf());
    EXPECT_FALSE(session().find(tip(1) + "/Level")->activeSelf());
    EXPECT_EQ(framedTiles(), std::vector<int>{0}); // the new tab's first tile
}

TEST_F(ShopTest, TabsSwitchFrameAndGridAndTheOpenTabDoesNothing) {
    boot({});
    open();
    // Remembers the count, because a tap on the open tab should add no sound, and the last sound
    // alone would not show that.
    size_t sounds = effects().size();
    session().tap("ShopScene:Canvas/Shop/Tabs/Strategy");
    EXPECT_EQ(effects().size(), sounds);

    session().tap("ShopScene:Canvas/Shop/Tabs/Special");
    session().frames(1);
    EXPECT_EQ(effects().back(), "s_3");
    EXPECT_EQ(session().find(kShop + "/ItemFrame")->get<eng::Image>()->sprite(), "shop_window_blue");
    EXPECT_TRUE(session().find(kShop + "/ItemFrame/SpecialMask")->activeSelf());
    EXPECT_FALSE(session().find(kShop + "/ItemFrame/StrategyMask")->activeSelf());
    EXPECT_EQ(session().find(tip(0))->get<eng::Image>()->sprite(), "special");
    // The special tab offers a single entry. Its detail pane hides the cost line that the strategy
    // tab shows.
    EXPECT_EQ(list().tiles().size(), 1u);
    EXPECT_EQ(session().text(kDetail + "/Title"), "ロコナの仕入れ日記");
    EXPECT_FALSE(session().find(kDetail + "/Cost")->activeSelf());
    EXPECT_EQ(session().recorders().audio->currentMusic(), "b_4");
    EXPECT_FALSE(session().text(kShop + "/Rokona/Comment").empty());
}

TEST_F(ShopTest, TheShopTalksPlayAtTheirExactRanks) {
    struct Case {
        const char* step;
        const char* rank;
        int story; // 0: none
        const char* after;
    };
    // A talk plays only when step and rank both match: step 0 at rank 1, step 1 at rank 2, step 2
    // at rank 3. Step 1 at rank 3 has missed its rank, so nothing plays and the step stays at 1.
    for (Case c : {Case{"0", "1", 1005, "1"}, Case{"1", "2", 1009, "2"}, Case{"1", "3", 0, "1"},
                   Case{"2", "3", 1011, "3"}, Case{"1", "1", 0, "1"}, Case{"2", "4", 0, "2"}}) {
        SCOPED_TRACE(std::string(c.step) + " at rank " + c.rank);
        freshSave();
        // Story 7 is a marker: if no talk plays, it must still be there afterwards. The given
        // Shop_Tutorial replaces the default 3 from boot().
        boot({{"Shop_Tutorial", c.step}, {"User_Rank", c.rank}, {"Load_StoryId", "7"}});
        open();
        EXPECT_EQ(session().readPref("Shop_Tutorial").value_or(""), c.after);
        EXPECT_EQ(session().sceneLoaded("MiniStoryScene"), c.story != 0);
        EXPECT_EQ(session().readPref("Load_StoryId").value_or(""), c.story ? std::to_string(c.story) : "7");
    }
}

TEST_F(ShopTest, BuyingALevelTwoCardUpgradesOnlyTheFirstSlotOfItsFamily) {
    boot({{"User_Star", "100"}, {"User_Coin", "5000"}});
    // Puts 101 into slot 3 as well, so the deck starts as 101, 201, 101, 401, 501. After the
    // purchase only slot 1 may become 102.
    UserDeck d;
    d.ID = 3;
    d.StrategyId = 101;
    db().update(d);
    open();
    int i = indexOfStrategy(102);
    ASSERT_GE(i, 0);
    // Done step by step instead of through buy(), because the panel's text has to be read before
    // the purchase is confirmed.
    session().tap(tip(i));
    session().tap(kDetail + "/BuyButton");
    EXPECT_EQ(session().find(kBuy + "/Window/BuyText")->get<eng::Text>()->text(),
              "<color=#FFB61AFF>「町内まるごとこたつ計画」</color>\nの作戦は\n<color=#FF5353>950カルマ</"
              "color>必要だよ！");
    EXPECT_EQ(session().text(kBuy + "/Window/YesButton/Text"), "いえす！(-950カルマ)");
    session().tap(kBuy + "/Window/YesButton");
    session().frames(2);

    std::vector<int> deck;
    for (auto& d : db().read<UserDeck>())
        deck.push_back(d.StrategyId);
    EXPECT_EQ(deck, (std::vector<int>{102, 201, 101, 401, 501}));
    auto owned = db().read<UserStrategy>();
    EXPECT_EQ(owned.back().StrategyId, 102);
    auto shops = db().read<UserShop>();
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0].TypeId, 0);
    EXPECT_EQ(shops[0].ItemId, 14);
    // 5000 - 950 = 4050. The header must show the same amount without the shop being opened again.
    EXPECT_EQ(session().readPref("User_Coin").value_or(""), "4050");
    EXPECT_EQ(session().text("ShopScene:Canvas/Headder/Coin/CoinText").find("4050") != std::string::npos,
              true);

    auto* e = event("Shop_Buy_Strategy");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->values.at("StrategyId"), "102");
    // The event carries the coins held before the payment, 5000, and not the 4050 left after it.
    EXPECT_EQ(e->values.at("Coin"), "5000");
    // The panel closed without the cancel sound; the card went last with its mark, and its
    // level 3 is now on offer.
    EXPECT_FALSE(session().find(kBuy)->activeSelf());
    EXPECT_EQ(std::count(effects().begin(), effects().end(), "s_2"), 0);
    EXPECT_EQ(std::count(effects().begin(), effects().end(), "s_5"), 1);
    auto ids = strategiesOffered();
    EXPECT_EQ(ids.back(), 102);
    EXPECT_TRUE(session().find(tip(static_cast<int>(ids.size()) - 1) + "/Soldout")->activeSelf());
}

TEST_F(ShopTest, BuyingALevelOneCardChangesNoDeckSlot) {
    boot({{"User_Star", "100"}, {"User_Coin", "5000"}});
    open();
    // 801 is the first card of its family, so there is no lower level in the deck to replace. It
    // is added to the owned cards and the five starting slots stay as they were.
    buy(0); // 801
    std::vector<int> deck;
    for (auto& d : db().read<UserDeck>())
        deck.push_back(d.StrategyId);
    EXPECT_EQ(deck, (std::vector<int>{101, 201, 301, 401, 501}));
    EXPECT_EQ(db().read<UserStrategy>().back().StrategyId, 801);
}

TEST_F(ShopTest, AnItemRaisesTheCeilingByTenAndFillsMotivation) {
    boot({{"User_Star", "100"}, {"User_Coin", "800"}, {"User_HP", "40"}, {"User_MaxHP", "100"}});
    open();
    session().tap("ShopScene:Canvas/Shop/Tabs/Item");
    session().tap(tip(0));
    session().tap(kDetail + "/BuyButton");
    EXPECT_EQ(session().find(kBuy + "/Window/BuyText")->get<eng::Text>()->text(),
              "<color=#FFB61AFF>「やる気まんじゅう」</color>は\n<color=#FF5353>500カルマ</color>必要だよ！");
    session().tap(kBuy + "/Window/YesButton");
    session().frames(2);
    EXPECT_EQ(session().readPref("User_MaxHP").value_or(""), "110");
    EXPECT_EQ(session().readPref("User_HP").value_or(""), "110");
    // 800 - 500 = 300.
    EXPECT_EQ(session().readPref("User_Coin").value_or(""), "300");
    auto* e = event("Shop_Buy_HP");
    ASSERT_NE(e, nullptr);
    // The two values are taken at different moments: MAX_HP is the ceiling after the raise, Coin
    // the purse before the payment.
    EXPECT_EQ(e->values.at("MAX_HP"), "110");
    EXPECT_EQ(e->values.at("Coin"), "800");
    // 300 coins left: the next item (1200) cannot be bought.
    EXPECT_FALSE(buyButton().interactable);
    EXPECT_TRUE(session().find(tip(1) + "/Soldout")->activeSelf());
}

TEST_F(ShopTest, ASpecialUnlocksItsStoryOnceAndPlaysItOverTheShop) {
    boot({{"User_Star", "100"}, {"User_Coin", "3000"}});
    UserStory known;
    known.StoryId = 2001;
    // The story is already unlocked before the purchase, so buying it must not add a second row.
    // The count below checks for exactly one.
    insert(known);
    open();
    session().tap("ShopScene:Canvas/Shop/Tabs/Special");
    buy(0);
    // Both scenes are loaded at once: the story is laid over the shop instead of replacing it.
    EXPECT_TRUE(session().sceneLoaded("StoryScene"));
    EXPECT_TRUE(session().sceneLoaded("ShopScene"));
    EXPECT_EQ(session().readPref("Load_StoryId").value_or(""), "2001");
    EXPECT_EQ(session().readPref("User_Coin").value_or(""), "2000");
    int rows = 0;
    // The comparison adds 1 for a match and 0 otherwise, so this counts the rows for 2001.
    for (auto& s : db().read<UserStory>())
        rows += s.StoryId == 2001;
    EXPECT_EQ(rows, 1);
    auto* e = event("Shop_Buy_Special");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->values.at("SpecialId"), "2001");
    EXPECT_EQ(e->values.at("Coin"), "3000");
}

TEST_F(ShopTest, CancelClosesThePanelWithItsSoundAndBuysNothing) {
    boot({{"User_Star", "100"}, {"User_Coin", "5000"}});
    open();
    // No tile is tapped first, because the first one is selected on opening.
    session().tap(kDetail + "/BuyButton");
    EXPECT_EQ(effects().back(), "s_1");
    session().tap(kBuy + "/Window/NoButton");
    session().frames(1);
    EXPECT_EQ(effects().back(), "s_2");
    EXPECT_FALSE(session().find(kBuy)->activeSelf());
    EXPECT_EQ(session().readPref("User_Coin").value_or(""), "5000");
    // Besides the unchanged purse, no sale may be recorded, or the entry would be marked as sold.
    EXPECT_TRUE(db().read<UserShop>().empty());
}
