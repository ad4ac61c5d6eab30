// The world map: which areas a player has reached, the tile states, the marker, the region
// arrows, opening an area, the quit question and the update notice.
#include "WorldFixture.h"

#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "world/AreaTile.h"
#include "world/PlayerMarker.h"
#include "world/RegionHeader.h"
#include "world/WorldMapScreen.h"

using namespace worldtest;

namespace {

// A missing label becomes a text that matches no expectation, so the check fails with a readable
// message instead of a crash on null.
std::string text(eng::Text* t) {
    return t ? t->plainText() : "<no text>";
}

} // namespace

// With no frontier or selection in the save, the map must fall back to region 1 with one area
// drawn. The later tests set User_CurrentStage, the furthest stage reached, and User_SelectStage,
// the one selected, to move away from this state.
TEST_F(WorldTest, FirstLaunchShowsOnlyTheFirstAreaOfRegionOneSilently) {
    openWorld();
    EXPECT_EQ(map().worldId, 1);
    EXPECT_EQ(map().stageNum, 1);
    // None of the nine tiles is active: area 1 gives way to the marker, and areas 2 to 9 are not
    // reached yet.
    for (int area = 1; area <= 9; ++area)
        EXPECT_FALSE(tile(area).node().activeSelf()) << "area " << area; // 1 is under the marker
    EXPECT_TRUE(marker().node().activeInHierarchy());
    EXPECT_EQ(marker().selectedNumber(), 1);
    EXPECT_EQ(text(marker().titleText), "さんずのかわら");
    EXPECT_EQ(text(marker().wonStarLabel), "0");
    // Three stages with three stars each make 9, the same sum that completes the area once 10101
    // to 10103 hold rank 3.
    EXPECT_EQ(text(marker().allStarLabel), "9");
    EXPECT_EQ(marker().areaImage->sprite(), "World/tile_still");
    // The marker stands where the first area's tile would be, its plate below, its pin upright.
    EXPECT_EQ(marker().node().localPosition(), tile(1).node().localPosition());
    EXPECT_EQ(marker().node().find("Plate")->localPosition(), (eng::Vec3{0, -118, 0}));
    EXPECT_EQ(marker().node().find("Pin")->rotation(), 0);
    EXPECT_EQ(marker().node().find("Pin")->localPosition().x, 0);
    EXPECT_EQ(marker().node().find("Pin/Face")->rotation(), 0);
    EXPECT_TRUE(marker().node().find("PinShadow")->activeSelf());
    EXPECT_EQ(tile(1).node().localPosition(), (eng::Vec3{-250, -460, 0}));

    EXPECT_FALSE(active("WorldSelect/LeftArrow"));
    EXPECT_FALSE(active("WorldSelect/RightArrow"));
    // Title pictures count regions from 0 and background pictures from 1, so region 1 has title 00
    // but background world_1.
    EXPECT_EQ(sprite("WorldSelect/WorldTitle"), "@worldasset/world_titlte_00");
    // The message is evaluated only when the check fails, that is when the list has an element, so
    // front() is never called on an empty list.
    EXPECT_TRUE(effects().empty()) << "the first selection is silent, heard " << effects().front();
    EXPECT_EQ(session().recorders().audio->currentMusic(), "b_2");
    EXPECT_FALSE(active("WorldSelect/PresentButton")) << "the video is offered only after the first rest";
    EXPECT_FALSE(active("TabBar/Item0")) << "the map has no back button";
}

TEST_F(WorldTest, TheRegionPictureSizesTheMap) {
    openWorld();
    EXPECT_EQ(sprite("WorldSelect/MapScroll/Contents/WorldBackGround"), "@worldasset/world_1");
    EXPECT_TRUE(map().isBigWorld); // 1080 x 1400
    EXPECT_EQ(map().scrollViewContents->size(), (eng::Vec2{1080, 1400}));
    // The target node sits at the middle of the picture, measured from its top left corner: 1080 /
    // 2 = 540 across and 1400 / 2 = 700 down.
    EXPECT_EQ(map().targetNode->localPosition(), (eng::Vec3{540, -700, 0}));
    // A tile below the middle scrolls the map to its bottom, one on the left to its left.
    EXPECT_EQ(map().scrollRect->normalizedPosition(), (eng::Vec2{0, 0}));
}

