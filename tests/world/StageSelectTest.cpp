// The stage list: the reached stages of an area newest first, record creation with hidden or
// shown weaknesses, stars and weak icons, and opening the talk.
#include "WorldFixture.h"

#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "world/StageList.h"
#include "world/StageTile.h"
#include "world/TalkView.h"
#include "world/WorldMapScreen.h"

using namespace worldtest;

namespace {

// A data folder whose area 103 has a fourth stage, 10304 (weaknesses 2 and 6 in slots 1 and 3).
std::string fixtureData() {
    return std::string(ZK_TEST_DIR) + "/world/fixtures";
}

// Flattens a tile's icons into strings in slot order, so that a whole row compares at once. An
// inactive weak slot gives "-"; a star gives "*" when it has the get_star sprite and "o" for any
// other.
std::vector<std::string> sprites(const StageTile& tip, bool weak) {
    std::vector<std::string> out;
    if (weak) {
        for (eng::Node* slot : tip.weakObjList)
            out.push_back(slot->activeSelf() ? slot->find("Icon")->get<eng::Image>()->sprite() : "-");
    } else {
        for (eng::Image* star : tip.starList)
            out.push_back(star->sprite() == StageTile::get_star ? "*" : "o");
    }
    return out;
}

} // namespace

TEST_F(WorldTest, TheFirstListingOfTheFirstAreaShowsItsWeaknesses) {
    openWorld();
    map().selectArea();
    ASSERT_EQ(list().stageTipList.size(), 1u);
    StageTile& tip = *list().stageTipList[0];
    EXPECT_EQ(tip.titleText->plainText(), "1. 石積みの河原");
    EXPECT_EQ(sprites(tip, false), (std::vector<std::string>{"o", "o", "o"}));
    EXPECT_EQ(sprites(tip, true), (std::vector<std::string>{"Weak/weak7", "Weak/weak3", "-", "-", "-"}));
    EXPECT_EQ(session().text("WorldScene:Canvas/StageSelect/Panel/AreaTitle"), "さんずのかわら");

    // Listing the area has created the record of its one stage: no rank, not cleared, and the real
    // weaknesses 7 and 3 because this stage hides nothing.
    ASSERT_EQ(stages().size(), 1u);
    const UserStage* r = stage(10101);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Rank, 0);
    EXPECT_EQ(r->Clear, 0);
    EXPECT_EQ(r->WeakType1, 7);
    EXPECT_EQ(r->WeakType2, 3);
    EXPECT_EQ(r->WeakType3, 0);
}

TEST_F(WorldTest, TheCurrentAreaListsNewestFirstAndHidesNewWeaknesses) {
    // The fixture folder goes in front of the other data folders. With the shipped data alone area
    // 103 ends at 10303, and the fourth tile would be missing.
    reopen([](driver::Options& o) { o.dataDirs.insert(o.dataDirs.begin(), fixtureData()); });
    openWorld({{"User_CurrentStage", "10304"}, {"User_SelectStage", "10304"}});
    // Added before the area is opened, because listing creates a record for a stage that has none.
    addStage(10302, 2, {5, 0, 0, 0, 0}); // won twice-starred, its weakness found
    map().selectArea();

    auto& tips = list().stageTipList;
    ASSERT_EQ(tips.size(), 4u);
    std::vector<int> ids;
    std::vector<float> ys;
    for (StageTile* t : tips) {
        ids.push_back(t->id);
        ys.push_back(t->node().localPosition().y);
    }
    EXPECT_EQ(ids, (std::vector<int>{10304, 10303, 10302, 10301}));
    // The first tile sits at -200 and each later one 320 lower, so the fourth is at -200 - 3 * 320
    // = -1160. The contents are 320 high per tile plus 100, here 1380.
    EXPECT_EQ(ys, (std::vector<float>{-200, -520, -840, -1160}));
    EXPECT_EQ(list().scrollViewContents->size().y, 4 * 320 + 100);
    EXPECT_EQ(tips[0]->titleText->plainText(), "4. のぼせ地獄の脱衣所");

    const UserStage* fresh = stage(10304);
    ASSERT_NE(fresh, nullptr);
    // A hidden weakness is stored as 100 in the slot it occupies, while an empty slot stays 0. So
    // weaknesses in slots 1 and 3 give 100, 0, 100, 0, 0: their number and place show, but not
    // their kind.
    EXPECT_EQ((std::vector<int>{fresh->WeakType1, fresh->WeakType2, fresh->WeakType3, fresh->WeakType4,
                                fresh->WeakType5}),
              (std::vector<int>{100, 0, 100, 0, 0}));
    EXPECT_EQ(sprites(*tips[0], true),
              (std::vector<std::string>{"Weak/weak100", "-", "Weak/weak100", "-", "-"}));
    // The earlier record is read, not replaced.
    EXPECT_EQ(sprites(*tips[2], false), (std::vector<std::string>{"*", "*", "o"}));
    EXPECT_EQ(sprites(*tips[2], true), (std::vector<std::string>{"Weak/weak5", "-", "-", "-", "-"}));
    // One record was added by hand and three came from the listing; a second record for 10302
    // would make five.
    EXPECT_EQ(stages().size(), 4u);
}

