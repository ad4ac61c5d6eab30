// The weapon page of the collection: the 200 weapons in twenty groups of ten under their group
// headers, each group with its crown; met weapons as small cards, the others behind a question
// cover. The selected weapon shows as a large card with its name, description and rarity.
//
// Children: "Status", "Scroll/Contents", "ArmInfo" ("ArmTip" card, "Title", "Description",
// "Rank"), "ShareButton".
#pragma once

#include "collection/CollectionPage.h"

#include <string>
#include <vector>

class ArmTip;
class MiniArmTip;

class CollectionArm : public CollectionPage {
  public:
    static const std::vector<std::string> effectStrList;

    void awake() override;
    void SetArmList();
    void CountArm();
    void SelectArm(int armId, int lv);
    void TwitterPostArm() { Share(); }

    ArmTip* armTip = nullptr;
    eng::Node* ArmInfo = nullptr;
    std::vector<MiniArmTip*> armTips;
    int selectedArmId = 0;

  protected:
    void build() override {
        SetArmList();
        CountArm();
    }
};