// The map's view starts below the region's title bar (its title, arrows and their labels), so no
// picture, tile or name of any region runs under the bar; whichever area is selected, the map
// scrolls so that its marker is in view.
TEST_F(WorldTest, EveryRegionsMapLiesBelowItsTitleBarWithTheSelectedAreaInView) {
    // Stage ids read as region, two digits of area, two digits of stage: 100901 is region 10, area
    // 9, stage 1. With the frontier that far, the regions before it are drawn in full.
    openWorld({{"User_CurrentStage", "100901"}, {"User_SelectStage", "10101"}});
    eng::Rect view = node("WorldSelect/MapScroll").worldRect();
    ASSERT_TRUE(node("WorldSelect/MapScroll").clipsChildren());
    // Starts above the screen, so the first part already lowers it and the loop ends with the
    // lowest bottom edge. y is a rectangle's lower edge and y + h its upper one.
    float barBottom = 1e9f;
    for (const char* part : {"WorldSelect/WorldTitle", "WorldSelect/LeftArrow", "WorldSelect/RightArrow",
                             "WorldSelect/LeftArrow/Title", "WorldSelect/RightArrow/Title"})
        barBottom = std::min(barBottom, node(part).worldRect().y);
    // The one unit of slack here and at the pin below allows for rounding in the layout.
    EXPECT_LE(view.y + view.h, barBottom + 1) << "the title bar lies over the map's view";
    int regions = 0;
    // world_id is region times 100 plus area, so 208 / 100 gives region 2, and the largest
    // quotient is the number of regions.
    for (const WorldMaster& row : SharedTables::of(game()).getWorldMaster())
        regions = std::max(regions, row.world_id / 100);
    // Without this, an empty or shortened table would let the loop below pass while checking
    // little or nothing.
    ASSERT_GE(regions, 9);
    for (int region = 1; region <= regions; ++region) {
        // Draws the region directly, without a reload, and always with the same far frontier;
        // stageNum is then the number of areas drawn and bounds the inner loop.
        map().setWorldTip(region, 100901);
        for (int area = 1; area <= map().stageNum; ++area) {
            SCOPED_TRACE(testing::Message() << "region " << region << " area " << area);
            map().selectMapTip(area);
            // The frame runs between the selection and the measuring, so the positions read below
            // are those after the scroll.
            frames(1);
            eng::Vec3 at = marker().node().worldPixels();
            EXPECT_TRUE(view.contains({at.x, at.y}));
            eng::Rect pin = marker().node().find("Pin")->worldRect();
            // The marker's own point can be in view while the pin above it is cut off, so the
            // pin's top edge is checked separately.
            EXPECT_LE(pin.y + pin.h, view.y + view.h + 1);
        }
    }
}

TEST_F(WorldTest, PassedAreasAreClearAndTheCurrentOneStill) {
    // 10301 is region 1, area 3, stage 1: three areas are drawn, 1 and 2 are passed and 3 is the
    // current one.
    openWorld({{"User_CurrentStage", "10301"}, {"User_SelectStage", "10301"}});
    EXPECT_EQ(map().stageNum, 3);
    EXPECT_EQ(tile(1).Type, AreaState::Clear);
    EXPECT_EQ(tile(2).Type, AreaState::Clear);
    EXPECT_EQ(tile(3).Type, AreaState::Still);
    EXPECT_EQ(tile(1).areaImage->sprite(), "World/tile_clear");
    EXPECT_TRUE(tile(1).node().activeSelf());
    EXPECT_TRUE(tile(2).node().activeSelf());
    EXPECT_FALSE(tile(3).node().activeSelf()) << "the marker stands on the current area";
    for (int area = 4; area <= 9; ++area)
        EXPECT_FALSE(tile(area).node().activeSelf()) << "area " << area;
    EXPECT_EQ(marker().selectedNumber(), 3);
    EXPECT_EQ(text(tile(2).numberText), "2");
    EXPECT_EQ(tile(2).areaName, "えんまちょう");
}

TEST_F(WorldTest, AnAreaWithAllItsStarsIsCompleteEvenWhenCurrent) {
    openWorld();
    // The records can go in only after openWorld, whose launch creates the tables. The map has
    // already been drawn by then, so reenterWorld draws it again with the new stars.
    addStage(10101, 3);
    addStage(10102, 3);
    addStage(10103, 3);
    addStage(20101, 3); // another region's stars do not count here
    reenterWorld();
    // 3 + 3 + 3 gives the full 9, and Complete wins over Still although the player has not moved
    // on. Had the stage of region 2 been counted, the label below would show 12.
    EXPECT_EQ(tile(1).Type, AreaState::Complete);
    EXPECT_EQ(marker().areaImage->sprite(), "World/tile_complete");
    EXPECT_EQ(text(marker().wonStarLabel), "9");
}