TEST_F(WorldTest, AFrontierPastTheAreasTableListsOnlyWhatExists) {
    // The shipped area 103 has three stages.
    openWorld({{"User_CurrentStage", "10304"}, {"User_SelectStage", "10304"}});
    map().selectArea();
    ASSERT_EQ(list().stageTipList.size(), 3u);
    EXPECT_EQ(list().stageTipList[0]->id, 10303);
    // The height follows the tiles really made, 3 * 320 + 100 = 1060, and leaves no gap for the
    // stage that does not exist.
    EXPECT_EQ(list().scrollViewContents->size().y, 3 * 320 + 100);
}

TEST_F(WorldTest, AnAreaBeforeTheCurrentOneListsAllItsStages) {
    // The selected stage decides which area opens and the current stage how far it is filled:
    // 10101 belongs to area 101, which lies before area 103 of 10301, so its three stages are all
    // listed.
    openWorld({{"User_CurrentStage", "10301"}, {"User_SelectStage", "10101"}});
    map().selectArea();
    ASSERT_EQ(list().stageTipList.size(), 3u);
    EXPECT_EQ(list().stageTipList[0]->id, 10103);
    EXPECT_EQ(list().stageTipList[2]->id, 10101);
}

TEST_F(WorldTest, AnotherRegionsAreaAndBackShowTheFirstAreaAgain) {
    openWorld({{"User_CurrentStage", "20201"}, {"User_SelectStage", "10101"}});
    map().selectArea();
    EXPECT_EQ(list().stageTipList.size(), 3u);
    // The list is closed before each change of region, and the map tip is chosen again after it,
    // since the area to open depends on both.
    list().goBack();
    selector().rightShift();
    map().selectMapTip(1);
    map().selectArea();
    ASSERT_EQ(list().stageTipList.size(), 3u); // 201 is passed: all of its stages
    EXPECT_EQ(list().stageTipList[2]->id, 20101);
    list().goBack();
    selector().leftShift(); // region 1, area 5
    map().selectMapTip(1);
    map().selectArea();
    ASSERT_EQ(list().stageTipList.size(), 3u);
    EXPECT_EQ(list().stageTipList[0]->id, 10103);
    // The preference follows the area opened last, not the one of region 2 visited in between.
    EXPECT_EQ(pref("Open_Area"), "101");
}

TEST_F(WorldTest, TappingATileOpensItsTalk) {
    openWorld();
    map().selectArea();
    // Drops the sounds made so far, so that s_3 can only come from the tap on the tile.
    effects().clear();
    session().tap("WorldScene:Canvas/StageSelect/Scroll/Contents/StageTip");
    EXPECT_FALSE(active("StageSelect"));
    EXPECT_TRUE(active("TalkView"));
    EXPECT_EQ(talk().id, 10101);
    EXPECT_EQ(pref("Open_Stage"), "10101");
    EXPECT_TRUE(heard("s_3"));
    EXPECT_EQ(talk().stageTip->titleText->plainText(), "1. 石積みの河原");
}

