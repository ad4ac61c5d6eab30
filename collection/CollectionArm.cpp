/*
 * Fills the weapon grid by matching the master table with the weapons the user owns, then shows
 * one weapon in the detail area. build runs SetArmList before CountArm. Each owned tile gets a
 * callback into SelectArm, which updates the overlays, the large card, the texts and the share
 * text together. The tiles stay reachable through armTips, so a selection can update all of them.
 */
#include "collection/CollectionArm.h"

#include "collection/CollectionCommon.h"
#include "collection/MiniArmTip.h"
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "master/StaticMasterLoader.h"
#include "persistence/DataService.h"
#include "shell/SEListener.h"
#include "sortie/ArmTip.h"

#include <algorithm>

// Indexed by group number from 0, so the order of the names must follow the order of the tens in
// the master table.
const std::vector<std::string> CollectionArm::effectStrList = {
    "あつい",    "さむい",       "おっさんの",   "あぶない", "伝説の", "例の",   "どうしようもない",
    "くるった",  "エンド・オブ", "チューバーの", "ガチな",   "秋葉の", "おもい", "メンヘラの",
    "マジカル☆", "バブみある",   "戦場の",       "ゲスの",   "絶望の", "神の"};

// The base class sets up first. A missing detail node, card or share button is tolerated: its
// pointer stays null or its listener is not added, and later code tests for that.
void CollectionArm::awake() {
    CollectionPage::awake();
    ArmInfo = find("ArmInfo");
    if (ArmInfo)
        if (eng::Node* card = ArmInfo->find("ArmTip")) armTip = card->get<ArmTip>();
    if (eng::Node* share = find("ShareButton"))
        if (auto* b = share->get<eng::Button>()) b->addListener([this] { TwitterPostArm(); });
}

void CollectionArm::SetArmList() {
    const std::vector<ArmMaster>& arms = StaticMasterLoader::GetArmMaster();
    std::vector<UserWeapon> owned = DataService::of(game()).Read<UserWeapon>();
    // Each group of ten takes 460 units: 200 weapons give 20 * 460 + 60 = 9260.
    setContentHeight(static_cast<float>(arms.size() / 10) * 460.0f + 60.0f);

    int firstId = 0, firstLv = 0;
    for (size_t idx = 0; idx < arms.size(); ++idx) {
        const ArmMaster& arm = arms[idx];
        int i = static_cast<int>(idx);
        // The first weapon of each ten also places the group's header, 460 units below the one
        // before: -60, then -520.
        if (i % 10 == 0) {
            int g = i / 10;
            eng::Node* header = addTile("WeakSort", 580, -g * 460.0f - 60.0f);
            std::string title =
                g < static_cast<int>(effectStrList.size()) ? effectStrList[static_cast<size_t>(g)] : "";
            eng::setText(header->find("Title"), "[" + title + "]");
            eng::setSprite(header->find("Plate/Weak"), "Weak/weak" + std::to_string(g + 1));
            // An id divided by 100 gives the group plus 101, so ArmId 10307 gives 103 and counts
            // for g = 2.
            int n = static_cast<int>(std::count_if(
                owned.begin(), owned.end(), [&](const UserWeapon& w) { return w.ArmId / 100 == g + 101; }));
            // Owned weapons of the group decide the crown: up to 4 none, 5 to 7 crown_0, 8 or 9
            // crown_1, 10 or more crown_2.
            std::string crown = n <= 4 ? "" : n <= 7 ? "crown_0" : n <= 9 ? "crown_1" : "crown_2";
            collection::showCrownSprite(header->find("Crown"), crown);
        }
        // Five columns, 190 units apart. In y, each row adds 180 and each finished group another
        // 100, which makes the 460 of the header spacing. For i = 12, x is 2 * 190 + 200 = 580 and
        // y is -100 - 360 - 215 = -675.
        float x = static_cast<float>(i % 5) * 190.0f + 200.0f;
        float y = -static_cast<float>(i / 10) * 100.0f - static_cast<float>(i / 5) * 180.0f - 215.0f;
        eng::Node* tile = addTile("MiniArmTip", x, y);
        auto* forward = tile->get<MiniArmTip>();
        // Tiles of weapons not owned are listed too, so SelectArm sets their overlay as well; they
        // get no armId here.
        if (forward) armTips.push_back(forward);
        auto mine = std::find_if(owned.begin(), owned.end(),
                                 [&](const UserWeapon& w) { return w.ArmId == arm.arm_id; });
        eng::Node* question = tile->find("Question");
        auto* button = tile->get<eng::Button>();
        if (mine != owned.end()) {
            if (question) question->setActive(false);
            if (eng::Node* card = tile->find("Card"))
                if (auto* tip = card->get<ArmTip>())
                    tip->SetArmTip(arm.weakType - 1, arm.arm_id % 100 - 1, arm.rarity, mine->Lv);
            if (forward) {
                forward->onSelect = [this](int armId, int lv) { SelectArm(armId, lv); };
                forward->armId = arm.arm_id;
                forward->lv = mine->Lv;
            }
            if (button) button->interactable = true;
            // Remembers the first owned weapon in master order, to be selected once the grid is
            // complete; 0 means none so far.
            if (!firstId) {
                firstId = arm.arm_id;
                firstLv = mine->Lv;
            }
        } else {
            if (question) question->setActive(true);
            if (button) button->interactable = false;
        }
    }
    if (firstId) {
        SelectArm(firstId, firstLv);
    } else if (ArmInfo) {
        // Nothing met yet: the detail says so instead of showing an empty card.
        if (armTip) armTip->node().setActive(false);
        eng::setText(ArmInfo->find("Title"), "まだ 武器が ないのじゃ");
        eng::setText(ArmInfo->find("Description"), "出撃して 武器を ガチャで 手に入れるのじゃ！");
        if (eng::Node* rank = ArmInfo->find("Rank")) rank->setActive(false);
        if (eng::Node* share = find("ShareButton")) share->setActive(false);
    }
}

