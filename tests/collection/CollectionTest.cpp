// The collection: hub counters, weapon group crowns, strategy tiles and their sections, the
// prefecture crown levels with the records they create, and which prefectures are listed.
#include "support/GameFixture.h"

#include "collection/CollectionScreen.h"
#include "collection/PrefectureBook.h"
#include "collection/PrefectureBookTile.h"
#include "collection/StrategyBook.h"
#include "collection/StrategyBookTile.h"
#include "collection/WeaponBook.h"
#include "engine/Game.h"
#include "engine/Widgets.h"
#include "master/StageMaster.h"
#include "persistence/DataService.h"
#include "shell/SystemBase.h"

#include <algorithm>

namespace {

// Drives the collection scene in a launched game and checks what its screens show, the tile
// layout, the sounds played and the records that judging leaves behind. A test first calls start,
// which writes the save and runs the title, then stores weapons or stage records, and only
// afterwards calls open, so the screens are built from that data. The hub's onClick switches to
// one book, whose tiles and headers are then read straight from the node tree. The prefecture
// levels are judged without opening the scene.
class CollectionTest : public testsupport::GameTest {
  protected:
    // A returning player with `prefs`; the title has created the record tables.
    void start(std::map<std::string, std::string> prefs = {}) {
        // emplace leaves an existing key alone, so a test that passes its own User_Tutorial keeps
        // it and the others get 9.
        prefs.emplace("User_Tutorial", "9");
        prepareSave(prefs);
        launch();
        // Records can be inserted only after these frames, because the title creates their tables.
        session().frames(2);
    }
    void open() {
        game().scenes().load("CollectionScene");
        session().frames(3);
        ASSERT_TRUE(session().sceneLoaded("CollectionScene"));
    }
    DataService& db() { return DataService::of(game()); }
    eng::Node& node(const std::string& path) {
        // Paths are relative to the Collection node. The result is a reference, so a missing node
        // is reported by an exception, which also stops the test before anything is dereferenced.
        eng::Node* n = session().find("CollectionScene:Canvas/Collection/" + path);
        if (!n) throw std::runtime_error("no node " + path);
        return *n;
    }
    CollectionScreen& hub() {
        return *session().find("CollectionScene:Canvas/Collection")->get<CollectionScreen>();
    }
    std::string crown(eng::Node* crownNode) {
        // A crown that is absent and one that is merely switched off both read as "none";
        // otherwise the sprite name tells the crowns apart.
        if (!crownNode || !crownNode->activeSelf()) return "none";
        return crownNode->get<eng::Image>()->sprite();
    }
    // Looks at direct children only and keeps their order, so the indexes used in the tests are
    // positions in that order. Destroyed nodes can still be in the child list and are left out.
    // The pointers stay owned by the tree.
    std::vector<eng::Node*> named(eng::Node& contents, const std::string& name) {
        std::vector<eng::Node*> out;
        for (auto& c : contents.children())
            if (c->name() == name && !c->destroyed()) out.push_back(c.get());
        return out;
    }
    void addWeapons(int group, int count) {
        for (int k = 1; k <= count; ++k) {
            UserWeapon w;
            // The group picks the hundreds and k the weapon within it: group 1 with count 8 stores
            // 10201 to 10208.
            w.ArmId = (101 + group) * 100 + k;
            w.Lv = 1;
            db().insert(w);
        }
    }
};

TEST_F(CollectionTest, WeaponGroupsCrownSevenEightAndFourMetWeapons) {
    start();
    // Stored before the scene opens, so that the hub counter starts at 7 + 8 + 4 = 19. The counts
    // 7 and 8 lie on either side of the step from crown_0 to crown_1, and 4 is too few for a
    // crown.
    addWeapons(0, 7);
    addWeapons(1, 8);
    addWeapons(2, 4);
    open();
    EXPECT_EQ(session().text("CollectionScene:Canvas/Collection/Root/ArmButton/Text"), "武器図鑑 [19/200]");
    EXPECT_EQ(crown(node("Root/ArmButton").find("Crown")), "none");

    hub().onClick(0);
    auto headers = named(node("Arm/Scroll/Contents"), "WeakSort");
    ASSERT_EQ(headers.size(), 20u);
    EXPECT_EQ(headers[0]->find("Title")->get<eng::Text>()->text(), "[あつい]");
    EXPECT_EQ(crown(headers[0]->find("Crown")), "crown_0");
    EXPECT_EQ(crown(headers[1]->find("Crown")), "crown_1");
    EXPECT_EQ(crown(headers[2]->find("Crown")), "none");
    EXPECT_EQ(headers[1]->localPosition().y, -460 - 60);
    EXPECT_EQ(session().text("CollectionScene:Canvas/Collection/Arm/Status/Text"), "あつめた武器の数 19/200");

    auto tiles = named(node("Arm/Scroll/Contents"), "MiniArmTip");
    ASSERT_EQ(tiles.size(), 200u);
    // Tile 7 of group 0 is met, tile 8 is not; tile 13 sits on the second row of group 1.
    EXPECT_FALSE(tiles[6]->find("Question")->activeSelf());
    EXPECT_TRUE(tiles[7]->find("Question")->activeSelf());
    EXPECT_FALSE(tiles[7]->get<eng::Button>()->interactable);
    // For index 12 this gives x = 580 and y = -675, which is 155 below the second header at -520.
    // A layout that forgot the header's own height would put the tile too high.
    EXPECT_EQ(tiles[12]->localPosition().x, 2 * 190 + 200);
    EXPECT_EQ(tiles[12]->localPosition().y, -100 - 2 * 180 - 215);
    // The first met weapon is selected without a sound; its tile has no overlay.
    EXPECT_FALSE(tiles[0]->find("Overlay")->activeSelf());
    EXPECT_TRUE(tiles[1]->find("Overlay")->activeSelf());
}

TEST_F(CollectionTest, AnUnmetStrategyDoesNotRespondAndTheSpecialsStartBelowTheirHeader) {
    start();
    open();
    hub().onClick(1);
    auto tiles = named(node("Strategy/Scroll/Contents"), "MiniStrategyTip");
    ASSERT_GE(tiles.size(), 61u);
    // A tile with id 0 stands for a strategy not met yet; the search takes the first one, wherever
    // it lies.
    auto unmet = std::find_if(tiles.begin(), tiles.end(),
                              [](eng::Node* t) { return t->get<StrategyBookTile>()->id == 0; });
    ASSERT_NE(unmet, tiles.end());
    EXPECT_TRUE((*unmet)->find("Question")->activeSelf());
    auto& effects = session().recorders().audio->effects;
    // Opening the book may already have recorded sounds, so the list is emptied and what it holds
    // afterwards comes from the click alone.
    effects.clear();
    (*unmet)->get<eng::Button>()->click();
    EXPECT_TRUE(std::find(effects.begin(), effects.end(), "s_4") == effects.end());

    auto headers = named(node("Strategy/Scroll/Contents"), "StrategySort");
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[1]->localPosition().y, -1600);
    EXPECT_LT(tiles[60]->localPosition().y, headers[1]->localPosition().y);
    // Index 60 is placed as if it were slot 64. With eight tiles in a row, the 60 before it end
    // halfway through row 7, and the specials begin on a fresh row: 64 / 8 = 8 gives y = -1755,
    // and 64 % 8 = 0 gives x = 100. That is 155 below the header at -1600.
    EXPECT_EQ(tiles[60]->localPosition().y, -100 - (64 / 8) * 180 - 215);
    EXPECT_EQ(tiles[60]->localPosition().x, (64 % 8) * 135 + 100);
}