TEST_F(WorldTest, ClosingTheListForgetsWhatWasOpen) {
    openWorld();
    map().selectArea();
    session().tap("WorldScene:Canvas/TabBar/Item0");
    EXPECT_FALSE(active("StageSelect"));
    EXPECT_EQ(pref("Open_Area"), "0");
    EXPECT_EQ(pref("Open_Stage"), "0");
    EXPECT_TRUE(list().stageTipList.empty());
    // The list forgets its tiles at once, but the lookup waits a frame because destroyed nodes can
    // still hang in the tree until then.
    frames(1);
    EXPECT_EQ(session().find("WorldScene:Canvas/StageSelect/Scroll/Contents/StageTip"), nullptr);
    EXPECT_FALSE(active("TabBar/Item0"));
}

TEST_F(WorldTest, EnteringTheMapReopensTheListAndTheTalkThatWereOpen) {
    // Both preferences are set, so the talk opens on top of its list. The list is filled although
    // hidden: with 10102 as the current stage it holds 10102 and 10101.
    openWorld({{"User_CurrentStage", "10102"}, {"Open_Area", "101"}, {"Open_Stage", "10101"}});
    EXPECT_FALSE(active("StageSelect"));
    EXPECT_TRUE(active("TalkView"));
    EXPECT_EQ(talk().id, 10101);
    EXPECT_EQ(list().stageTipList.size(), 2u);

    // The list alone.
    session().writePref("Open_Stage", "0");
    // The preferences are read on entering the map, so each change must be written before this
    // call.
    reenterWorld();
    EXPECT_TRUE(active("StageSelect"));
    EXPECT_FALSE(active("TalkView"));

    // A talk of a stage this list does not hold opens nothing.
    session().writePref("Open_Stage", "20101");
    reenterWorld();
    EXPECT_TRUE(active("StageSelect"));
    EXPECT_FALSE(active("TalkView"));
}

TEST_F(WorldTest, TheStandardTileShowsStarsAndWeakSlots) {
    openWorld();
    StageTile* tip = nullptr;
    tip = StageTile::create(node("WorldSelect"), "Probe");
    // A tile works without a list around it. titleOf puts the stage's number within its area
    // before the name, so 10203 becomes "3. 関所".
    tip->setStageTip(10203, StageTile::titleOf(10203, "関所"), {0, 100, 5, 0, 20}, 2);
    EXPECT_EQ(tip->titleText->plainText(), "3. 関所");
    EXPECT_EQ(sprites(*tip, false), (std::vector<std::string>{"*", "*", "o"}));
    // Weaknesses keep their slots: a 0 leaves a gap and the later icons do not move up.
    EXPECT_EQ(sprites(*tip, true),
              (std::vector<std::string>{"-", "Weak/weak100", "Weak/weak5", "-", "Weak/weak20"}));
    // Shown again with fewer stars and weaknesses, the rest are cleared.
    tip->setStageTip(10203, "3. 関所", {3, 0, 0, 0, 0}, 0);
    EXPECT_EQ(sprites(*tip, false), (std::vector<std::string>{"o", "o", "o"}));
    EXPECT_EQ(sprites(*tip, true), (std::vector<std::string>{"Weak/weak3", "-", "-", "-", "-"}));

    // A stage with all five weaknesses: the label, the five icons and the three stars stand side by
    // side, inside the frame's trim.
    tip->setStageTip(40103, "3. 名人の干し場", {1, 2, 3, 4, 100}, 3);
    // Collected in the expected order from left to right, nine nodes in all, because the loop
    // below compares each one with its neighbour before it.
    std::vector<eng::Node*> row{&eng::requireChild(tip->node(), "WeakLabel")};
    for (eng::Node* slot : tip->weakObjList)
        row.push_back(slot->find("Icon"));
    for (eng::Image* star : tip->starList)
        row.push_back(&star->node());
    eng::Rect frame = tip->node().worldRect();
    // worldRect gives world units, so the trim of 20 in the tile's own units is scaled by the
    // tile's world scale before the two are compared.
    float trim = 20 * tip->node().worldScale().x;
    for (size_t i = 0; i < row.size(); ++i) {
        eng::Rect r = row[i]->worldRect();
        EXPECT_TRUE(r.x >= frame.x + trim && r.x + r.w <= frame.x + frame.w - trim) << row[i]->path();
        if (i > 0) {
            eng::Rect left = row[i - 1]->worldRect();
            // Touching edges are allowed; only an overlap fails.
            EXPECT_LE(left.x + left.w, r.x) << row[i - 1]->path() << " runs into " << row[i]->path();
        }
    }
}