// Compares the number of stored weapon records with the number of rows in the master table.
void CollectionArm::CountArm() {
    int met = static_cast<int>(DataService::of(game()).Read<UserWeapon>().size());
    int total = static_cast<int>(StaticMasterLoader::GetArmMaster().size());
    setStatus("あつめた武器の数 ", met, total);
}

// The first selection makes no sound, because SetArmList makes it itself while building the page;
// later ones play the effect.
void CollectionArm::SelectArm(int armId, int lv) {
    if (!isFirst) shell::playEffect(game(), "s_4");
    isFirst = false;
    selectedArmId = armId;
    // The overlay comes off the selected tile alone. The test for 0 keeps it on tiles without a
    // weapon id.
    for (MiniArmTip* t : armTips)
        if (eng::Node* overlay = t->node().find("Overlay"))
            overlay->setActive(t->armId != armId || t->armId == 0);
    // An id that is not in the master table leaves the card, texts and share text as they were.
    for (const ArmMaster& arm : StaticMasterLoader::GetArmMaster()) {
        if (arm.arm_id != armId) continue;
        if (armTip) {
            armTip->node().setActive(true);
            armTip->SetArmTip(arm.weakType - 1, arm.arm_id % 100 - 1, arm.rarity, lv);
        }
        if (ArmInfo) {
            eng::setText(ArmInfo->find("Title"), arm.title);
            eng::setText(ArmInfo->find("Description"), arm.description);
            if (eng::Node* rank = ArmInfo->find("Rank")) {
                rank->setActive(true);
                eng::setSprite(rank, "Arm/rarity_small_" + std::to_string(ArmTip::reality(arm.rarity)));
            }
        }
        // The share text follows the selection, so it must be set on each change of weapon.
        tweetString = "『" + arm.title + "』" + arm.description;
        break;
    }
}
