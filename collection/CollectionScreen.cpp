/*
 * Drives the hub of the collection from the loading cover to the open catalogue. awake collects
 * the child nodes and wires the buttons, and start shows the cover and arms the count. The second
 * update then fills the counters and schedules the fade that reveals the hub. Totals come from
 * SharedTables and progress from DataService, except that the prefecture crown also needs the
 * stored current stage. A tap hides the hub and hands the back button to the chosen book.
 */
#include "collection/CollectionScreen.h"

#include "collection/CollectionBook.h"
#include "collection/CollectionCommon.h"
#include "collection/PrefectureBook.h"
#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/MusicPlayer.h"
#include "shell/TabBar.h"

#include <string>

void CollectionScreen::awake() {
    root = &require("Root");
    arm = &require("Arm");
    strategy = &require("Strategy");
    enemy = &require("Enemy");
    stage = &require("Stage");
    story = &require("Story");
    loading = &require("Loading");
    fade = &require("Fade");
    const char* buttons[] = {"Root/ArmButton", "Root/StrategyButton", "Root/EnemyButton", "Root/StageButton",
                             "Root/StoryButton"};
    // Each listener holds its own copy of the index, which onClick passes to page(); reordering
    // the names without the switch would open the wrong catalogue.
    for (int i = 0; i < 5; ++i)
        if (auto* b = require(buttons[i]).get<eng::Button>()) b->addListener([this, i] { onClick(i); });
}

void CollectionScreen::start() {
    tabBar = TabBar::of(node());
    if (tabBar) tabBar->isBackButton(false);
    loading->setActive(true);
    eng::setSprite(loading->find("Image"), "comic_" + std::to_string(game().random().range(1, 5)));
    countAll();
    shell::playUnlessSortieMusic(game(), "b_2");
}

// Sets state only. Counting here directly would hold up the first frame, and the cover would not
// be visible during the work.
void CollectionScreen::countAll() {
    counting_ = true;
    framesSinceStart_ = 0;
}

void CollectionScreen::update(float) {
    if (!counting_) return;
    if (++framesSinceStart_ < 2) return; // the cover is drawn once before the counting
    // The flag falls before the counting, which makes the work and the fade below happen once per
    // countAll.
    counting_ = false;
    countArm();
    countStrategy();
    countStage();
    countEnemy();
    // Measured from the count, fade starts at 2 s, is opaque at 2.5 s, when loading goes, and is
    // gone at 3 s. Deactivating loading any earlier would show the hub abruptly.
    steps().wait(2.0f).then([this] {
        fade->setActive(true);
        fade->setAlpha(0);
        eng::tween::fadeTo(*fade, 1.0f, 0.5f)->onComplete([this] {
            loading->setActive(false);
            eng::tween::fadeTo(*fade, 0.0f, 0.5f)->onComplete([this] { fade->setActive(false); });
        });
    });
}

namespace {

// For 32 of 40 the button reads label + " [32/40]" and gets "crown_1", as 32 is exactly 80 %. The
// crown node is activated first, and showCrown then decides whether it stays visible.
void fillCounter(eng::Node& button, const std::string& label, int met, int total) {
    eng::setText(button.find("Text"), label + " [" + std::to_string(met) + "/" + std::to_string(total) + "]");
    eng::Node* crown = button.find("Crown");
    if (crown) crown->setActive(true);
    collection::showCrown(crown, met, total);
}

} // namespace

void CollectionScreen::countArm() {
    fillCounter(require("Root/ArmButton"), "武器図鑑",
                static_cast<int>(DataService::of(game()).read<UserWeapon>().size()),
                static_cast<int>(SharedTables::of(game()).getArmMaster().size()));
}

void CollectionScreen::countStrategy() {
    fillCounter(require("Root/StrategyButton"), "作戦図鑑",
                static_cast<int>(DataService::of(game()).read<UserStrategy>().size()),
                static_cast<int>(SharedTables::of(game()).getStrategyMaster().size()));
}

void CollectionScreen::countEnemy() {
    fillCounter(require("Root/EnemyButton"), "てき図鑑",
                static_cast<int>(DataService::of(game()).read<UserEnemy>().size()),
                static_cast<int>(SharedTables::of(game()).getEnemyMaster().size() +
                                 SharedTables::of(game()).getBossMaster().size()));
}

// With 20410 stored, reached is 204. Prefecture 204 is still judged but gets level 0, because
// countStageCrown wants an id below 204; from 205 on nothing is judged, so no stage records are
// created there.
void CollectionScreen::countStage() {
    int reached = StoredValues::of(game()).readEnc(prefkey::User_CurrentStage) / 100;
    PrefectureBook::StageCache cache;
    int completed = 0;
    for (const WorldMaster& w : SharedTables::of(game()).getWorldMaster())
        if (w.world_id <= reached && PrefectureBook::countStageCrown(game(), w.world_id, &cache) == 3)
            ++completed;
    collection::showCrownSprite(require("Root/StageButton").find("Crown"),
                                collection::prefectureCrownOf(completed));
}

eng::Node* CollectionScreen::page(int buttonId) const {
    switch (buttonId) {
    case 0:
        return arm;
    case 1:
        return strategy;
    case 2:
        return enemy;
    case 3:
        return stage;
    case 4:
        return story;
    default:
        return nullptr;
    }
}

// Numbers outside 0 to 4 have no page and are ignored silently. The back action is set while the
// page is still inactive, so it is in place once the page shows.
void CollectionScreen::onClick(int buttonId) {
    eng::Node* p = page(buttonId);
    if (!p) return;
    shell::playEffect(game(), "s_1");
    if (auto* c = p->get<CollectionBook>()) c->setBackEvent();
    p->setActive(true);
    if (tabBar) tabBar->isBackButton(true);
    root->setActive(false);
}
