/*
 * Works out which region is shown and which arrows may be used, from the stage ids in
 * User_SelectStage and User_CurrentStage. An arrow tap writes a new User_SelectStage and calls
 * ShowLog, which reads it back, sets titles and arrows and has drawRegion draw the map.
 * select_world and current_world are 0-based, while drawRegion and lastAreaFirstStage take 1-based
 * regions.
 */
#include "world/WorldSelector.h"

#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "master/WorldMaster.h"
#include "persistence/ZDatabase.h"
#include "world/WorldCommon.h"

void WorldSelector::awake() {
    title = require("WorldTitle").get<eng::Image>();
    left_button = &require("LeftArrow");
    right_button = &require("RightArrow");
    left_title = require("LeftArrow/Title").get<eng::Image>();
    right_title = require("RightArrow/Title").get<eng::Image>();
    if (!title || !left_title || !right_title)
        throw std::runtime_error("WorldSelector: " + node().path() +
                                 ": WorldTitle, LeftArrow/Title and RightArrow/Title must be images");
    // An arrow without a button is accepted; it is shown but does not react to taps.
    if (auto* b = left_button->get<eng::Button>()) b->addListener([this] { LeftShift(); });
    if (auto* b = right_button->get<eng::Button>()) b->addListener([this] { RightShift(); });
}

void WorldSelector::start() {
    if (!drawRegion) throw std::runtime_error("WorldSelector: " + node().path() + " has no WorldMapManager");
    // The arrows nudge outwards now and then, so that the way to the next region is seen.
    for (auto [arrow, dx] : {std::pair{left_button, -12.0f}, std::pair{right_button, 12.0f}}) {
        // The resting position is taken once, and the endless yoyo swings between it and a point
        // 12 units outwards.
        eng::Vec3 p = arrow->localPosition();
        eng::tween::localMoveTo(*arrow, {p.x + dx, p.y, p.z}, 0.5f)
            ->setEase(eng::Ease::InOutSine)
            .setLoops(-1, eng::LoopType::Yoyo);
    }
}

void WorldSelector::setTitle(eng::Image* image, int region0) {
    // The number in the name is 0-based, so region 3 uses the title ending in 2. Without a sprite
    // the image keeps its picture.
    std::string sprite = world::worldAssetSprite(kTitlePrefix + std::to_string(region0));
    if (!sprite.empty()) image->setSprite(sprite);
}

void WorldSelector::ShowLog() {
    int current = ZDatabase::ReadEnc(prefkey::User_CurrentStage);
    int selected = ZDatabase::ReadEnc(prefkey::User_SelectStage);
    // 30201 / 10000 - 1 gives 2, the third region.
    select_world = selected / 10000 - 1;
    current_world = current / 10000 - 1;

    setTitle(title, select_world);
    // An earlier call may have hidden either arrow, so both are switched on and the cases below
    // only hide.
    left_button->setActive(true);
    right_button->setActive(true);
    if (drawRegion) drawRegion(select_world + 1, current);

    if (current_world == 0) {
        // Still in the first region: nowhere to go.
        left_button->setActive(false);
        right_button->setActive(false);
        return;
    }
    if (select_world == 0) {
        left_button->setActive(false);
        setTitle(right_title, select_world + 1);
    } else if (select_world == current_world) {
        right_button->setActive(false);
        setTitle(left_title, select_world - 1);
    } else {
        setTitle(right_title, select_world + 1);
        setTitle(left_title, select_world - 1);
    }
}

int WorldSelector::lastAreaFirstStage(int region) {
    auto rows = world::regionRows(region);
    // The 0 tells both shift methods to stay put.
    if (rows.empty()) return 0;
    // The area number is taken mod 10: a region holds at most nine areas.
    return (rows.back()->world_id % 10) * 100 + region * 10000 + 1;
}

void WorldSelector::RightShift() {
    if (select_world >= current_world) return;
    int target = select_world + 2; // 1-based
    int players = current_world + 1;
    // With select_world 1 and current_world 2, the target is region 3, the player's own, and the
    // stage kept for it is read. From select_world 0 the target is region 2, which opens at its
    // last area.
    int stage = target == players ? ZDatabase::ReadEnc(prefkey::User_CurrentStage_WorldShift)
                                  : lastAreaFirstStage(target);
    if (stage == 0) return; // a region without areas: stay
    // Written before ShowLog, which takes the selection from the saved value and not from
    // select_world.
    ZDatabase::WriteEnc(prefkey::User_SelectStage, stage);
    ShowLog();
}

void WorldSelector::LeftShift() {
    // In the first region select_world is 0 and there is nothing to the left.
    if (select_world <= 0) return;
    int stage = lastAreaFirstStage(select_world); // the 1-based number of the region to the left
    if (stage == 0) return;
    ZDatabase::WriteEnc(prefkey::User_SelectStage, stage);
    ShowLog();
}