TEST_F(WorldTest, HeldStarsBelowTheTotalLeaveAPassedAreaClear) {
    openWorld({{"User_CurrentStage", "10201"}, {"User_SelectStage", "10201"}});
    // 3 + 2 = 5 of 9 stars, so area 1 stays Clear; it is not Still, because the frontier is
    // already in area 2.
    addStage(10101, 3);
    addStage(10102, 2);
    reenterWorld();
    EXPECT_EQ(tile(1).Type, AreaState::Clear);
    // The marker starts on area 2, the saved selection. The click moves it to area 1, which swaps
    // the two tiles: the one it leaves comes back and the one it takes is hidden.
    tile(1).onClick();
    EXPECT_EQ(text(marker().wonStarLabel), "5");
    EXPECT_EQ(text(marker().allStarLabel), "9");
    EXPECT_TRUE(heard("s_1")) << "later selections sound";
    EXPECT_TRUE(tile(2).node().activeSelf()) << "the tile the marker left shows again";
    EXPECT_FALSE(tile(1).node().activeSelf());
}

TEST_F(WorldTest, AnEarlierRegionShowsAllItsAreasAndArrowsTowardsThePlayer) {
    // The frontier is in region 2 but the selection in region 1, so the map opens where the
    // selection is and treats that whole region as passed.
    openWorld({{"User_CurrentStage", "20101"}, {"User_SelectStage", "10501"}});
    EXPECT_EQ(map().worldId, 1);
    EXPECT_EQ(map().stageNum, 5);
    // Still marks the frontier's area, and this region does not hold the frontier.
    for (int area = 1; area <= 5; ++area)
        EXPECT_NE(tile(area).Type, AreaState::Still) << "area " << area;
    EXPECT_EQ(marker().selectedNumber(), 5);
    EXPECT_FALSE(active("WorldSelect/LeftArrow"));
    EXPECT_TRUE(active("WorldSelect/RightArrow"));
    EXPECT_EQ(sprite("WorldSelect/RightArrow/Title"), "@worldasset/world_titlte_01");

    // Into the player's own region: the frontier itself is selected.
    session().tap("WorldScene:Canvas/WorldSelect/RightArrow");
    // The arrow saves its choice as well as redrawing. In the frontier's region it takes the
    // frontier stage itself, here 20101, not the region's last area.
    EXPECT_EQ(pref("User_SelectStage"), "20101");
    EXPECT_EQ(map().worldId, 2);
    EXPECT_EQ(map().stageNum, 1);
    EXPECT_EQ(sprite("WorldSelect/WorldTitle"), "@worldasset/world_titlte_01");
    EXPECT_EQ(sprite("WorldSelect/MapScroll/Contents/WorldBackGround"), "@worldasset/world_2");
    // The right arrow ends at the frontier's region, while the left one now leads back to region 1
    // and carries its title, 00.
    EXPECT_FALSE(active("WorldSelect/RightArrow"));
    EXPECT_TRUE(active("WorldSelect/LeftArrow"));
    EXPECT_EQ(sprite("WorldSelect/LeftArrow/Title"), "@worldasset/world_titlte_00");
    EXPECT_TRUE(heard("s_1"));

    // Back to region 1: stage 1 of its last area.
    session().tap("WorldScene:Canvas/WorldSelect/LeftArrow");
    EXPECT_EQ(pref("User_SelectStage"), "10501");
    EXPECT_EQ(map().worldId, 1);
}

TEST_F(WorldTest, TheRightArrowIntoAnEarlierRegionSelectsItsLastArea) {
    // The frontier is two regions ahead, so the step from region 1 lands in a passed region and
    // picks the first stage of its last area. The frontier is selected only when the step reaches
    // its own region.
    openWorld({{"User_CurrentStage", "30101"}, {"User_SelectStage", "10101"}});
    session().tap("WorldScene:Canvas/WorldSelect/RightArrow");
    EXPECT_EQ(pref("User_SelectStage"), "20801"); // region 2's last area is 208
    EXPECT_EQ(map().worldId, 2);
    EXPECT_EQ(marker().selectedNumber(), 8);
    EXPECT_TRUE(active("WorldSelect/LeftArrow"));
    EXPECT_TRUE(active("WorldSelect/RightArrow"));
    // Each arrow carries the title of the region it leads to: from region 2 the right one shows
    // region 3 as 02 and the left one region 1 as 00.
    EXPECT_EQ(sprite("WorldSelect/RightArrow/Title"), "@worldasset/world_titlte_02");
    EXPECT_EQ(sprite("WorldSelect/LeftArrow/Title"), "@worldasset/world_titlte_00");
}

