/*
 * Lays out the weapon table in groups of ten and shows the selected weapon as a large card.
 * setArmList matches the table with the player's records, gives met weapons a callback into
 * selectArm and then selects the first of them. selectArm moves the highlight and refills the
 * card, the texts and tweetString. Groups come from the position in the table but are counted by
 * weapon id, so the table must list group g as ids 100 * (g + 101) and up.
 */
#include "collection/WeaponBook.h"

#include "collection/CollectionCommon.h"
#include "collection/WeaponBookTile.h"
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "shell/EffectPlayer.h"
#include "sortie/WeaponCard.h"

#include <algorithm>

// Indexed by group, so the order must follow the weapon table; a group beyond the end gets an
// empty title.
const std::vector<std::string> WeaponBook::effectStrList = {
    "あつい",    "さむい",       "おっさんの",   "あぶない", "伝説の", "例の",   "どうしようもない",
    "くるった",  "エンド・オブ", "チューバーの", "ガチな",   "秋葉の", "おもい", "メンヘラの",
    "マジカル☆", "バブみある",   "戦場の",       "ゲスの",   "絶望の", "神の"};

void WeaponBook::awake() {
    CollectionBook::awake();
    armInfo = find("ArmInfo");
    if (armInfo)
        if (eng::Node* card = armInfo->find("ArmTip")) armTip = card->get<WeaponCard>();
    if (eng::Node* share = find("ShareButton"))
        if (auto* b = share->get<eng::Button>()) b->addListener([this] { twitterPostArm(); });
}

void WeaponBook::setArmList() {
    const std::vector<ArmMaster>& arms = SharedTables::of(game()).getArmMaster();
    std::vector<UserWeapon> owned = DataService::of(game()).read<UserWeapon>();
    // 200 weapons give 20 * 460 + 60 = 9260.
    setContentHeight(static_cast<float>(arms.size() / 10) * 460.0f + 60.0f);

    int firstId = 0, firstLv = 0;
    for (size_t idx = 0; idx < arms.size(); ++idx) {
        const ArmMaster& arm = arms[idx];
        int i = static_cast<int>(idx);
        // The first weapon of ten brings the group's header with it.
        if (i % 10 == 0) {
            int g = i / 10;
            eng::Node* header = addTile("WeakSort", 580, -g * 460.0f - 60.0f);
            std::string title =
                g < static_cast<int>(effectStrList.size()) ? effectStrList[static_cast<size_t>(g)] : "";
            eng::setText(header->find("Title"), "[" + title + "]");
            eng::setSprite(header->find("Plate/Weak"), "Weak/weak" + std::to_string(g + 1));
            // Group 0 counts the records with ids 10100 to 10199, group 1 those from 10200 on.
            int n = static_cast<int>(std::count_if(
                owned.begin(), owned.end(), [&](const UserWeapon& w) { return w.ArmId / 100 == g + 101; }));
            // Up to 4 met weapons give no crown, 5 to 7 crown_0, 8 or 9 crown_1, and 10 or more
            // crown_2.
            std::string crown = n <= 4 ? "" : n <= 7 ? "crown_0" : n <= 9 ? "crown_1" : "crown_2";
            collection::showCrownSprite(header->find("Crown"), crown);
        }
        float x = static_cast<float>(i % 5) * 190.0f + 200.0f;
        float y = -static_cast<float>(i / 10) * 100.0f - static_cast<float>(i / 5) * 180.0f - 215.0f;
        eng::Node* tile = addTile("MiniArmTip", x, y);
        auto* forward = tile->get<WeaponBookTile>();
        // Weapons not met are listed too, with armId left at 0, so that selectArm sets their
        // overlay as well.
        if (forward) armTips.push_back(forward);
        auto mine = std::find_if(owned.begin(), owned.end(),
                                 [&](const UserWeapon& w) { return w.ArmId == arm.arm_id; });
        eng::Node* question = tile->find("Question");
        auto* button = tile->get<eng::Button>();
        if (mine != owned.end()) {
            if (question) question->setActive(false);
            // The card takes both numbers counted from 0: id 10305 passes 4 as its second value.
            if (eng::Node* card = tile->find("Card"))
                if (auto* tip = card->get<WeaponCard>())
                    tip->setArmTip(arm.weakType - 1, arm.arm_id % 100 - 1, arm.rarity, mine->Lv);
            if (forward) {
                forward->onSelect = [this](int armId, int lv) { selectArm(armId, lv); };
                forward->armId = arm.arm_id;
                forward->lv = mine->Lv;
            }
            if (button) button->interactable = true;
            // Keeps the first met weapon in table order for the selection after the loop.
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
        selectArm(firstId, firstLv);
    } else if (armInfo) {
        // Nothing met yet: the detail says so instead of showing an empty card.
        if (armTip) armTip->node().setActive(false);
        eng::setText(armInfo->find("Title"), "まだ 武器が ないのじゃ");
        eng::setText(armInfo->find("Description"), "出撃して 武器を ガチャで 手に入れるのじゃ！");
        if (eng::Node* rank = armInfo->find("Rank")) rank->setActive(false);
        if (eng::Node* share = find("ShareButton")) share->setActive(false);
    }
}

void WeaponBook::countArm() {
    int met = static_cast<int>(DataService::of(game()).read<UserWeapon>().size());
    int total = static_cast<int>(SharedTables::of(game()).getArmMaster().size());
    setStatus("あつめた武器の数 ", met, total);
}

void WeaponBook::selectArm(int armId, int lv) {
    if (!isFirst) shell::playEffect(game(), "s_4");
    isFirst = false;
    selectedArmId = armId;
    // The overlay comes off the selected tile alone; tiles with armId 0 are not met and keep it.
    for (WeaponBookTile* t : armTips)
        if (eng::Node* overlay = t->node().find("Overlay"))
            overlay->setActive(t->armId != armId || t->armId == 0);
    for (const ArmMaster& arm : SharedTables::of(game()).getArmMaster()) {
        if (arm.arm_id != armId) continue;
        if (armTip) {
            // The card may have been hidden by the empty state of setArmList.
            armTip->node().setActive(true);
            armTip->setArmTip(arm.weakType - 1, arm.arm_id % 100 - 1, arm.rarity, lv);
        }
        if (armInfo) {
            eng::setText(armInfo->find("Title"), arm.title);
            eng::setText(armInfo->find("Description"), arm.description);
            if (eng::Node* rank = armInfo->find("Rank")) {
                rank->setActive(true);
                eng::setSprite(rank, "Arm/rarity_small_" + std::to_string(WeaponCard::reality(arm.rarity)));
            }
        }
        tweetString = "『" + arm.title + "』" + arm.description;
        break;
    }
}
