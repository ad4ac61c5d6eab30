/*
 * Switches the world map between regions by rewriting the stored selected stage and then redrawing
 * from it. The stage number carries the region in its ten-thousands, and showLog derives from it
 * the title, the arrows and the region handed to drawRegion. Both shifts rely on the indices
 * showLog sets, so it has to run before them, and each ends by calling it again.
 */
#include "world/RegionHeader.h"

#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "master/WorldMaster.h"
#include "persistence/StoredValues.h"
#include "world/WorldCommon.h"

void RegionHeader::awake() {
    title = require("WorldTitle").get<eng::Image>();
    leftButton = &require("LeftArrow");
    rightButton = &require("RightArrow");
    leftTitle = require("LeftArrow/Title").get<eng::Image>();
    rightTitle = require("RightArrow/Title").get<eng::Image>();
    if (!title || !leftTitle || !rightTitle)
        throw std::runtime_error("WorldSelector: " + node().path() +
                                 ": WorldTitle, LeftArrow/Title and RightArrow/Title must be images");
    if (auto* b = leftButton->get<eng::Button>()) b->addListener([this] { leftShift(); });
    if (auto* b = rightButton->get<eng::Button>()) b->addListener([this] { rightShift(); });
}

void RegionHeader::start() {
    if (!drawRegion) throw std::runtime_error("WorldSelector: " + node().path() + " has no WorldMapManager");
    // The arrows nudge outwards now and then, so that the way to the next region is seen.
    for (auto [arrow, dx] : {std::pair{leftButton, -12.0f}, std::pair{rightButton, 12.0f}}) {
        eng::Vec3 p = arrow->localPosition();
        eng::tween::localMoveTo(*arrow, {p.x + dx, p.y, p.z}, 0.5f)
            ->setEase(eng::Ease::InOutSine)
            .setLoops(-1, eng::LoopType::Yoyo);
    }
}

// Takes the 0-based region index; when no sprite is found, the image keeps the picture it had.
void RegionHeader::setTitle(eng::Image* image, int region0) {
    std::string sprite = world::worldAssetSprite(game(), kTitlePrefix + std::to_string(region0));
    if (!sprite.empty()) image->setSprite(sprite);
}

void RegionHeader::showLog() {
    int current = StoredValues::of(game()).readEnc(prefkey::User_CurrentStage);
    int selected = StoredValues::of(game()).readEnc(prefkey::User_SelectStage);
    // Indices count from 0: stage 20301 lies in region 2, so its index is 1.
    selectWorld = selected / 10000 - 1;
    currentWorld = current / 10000 - 1;

    setTitle(title, selectWorld);
    // An earlier call may have hidden either arrow, so both come back before the cases below hide
    // what leads nowhere.
    leftButton->setActive(true);
    rightButton->setActive(true);
    if (drawRegion) drawRegion(selectWorld + 1, current);

    if (currentWorld == 0) {
        // Still in the first region: nowhere to go.
        leftButton->setActive(false);
        rightButton->setActive(false);
        return;
    }
    if (selectWorld == 0) {
        leftButton->setActive(false);
        setTitle(rightTitle, selectWorld + 1);
    } else if (selectWorld == currentWorld) {
        // The region of the current stage is the last one open, so only the way back stays.
        rightButton->setActive(false);
        setTitle(leftTitle, selectWorld - 1);
    } else {
        setTitle(rightTitle, selectWorld + 1);
        setTitle(leftTitle, selectWorld - 1);
    }
}

// Builds region, area and stage 1 into one number: region 2 whose last row has world_id 23 gives
// 300 + 20000 + 1 = 20301.
int RegionHeader::lastAreaFirstStage(int region) {
    auto rows = world::regionRows(game(), region);
    if (rows.empty()) return 0;
    // The area number is taken mod 10: a region holds at most nine areas.
    return (rows.back()->world_id % 10) * 100 + region * 10000 + 1;
}

void RegionHeader::rightShift() {
    if (selectWorld >= currentWorld) return;
    int target = selectWorld + 2; // 1-based
    int players = currentWorld + 1;
    // Entering the region of the current stage takes the stage stored for it; a region before that
    // opens at its last area.
    int stage = target == players ? StoredValues::of(game()).readEnc(prefkey::User_CurrentStage_WorldShift)
                                  : lastAreaFirstStage(target);
    if (stage == 0) return; // a region without areas: stay
    StoredValues::of(game()).writeEnc(prefkey::User_SelectStage, stage);
    showLog();
}

void RegionHeader::leftShift() {
    if (selectWorld <= 0) return;
    int stage = lastAreaFirstStage(selectWorld); // the 1-based number of the region to the left
    // Storing 0 would make showLog work out region index -1.
    if (stage == 0) return;
    StoredValues::of(game()).writeEnc(prefkey::User_SelectStage, stage);
    showLog();
}