TEST_F(WorldTest, TheRightArrowReadsAMissingFrontierAsStage101) {
    openWorld({{"User_CurrentStage", "20101"}, {"User_SelectStage", "10101"}});
    session().writePref("User_CurrentStage", ""); // gone since the screen opened
    // The arrow reads the frontier again when it is used. Had it kept the value the map opened
    // with, the selection would become 20101.
    selector().rightShift();
    EXPECT_EQ(pref("User_SelectStage"), "101");
}

TEST_F(WorldTest, InThePlayersRegionTheRightArrowIsHidden) {
    // Frontier and selection differ within one region: the frontier's area 3 decides how many
    // areas are drawn, the selection's area 1 where the marker stands.
    openWorld({{"User_CurrentStage", "20301"}, {"User_SelectStage", "20101"}});
    EXPECT_EQ(map().stageNum, 3);
    EXPECT_FALSE(active("WorldSelect/RightArrow"));
    EXPECT_TRUE(active("WorldSelect/LeftArrow"));
    EXPECT_EQ(marker().selectedNumber(), 1);
}

TEST_F(WorldTest, TappingTheMarkerOpensTheAreasStageList) {
    openWorld({{"User_CurrentStage", "10301"}, {"User_SelectStage", "10301"}});
    session().tap("WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip");
    EXPECT_TRUE(active("StageSelect"));
    // Open_Area holds the area's id without the two stage digits: 10301 / 100 = 103.
    EXPECT_EQ(pref("Open_Area"), "103");
    EXPECT_TRUE(heard("s_3"));
    EXPECT_TRUE(active("TabBar/Item0")) << "the list offers the back button";
}

TEST_F(WorldTest, TheBackKeyAsksBeforeQuitting) {
    openWorld();
    session().back();
    ASSERT_TRUE(active("Dialog"));
    EXPECT_EQ(session().text("WorldScene:Canvas/Dialog/Window/MessageText"), "アプリを終了しますか？");
    EXPECT_TRUE(heard("s_3"));

    // The refusal must close the dialog and leave the game running; only then is the key pressed
    // again for the answer that quits.
    session().tapLabel("いいえ");
    EXPECT_FALSE(active("Dialog"));
    EXPECT_TRUE(heard("s_2"));
    EXPECT_FALSE(session().recorders().app->quitRequested());

    session().back();
    session().tapLabel("はい");
    EXPECT_TRUE(heard("s_1"));
    EXPECT_TRUE(session().recorders().app->quitRequested());
}

TEST_F(WorldTest, TheBackKeyOnTheStageListClosesItWithoutTheQuitQuestion) {
    openWorld();
    session().tap("WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip");
    session().back();
    EXPECT_FALSE(active("StageSelect"));
    EXPECT_FALSE(active("Dialog"));
    // Closing the list resets Open_Area to 0 and does not remove it. A player who has never opened
    // a list has no such key at all, as the update notice test shows.
    EXPECT_EQ(pref("Open_Area"), "0");
    EXPECT_FALSE(active("TabBar/Item0"));
    EXPECT_FALSE(session().recorders().app->quitRequested());
}

TEST_F(WorldTest, RegionsBeyondTheGameShowTheUpdateNoticeAndDoNotOpen) {
    openWorld({{"User_CurrentStage", "50101"}, {"User_SelectStage", "50101"}});
    EXPECT_EQ(map().worldId, 5);
    ASSERT_TRUE(active("Dialog"));
    EXPECT_EQ(session().text("WorldScene:Canvas/Dialog/Window/MessageText"),
              "ここから先は\nアップデートをまっててね！");
    // The notice appeared on its own when the map was drawn. It has to be gone before the marker
    // is tapped, so that the tap reaches the map and the last check sees a new notice.
    session().tapLabel("はい！");
    EXPECT_FALSE(active("Dialog"));
    EXPECT_TRUE(heard("s_1"));

    session().tap("WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip");
    EXPECT_FALSE(active("StageSelect"));
    // The key is still absent, not 0, so the tap was refused before the area was saved as open.
    EXPECT_EQ(pref("Open_Area"), "<missing>");

    // Each drawing of such a region shows the notice again.
    selector().leftShift();
    selector().rightShift();
    EXPECT_TRUE(active("Dialog"));
}

