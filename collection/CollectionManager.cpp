/*
 * Runs the collection's hub: it holds up a cover, counts what the player has met, and swaps the
 * hub for a catalogue page on a tap. awake resolves the nodes that the later steps use, start
 * raises the cover and arms the count, and update does the counting on its second call before the
 * cover fades. The counters compare the stored records with the static master tables. An opened
 * page takes over the tab bar's back button.
 */
#include "collection/CollectionManager.h"

#include "collection/CollectionCommon.h"
#include "collection/CollectionPage.h"
#include "collection/CollectionStage.h"
#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "master/StaticMasterLoader.h"
#include "persistence/DataService.h"
#include "persistence/ZDatabase.h"
#include "shell/MGTabBar.h"
#include "shell/SEListener.h"

#include <string>

void CollectionManager::awake() {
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
    // The index is captured by value, so each button keeps its own catalogue number. The order of
    // the names must therefore match the cases in page().
    for (int i = 0; i < 5; ++i)
        if (auto* b = require(buttons[i]).get<eng::Button>()) b->addListener([this, i] { OnClick(i); });
}

void CollectionManager::start() {
    tabBar = MGTabBar::Of(node());
    if (tabBar) tabBar->isBackButton(false);
    loading->setActive(true);
    eng::setSprite(loading->find("Image"), "comic_" + std::to_string(game().random().range(1, 5)));
    CountAll();
    collection::applyMusicRule();
}

// Only arms the count; update does the work, after waiting a frame again because the frame counter
// restarts.
void CollectionManager::CountAll() {
    counting_ = true;
    framesSinceStart_ = 0;
}

void CollectionManager::update(float) {
    if (!counting_) return;
    if (++framesSinceStart_ < 2) return; // the cover is drawn once before the counting
    // Cleared before the work so that later frames neither count again nor start a second fade.
    counting_ = false;
    CountArm();
    CountStrategy();
    CountStage();
    CountEnemy();
    // The cover stays 2 s more, then fade turns opaque over 0.5 s. loading is switched off only
    // behind the opaque fade, so the change to the hub is not seen.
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

// With met 20 of 40 the text ends in " [20/40]" and the crown is "crown_0"; below 20 showCrown
// hides the crown that was just activated.
void fillCounter(eng::Node& button, const std::string& label, int met, int total) {
    eng::setText(button.find("Text"), label + " [" + std::to_string(met) + "/" + std::to_string(total) + "]");
    eng::Node* crown = button.find("Crown");
    if (crown) crown->setActive(true);
    collection::showCrown(crown, met, total);
}

} // namespace

void CollectionManager::CountArm() {
    fillCounter(require("Root/ArmButton"), "武器図鑑",
                static_cast<int>(DataService::of(game()).Read<UserWeapon>().size()),
                static_cast<int>(StaticMasterLoader::GetArmMaster().size()));
}

void CollectionManager::CountStrategy() {
    fillCounter(require("Root/StrategyButton"), "作戦図鑑",
                static_cast<int>(DataService::of(game()).Read<UserStrategy>().size()),
                static_cast<int>(StaticMasterLoader::GetStrategyMaster().size()));
}

void CollectionManager::CountEnemy() {
    fillCounter(require("Root/EnemyButton"), "てき図鑑",
                static_cast<int>(DataService::of(game()).Read<UserEnemy>().size()),
                static_cast<int>(StaticMasterLoader::GetEnemyMaster().size() +
                                 StaticMasterLoader::GetBossMaster().size()));
}

// A stored stage of 10325 gives 103, so prefectures with ids up to 103 are judged and later ones
// are skipped. One cache serves the whole loop.
void CollectionManager::CountStage() {
    int reached = ZDatabase::ReadEnc(prefkey::User_CurrentStage) / 100;
    CollectionStage::StageCache cache;
    int completed = 0;
    for (const WorldMaster& w : StaticMasterLoader::GetWorldMaster())
        if (w.world_id <= reached &&
            CollectionStage::CountStageCrown(DataService::of(game()), w.world_id, &cache) == 3)
            ++completed;
    collection::showCrownSprite(require("Root/StageButton").find("Crown"),
                                collection::prefectureCrownOf(completed));
}

eng::Node* CollectionManager::page(int buttonId) const {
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

// An unknown number returns before the sound. The page gets its back action before it is
// activated, and the hub is hidden last.
void CollectionManager::OnClick(int buttonId) {
    eng::Node* p = page(buttonId);
    if (!p) return;
    shell::playEffect(game(), "s_1");
    if (auto* c = p->get<CollectionPage>()) c->SetBackEvent();
    p->setActive(true);
    if (tabBar) tabBar->isBackButton(true);
    root->setActive(false);
}
