// The weapon page of the collection: the 200 weapons in twenty groups of ten under their group
// headers, each group with its crown; met weapons as small cards, the others behind a question
// cover. The selected weapon shows as a large card with its name, description and rarity.
//
// Children: "Status", "Scroll/Contents", "ArmInfo" ("ArmTip" card, "Title", "Description",
// "Rank"), "ShareButton".
#pragma once

#include "collection/CollectionBook.h"

#include <string>
#include <vector>

class WeaponCard;
class WeaponBookTile;

class WeaponBook : public CollectionBook {
  public:
    static const std::vector<std::string> effectStrList;

    void awake() override;
    void setArmList();
    void countArm();
    void selectArm(int armId, int lv);
    void twitterPostArm() { share(); }

    WeaponCard* armTip = nullptr;
    eng::Node* armInfo = nullptr;
    std::vector<WeaponBookTile*> armTips;
    int selectedArmId = 0;

  protected:
    void build() override {
        setArmList();
        countArm();
    }
};