TEST_F(WorldTest, TheVideoButtonShowsAfterTheFirstRest) {
    // The counterpart of the first launch, where First_Rest is not in the save and the button
    // stays hidden.
    openWorld({{"First_Rest", "1"}});
    EXPECT_TRUE(active("WorldSelect/PresentButton"));
}

TEST_F(WorldTest, ASelectionOutsideTheDrawnAreasTakesTheNearestOne) {
    // The frontier's area 2 limits the map to two tiles, so a saved selection of area 4 is brought
    // down to 2 instead of pointing at a tile that is not shown.
    openWorld({{"User_CurrentStage", "10201"}, {"User_SelectStage", "10401"}});
    EXPECT_EQ(map().stageNum, 2);
    EXPECT_EQ(marker().selectedNumber(), 2);
    EXPECT_EQ(map().playerId, 2);
}

TEST_F(WorldTest, WithoutTheWorldArchiveThePicturesStayAndTheMapStillWorks) {
    // Data folders with the generated pictures but no archives at all.
    testsupport::TempDir data;
    // Only the Resources folder is linked, so loose pictures are found while the generated
    // archives stay out of reach.
    std::filesystem::create_symlink(std::filesystem::path(ZK_TEST_GEN_DATA) / "Resources",
                                    data.path() / "Resources");
    // The data folders are an option of the game itself, so it is reopened with them before
    // openWorld prepares the save and launches.
    reopen([&](driver::Options& o) { o.dataDirs = {ZK_TEST_SRC_DATA, data.str()}; });
    openWorld({{"User_CurrentStage", "20101"}, {"User_SelectStage", "20101"}});
    EXPECT_EQ(map().worldId, 2);
    // With the archive, region 2 would show title 01 and background world_2. A failed picture must
    // not stop the region change, which worldId, the arrow and the stage list below confirm.
    EXPECT_EQ(sprite("WorldSelect/WorldTitle"), "@worldasset/world_titlte_00"); // the layout's
    EXPECT_EQ(sprite("WorldSelect/MapScroll/Contents/WorldBackGround"), "@worldasset/world_1");
    EXPECT_EQ(map().stageNum, 1);
    EXPECT_EQ(marker().selectedNumber(), 1);
    session().tap("WorldScene:Canvas/WorldSelect/LeftArrow");
    EXPECT_EQ(map().worldId, 1);
    session().tap("WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip");
    EXPECT_TRUE(active("StageSelect"));
}

// On a crowded map the marker's plate and pin keep off the other areas' numbers (on an empty one
// they keep their places: see the first launch).
TEST_F(WorldTest, TheMarkersPlateAndPinHideNoOtherAreasNumber) {
    // The comparisons are strict, so rectangles that only touch do not count: with a from 0 to 10
    // and b starting at 10, 10 < 10 is false.
    auto overlaps = [](const eng::Rect& a, const eng::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    // The frontier lies in region 5, so region 4 is passed and shows its areas in full, which
    // gives the marker on area 7 close neighbours.
    openWorld({{"User_CurrentStage", "50101"}, {"User_SelectStage", "40701"}}); // 大阪, among 京都 and 奈良
    ASSERT_EQ(map().worldId, 4);
    ASSERT_EQ(marker().selectedNumber(), 7);
    eng::Node& pin = *marker().node().find("Pin");
    eng::Node& plate = *marker().node().find("Plate");
    for (int area = 1; area <= map().stageNum; ++area) {
        if (area == 7) continue; // the marker stands on it
        eng::Rect number = tile(area).node().find("NumberText")->worldRect();
        EXPECT_FALSE(overlaps(number, plate.worldRect())) << "the plate hides area " << area;
        EXPECT_FALSE(overlaps(number, pin.worldRect())) << "the pin hides area " << area;
    }
    // Here the pin lies beside the tile: its face is turned back upright, and a lying pin casts
    // no standing pin's shadow.
    ASSERT_NE(pin.rotation(), 0);
    // The face is a child of the pin, so its own turn must cancel the pin's: a pin at 90 needs a
    // face at -90.
    EXPECT_EQ(pin.rotation() + pin.find("Face")->rotation(), 0);
    EXPECT_FALSE(marker().node().find("PinShadow")->activeSelf());
}
