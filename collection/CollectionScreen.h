// The collection screen's hub: a button per catalogue (weapons, strategies, enemies,
// prefectures, stories), the first three with their met/total counter, the first four with a
// completion crown. The counts are taken once when the screen opens, under a loading cover that
// fades away.
//
// Sits on "Canvas/Collection", whose children are "Root" (the hub's buttons "ArmButton",
// "StrategyButton", "EnemyButton", "StageButton", "StoryButton"), the pages "Arm", "Strategy",
// "Enemy", "Stage", "SelectWorld", "Story", and "Loading" (with "Image") and "Fade".
#pragma once

#include "engine/Component.h"

#include <vector>

class CollectionBook;
class TabBar;

class CollectionScreen : public eng::Component {
  public:
    void awake() override;
    void start() override;
    void update(float dt) override;

    // Fills the counters one frame after the start, then lifts the loading cover.
    void countAll();
    void countArm();
    void countStrategy();
    void countEnemy();
    void countStage();
    // Opens catalogue 0 weapons, 1 strategies, 2 enemies, 3 prefectures, 4 stories.
    void onClick(int buttonId);

    TabBar* tabBar = nullptr;
    eng::Node* root = nullptr;
    eng::Node* arm = nullptr;
    eng::Node* strategy = nullptr;
    eng::Node* enemy = nullptr;
    eng::Node* stage = nullptr;
    eng::Node* story = nullptr;
    eng::Node* loading = nullptr;
    eng::Node* fade = nullptr;

  private:
    eng::Node* page(int buttonId) const;
    bool counting_ = false;
    int framesSinceStart_ = 0;
};
