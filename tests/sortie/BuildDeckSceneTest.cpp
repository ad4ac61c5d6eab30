// The deck-building scene headless: the slots, the grid of owned families with their slot marks,
// exchanges and replacements written to the deck records, and the first-visit talk.
#include "engine/Widgets.h"
#include "persistence/DataService.h"
#include "shell/SystemBase.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

// Starts a game from a prepared save, opens the deck-building scene and drives it by taps, then
// compares what the screen shows with the deck records behind it. Each test calls boot first and
// open second, because open needs the launched game. The helpers translate between the two sides:
// tile and mark read the grid, while own, setDeck and deckRecords go straight to the data service.
// A test that passes its own preferences to boot replaces the default map as a whole.
const std::string kBuild = "BuildDeckScene:Canvas/Build";

class BuildDeckTest : public testsupport::GameTest {
  protected:
    // A player on the title with the starting deck (101 … 501) and strategies (101 … 701).
    void boot(std::map<std::string, std::string> prefs = {{"User_Tutorial", "5"}}) {
        // emplace leaves a SceneState given by the test alone. The save has to be complete before
        // launch, since start-up reads it.
        prefs.emplace("SceneState", "0");
        prepareSave(prefs);
        launch();
        session().frames(2);
    }
    void open() {
        game().scenes().load("BuildDeckScene");
        // A failed ASSERT in a helper leaves just the helper; the test body carries on after it.
        ASSERT_TRUE(waitForScene("BuildDeckScene", 2));
        session().frames(2);
    }
    DataService& db() { return DataService::of(game()); }
    void own(int id) {
        UserStrategy s;
        s.StrategyId = id;
        db().insert(s);
    }
    // Slots count from 1, whereas deckRecords returns them from index 0, so slot 2 is element 1
    // there.
    void setDeck(int slot, int strategy) {
        UserDeck d;
        d.ID = slot;
        d.StrategyId = strategy;
        db().update(d);
    }
    std::vector<int> deckRecords() {
        std::vector<int> ids;
        for (auto& d : db().read<UserDeck>())
            ids.push_back(d.StrategyId);
        return ids;
    }
    // Null when the grid has no tile for this id, which is how a test shows that a strategy is
    // left out.
    eng::Node* tile(int id) {
        return session().find(kBuild + "/StrategyList/Content/Strategy" + std::to_string(id));
    }
    // The slot number a tile is marked with, 0 for none.
    int mark(int id) {
        // The tile must exist here. A plate that is switched off may still carry a sprite, so its
        // state is asked first; otherwise the digits after the last underscore are the slot, and a
        // name ending in _3 gives 3.
        eng::Node* plate = tile(id)->find("Plate");
        if (!plate->activeSelf()) return 0;
        std::string sprite = plate->get<eng::Image>()->sprite();
        return std::stoi(sprite.substr(sprite.rfind('_') + 1));
    }
    // This is the live list of the recorder, so a test copies its size before a tap and compares
    // afterwards.
    const std::vector<std::string>& effects() { return session().recorders().audio->effects; }
};

} // namespace

// Strategy 301 stands in slot 3 and slot 1 is chosen on opening, so the tap has to move 101 into
// slot 3 rather than drop it from the deck.
TEST_F(BuildDeckTest, TappingAStrategyOfAnotherSlotExchangesTheTwo) {
    boot({{"User_Tutorial", "5"}, {"Deck_Tutorial", "1"}}); // its first-visit talk was read
    open();
    EXPECT_EQ(session().text(kBuild + "/DeckInfo/Title"), "あつあつお茶くばり");
    EXPECT_EQ(mark(101), 1);
    EXPECT_EQ(mark(301), 3);
    size_t sounds = effects().size();

    session().tap(kBuild + "/StrategyList/Content/Strategy301"); // slot 1 is chosen
    EXPECT_EQ(deckRecords(), (std::vector<int>{301, 201, 101, 401, 501}));
    EXPECT_EQ(mark(301), 1);
    EXPECT_EQ(mark(101), 3);
    // The slot picture is numbered by family, the id without its last two digits: 301 shows
    // strategy_3.
    EXPECT_EQ(session().find(kBuild + "/DeckSelector/Deck1")->get<eng::Image>()->sprite(),
              "strategy/strategy_3");
    EXPECT_EQ(session().find(kBuild + "/DeckSelector/Deck3")->get<eng::Image>()->sprite(),
              "strategy/strategy_1");
    // Counting as well as looking at the last sound catches a sound played twice for one exchange.
    EXPECT_EQ(effects().size(), sounds + 1);
    EXPECT_EQ(effects().back(), "s_4");

    // The strategy that already stands in the chosen slot changes nothing and plays nothing.
    session().tap(kBuild + "/StrategyList/Content/Strategy301");
    EXPECT_EQ(deckRecords(), (std::vector<int>{301, 201, 101, 401, 501}));
    EXPECT_EQ(effects().size(), sounds + 1);
}