TEST_F(CollectionTest, PrefectureLevelsFollowStarsWeakPointsAndConquest) {
    start({{"User_CurrentStage", "10401"}});
    StageTable table;
    table.loadMaster(game(), "Master/StageMaster/stage_master_1");
    std::vector<StageMaster> area103;
    // Dropping the last two digits of a stage id gives its area, so 10301 belongs to 103.
    for (auto& s : table.body)
        if (s.stage_id / 100 == 103) area103.push_back(s);
    ASSERT_FALSE(area103.empty());
    bool hidden = false;
    for (auto& s : area103) {
        UserStage r;
        r.StageId = s.stage_id;
        r.Clear = 1;
        r.Rank = 3;
        r.WeakType1 = s.weakType1;
        r.WeakType2 = s.weakType2;
        r.WeakType3 = s.weakType3;
        r.WeakType4 = s.weakType4;
        r.WeakType5 = s.weakType5;
        // Just one record is spoiled, and only on a stage that really has a first weak point; a 0
        // there means nothing is to be found, so hiding it would prove nothing.
        if (!hidden && s.weakType1 != 0) {
            r.WeakType1 = 100; // one weak point still to find
            hidden = true;
        }
        db().insert(r);
    }
    ASSERT_TRUE(hidden);
    // All stages are cleared with rank 3, so the single hidden weak point is what holds the level
    // at 2. Once it is filled in below, the same records give 3.
    EXPECT_EQ(PrefectureBook::countStageCrown(game(), 103), 2);

    for (auto& r : db().read<UserStage>())
        for (auto& s : area103)
            if (r.StageId == s.stage_id && r.WeakType1 == 100) {
                // The marker 100 finds the spoiled record again, and the master row with the same
                // stage id supplies the real value.
                r.WeakType1 = s.weakType1;
                db().update(r);
            }
    EXPECT_EQ(PrefectureBook::countStageCrown(game(), 103), 3);

    // Area 104 is being invaded: level 0 whatever its records say.
    for (auto& r : db().read<UserStage>())
        if (r.StageId / 100 == 104) {
            // With the current stage at 10401 area 104 is still contested, so even top ranks must
            // not lift its level.
            r.Rank = 3;
            db().update(r);
        }
    EXPECT_EQ(PrefectureBook::countStageCrown(game(), 104), 0);

    // Judging created the missing records of area 104, weak points not found yet.
    auto records = db().read<UserStage>();
    auto r104 = std::find_if(records.begin(), records.end(),
                             [](const UserStage& r) { return r.StageId / 100 == 104; });
    ASSERT_NE(r104, records.end());
    EXPECT_TRUE(r104->WeakType1 == 100 || r104->WeakType1 == 0);
}

