/*
 * Draws a weapon tile by turning numbers and a rarity letter into sprite names. awake() collects
 * the child widgets and must run before SetArmTip() or SetLv(), which use most of them without a
 * null check. The rarity passes through reality(), rankOf() and rankPath() to pick the background
 * and frame.
 */
#include "sortie/ArmTip.h"

#include "engine/Widgets.h"

#include <string>

namespace {

eng::Image& imageAt(eng::Component& c, const char* path) {
    eng::Node& n = c.require(path);
    auto* img = n.get<eng::Image>();
    // A node without an image gets one, so the reference returned is always to a real widget.
    return img ? *img : *n.add<eng::Image>();
}

} // namespace

void ArmTip::awake() {
    BackGround = &imageAt(*this, "BackGround");
    Frame = &imageAt(*this, "Frame");
    Arm = &imageAt(*this, "Arm");
    Effect = &imageAt(*this, "Effect");
    Rare = &imageAt(*this, "Rare");
    // The aura is optional, unlike the children fetched with require(), so SetArmTip() checks it
    // before use.
    if (eng::Node* aura = find("Aura")) {
        Aura = aura->get<eng::Image>();
        if (!Aura) Aura = aura->add<eng::Image>();
    }
    eng::Node& lv = require("Lv");
    Lv = lv.get<eng::Text>();
    if (!Lv) Lv = lv.add<eng::Text>();
}

int ArmTip::reality(const std::string& rarity) {
    static const char letters[] = {'F', 'E', 'D', 'C', 'B', 'A'};
    if (rarity.size() == 1)
        for (int i = 0; i < 6; ++i)
            if (rarity[0] == letters[i]) return i;
    // Text that is not one of the six single letters, including an empty string, counts as S.
    return S;
}

ArmTip::RANKTYPE ArmTip::rankOf(int rareNumber) {
    switch (rareNumber) {
    case B:
        return BRONZE;
    case A:
        return SILVER;
    case S:
        return GOLD;
    default:
        // F to C share the normal look and numbers outside the known range fall to gold. The enum
        // must keep the order of the letters table, since reality() returns positions in it.
        return rareNumber >= F && rareNumber <= C ? NORMAL : GOLD;
    }
}

const char* ArmTip::rankPath(RANKTYPE rank) {
    switch (rank) {
    case BRONZE:
        return "bronze";
    case SILVER:
        return "silver";
    case GOLD:
        return "gold";
    default:
        return "normal";
    }
}

void ArmTip::SetArmTip(int effect, int arm, const std::string& rarity, int lv) {
    rare = reality(rarity);
    Rare->setSprite("Arm/rarity_small_" + std::to_string(rare));
    std::string frame = rankPath(rankOf(rare));
    BackGround->setSprite("Arm/weapon_bg_" + frame);
    Frame->setSprite("Arm/weapon_flame_" + frame);
    // Indices start at 0 and sprite names at 1, so arm 0 shows "Arm/weapon1".
    Arm->setSprite("Arm/weapon" + std::to_string(arm + 1));
    Effect->setSprite("Weak/weak" + std::to_string(effect + 1));
    if (Aura) Aura->setSprite("Arm/weapon_aura" + std::to_string(effect + 1));
    SetLv(lv);
}

void ArmTip::SetLv(int lv) {
    if (lv == 0) {
        Lv->node().setActive(false);
        return;
    }
    // Switched on again because an earlier level 0 may have hidden the label.
    Lv->node().setActive(true);
    Lv->setText("+" + std::to_string(lv));
}
