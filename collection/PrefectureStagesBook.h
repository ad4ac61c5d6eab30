// The stage page of one prefecture in the collection: the prefecture's name and crown, a stage
// tile for each of its stages (stars and weak points from the player's records) and the
// selected stage's name and description, which can be shared.
//
// Children: "WorldSort" ("Title", "Crown"), "StageInfo" ("Title", "Description"), "Scroll" with
// "Contents", "ShareButton". Back returns through onBack (set by the
// prefecture page that opened it).
#pragma once

#include "collection/CollectionBook.h"
#include "master/StageMaster.h"

#include <functional>
#include <vector>

class StageTile;

class PrefectureStagesBook : public CollectionBook {
  public:
    static constexpr const char* masterPath = "Master/StageMaster/stage_master_";

    void awake() override;
    // Builds the page for prefecture `worldId`; `currentStage` decides whether it is conquered.
    void setStageTip(int worldId, int currentStage);
    void selectStage(int stageId);
    void twitterPostStage() { share(); }
    void goBack() override;

    int worldId = 1;
    std::vector<StageTile*> stageTipList;
    // Told when the page closes (the prefecture page takes the back button again).
    std::function<void()> onBack;
    eng::Node* worldSort = nullptr;
    eng::Node* stageInfo = nullptr;
    std::vector<StageMaster> stageMasterList;

  protected:
    void build() override {}
};