TEST_F(CollectionTest, PrefecturesOfRegionFiveAreNeverListed) {
    // Stage 50101 puts the player inside region five itself, the case in which its prefectures
    // would be most likely to show up.
    start({{"User_CurrentStage", "50101"}});
    open();
    hub().onClick(3);
    auto tiles = named(node("Stage/Scroll/Contents"), "MiniWorldTip");
    ASSERT_FALSE(tiles.empty());
    for (eng::Node* t : tiles)
        EXPECT_LT(t->get<PrefectureBookTile>()->world_id, 500);
    auto headers = named(node("Stage/Scroll/Contents"), "StageSort");
    EXPECT_EQ(headers.size(), 4u);
    EXPECT_EQ(headers[0]->find("Title")->get<eng::Text>()->text(), "♦じごくちほー");
}

TEST_F(CollectionTest, FreshRecordsOfConqueredStagesKeepTheFirstAreasWeakPoints) {
    start({{"User_CurrentStage", "10201"}});
    open();
    auto records = db().read<UserStage>();
    auto first =
        std::find_if(records.begin(), records.end(), [](const UserStage& r) { return r.StageId == 10101; });
    ASSERT_NE(first, records.end());
    // The test inserts no record itself, so this one was made by the game. 100 would mark the weak
    // point as not found yet.
    EXPECT_NE(first->WeakType1, 100);
    // The cover lifts after the counting and the fade.
    session().frames(60 * 4);
    EXPECT_FALSE(node("Loading").activeSelf());
    EXPECT_FALSE(node("Fade").activeSelf());
    auto& music = session().recorders().audio->musicStarts;
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.back(), "b_2");
}

} // namespace