// 601 is owned but in no slot, so there is nothing to exchange: 201 leaves slot 2 and loses its
// mark.
TEST_F(BuildDeckTest, AStrategyInNoSlotReplacesTheChosenSlotsStrategy) {
    boot({{"User_Tutorial", "5"}, {"Deck_Tutorial", "1"}}); // its first-visit talk was read
    open();
    session().tap(kBuild + "/DeckSelector/Deck2");
    EXPECT_EQ(session().text(kBuild + "/DeckInfo/Cost"), "やるき-10pt");
    session().tap(kBuild + "/StrategyList/Content/Strategy601");
    EXPECT_EQ(deckRecords(), (std::vector<int>{101, 601, 301, 401, 501}));
    EXPECT_EQ(mark(601), 2);
    EXPECT_EQ(mark(201), 0);
    // Comparing with the slot's own position keeps the check valid if the selector's layout moves.
    EXPECT_FLOAT_EQ(session().find(kBuild + "/DeckSelector/SelectTip")->localPosition().x,
                    session().find(kBuild + "/DeckSelector/Deck2")->localPosition().x);
}

// The default preferences let the first-visit talk start over the scene. That does no harm here,
// as the test reads nodes and taps nothing.
TEST_F(BuildDeckTest, TheGridListsTheHighestLevelOfEachFamilyFiveToARow) {
    boot();
    own(202);
    // Both records are written before the scene opens, so the grid and the slots are built from
    // them.
    setDeck(2, 202);
    open();
    EXPECT_EQ(tile(201), nullptr);
    ASSERT_NE(tile(202), nullptr);
    eng::Node* badge = tile(202)->find("Level");
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(badge->get<eng::Image>()->sprite(), "level2");
    // A first-level strategy has its badge switched off.
    EXPECT_FALSE(tile(101)->find("Level")->activeSelf());
    EXPECT_EQ(mark(202), 2);
    EXPECT_TRUE(session().find(kBuild + "/DeckSelector/Deck2/Level")->activeSelf());

    // Eight owned, seven families shown in the order owned (101, 301 … 701, 202): the content
    // keeps its least height, and the sixth tile starts the second row.
    EXPECT_FLOAT_EQ(session().find(kBuild + "/StrategyList/Content")->size().y, 750);
    eng::Node* first = tile(101);
    // 201 gets no tile and 202 comes last, so 701 is the sixth. Columns are 210 apart and rows
    // 255: 601 in the fifth column lies at 140 + 840 = 980, and 202 is second in the second row at
    // 350.
    eng::Node* sixth = tile(701);
    EXPECT_FLOAT_EQ(first->localPosition().x, 90 + 50);
    EXPECT_FLOAT_EQ(first->localPosition().y, -(90 + 20));
    EXPECT_FLOAT_EQ(tile(601)->localPosition().x, 140 + 4 * 210);
    EXPECT_FLOAT_EQ(sixth->localPosition().x, first->localPosition().x);
    EXPECT_FLOAT_EQ(sixth->localPosition().y, -255 - (90 + 20));
    EXPECT_FLOAT_EQ(tile(202)->localPosition().x, 140 + 210);
    EXPECT_FLOAT_EQ(tile(202)->localPosition().y, sixth->localPosition().y);
}

TEST_F(BuildDeckTest, TheFirstVisitPlaysItsShortStoryOnce) {
    boot();
    open();
    EXPECT_EQ(session().readPref("Deck_Tutorial").value_or(""), "1");
    EXPECT_EQ(session().readPref("Load_StoryId").value_or(""), "1007");
    EXPECT_TRUE(session().sceneLoaded("MiniStoryScene"));
    EXPECT_EQ(session().recorders().audio->currentMusic(), "b_2");

    // A different story id serves as a marker: if the second visit started the talk again, it
    // would be overwritten with 1007. Going to another scene first makes open load the deck scene
    // anew.
    session().writePref("Load_StoryId", "101");
    game().scenes().load("WorldScene");
    ASSERT_TRUE(waitForScene("WorldScene", 2));
    open();
    EXPECT_EQ(session().readPref("Load_StoryId").value_or(""), "101");
    EXPECT_FALSE(session().sceneLoaded("MiniStoryScene"));
}
