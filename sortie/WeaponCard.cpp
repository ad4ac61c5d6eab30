/*
 * Turns a weapon's numbers and rarity letter into sprite names and puts them on the card's child
 * nodes. awake must run before setArmTip or setLv, as both use the pointers it fills. The rarity
 * passes through reality, rankOf and rankPath in turn to become the name of a background and
 * frame.
 */
#include "sortie/WeaponCard.h"

#include "engine/Widgets.h"

#include <string>

namespace {

eng::Image& imageAt(eng::Component& c, const char* path) {
    eng::Node& n = c.require(path);
    auto* img = n.get<eng::Image>();
    // A node without an Image gets one, so the returned reference is valid for a bare node too.
    return img ? *img : *n.add<eng::Image>();
}

} // namespace

void WeaponCard::awake() {
    background = &imageAt(*this, "BackGround");
    frameImage = &imageAt(*this, "Frame");
    armImage = &imageAt(*this, "Arm");
    effectImage = &imageAt(*this, "Effect");
    rareImage = &imageAt(*this, "Rare");
    if (eng::Node* aura = find("Aura")) {
        auraImage = aura->get<eng::Image>();
        if (!auraImage) auraImage = aura->add<eng::Image>();
    }
    eng::Node& lv = require("Lv");
    Lv = lv.get<eng::Text>();
    if (!Lv) Lv = lv.add<eng::Text>();
}

// Lower case, an empty string and longer strings also end up as S, because just one exact capital
// letter is compared.
int WeaponCard::reality(const std::string& rarity) {
    static const char letters[] = {'F', 'E', 'D', 'C', 'B', 'A'};
    if (rarity.size() == 1)
        for (int i = 0; i < 6; ++i)
            if (rarity[0] == letters[i]) return i;
    return S;
}

WeaponCard::RankType WeaponCard::rankOf(int rareNumber) {
    switch (rareNumber) {
    case B:
        return Bronze;
    case A:
        return Silver;
    case S:
        return Gold;
    default:
        // Numbers outside 0 to 6 get the gold frame.
        return rareNumber >= F && rareNumber <= C ? Normal : Gold;
    }
}

const char* WeaponCard::rankPath(RankType rank) {
    switch (rank) {
    case Bronze:
        return "bronze";
    case Silver:
        return "silver";
    case Gold:
        return "gold";
    default:
        return "normal";
    }
}

void WeaponCard::setArmTip(int effect, int arm, const std::string& rarity, int lv) {
    // Set first because the badge and frame depend on it; the draw's result panel reads it later
    // for its large badge.
    rare = reality(rarity);
    rareImage->setSprite("Arm/rarity_small_" + std::to_string(rare));
    std::string frame = rankPath(rankOf(rare));
    background->setSprite("Arm/weapon_bg_" + frame);
    frameImage->setSprite("Arm/weapon_flame_" + frame);
    // Indexes start at 0 and picture names at 1: arm 4 shows "Arm/weapon5", effect 0 shows
    // "Weak/weak1".
    armImage->setSprite("Arm/weapon" + std::to_string(arm + 1));
    effectImage->setSprite("Weak/weak" + std::to_string(effect + 1));
    if (auraImage) auraImage->setSprite("Arm/weapon_aura" + std::to_string(effect + 1));
    setLv(lv);
}

void WeaponCard::setLv(int lv) {
    if (lv == 0) {
        Lv->node().setActive(false);
        return;
    }
    // Needed after an earlier level 0, which switched the text's node off.
    Lv->node().setActive(true);
    Lv->setText("+" + std::to_string(lv));
}
