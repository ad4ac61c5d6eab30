// A weapon card: background and frame coloured by rarity, the weapon picture, its attribute icon,
// the rarity badge and the "+level" text. Used by the weapon draw and deck selection and by any
// screen that shows a weapon (collection, shop).
//
// A card node carries the component "ArmTip" and the children "BackGround", "Frame", "Arm",
// "Effect", "Rare" (pictures) and "Lv" (text), and may carry "Aura" (a picture under "Arm": the
// attribute's glow and symbols, "Arm/weapon_aura" + attribute, so that every attribute has its own
// look of each weapon). The shared tree data/Prefabs/ArmTip.json has them:
//   {"prefab": "ArmTip", "name": "ArmTip", "pos": [0, 120]}
// and a screen fills it from a weapon row:
//   auto* tip = card.get<WeaponCard>();
//   tip->setArmTip(arm.weakType - 1, arm.arm_id % 100 - 1, arm.rarity, level);
#pragma once

#include "engine/Component.h"

#include <string>

namespace eng {
class Image;
class Text;
} // namespace eng

class WeaponCard : public eng::Component {
  public:
    // Rarity letters and their numbers; any other letter counts as S.
    enum RareType : int { F = 0, E = 1, D = 2, C = 3, B = 4, A = 5, S = 6 };
    // Card frames: F to C normal, B bronze, A silver, S gold.
    enum RankType : int { Normal = 0, Bronze = 1, Silver = 2, Gold = 3 };

    void awake() override;

    // Fills the whole card: `arm` is the weapon picture's index (arm_id % 100 - 1), `effect` the
    // attribute icon's (weakType - 1). Level 0 hides the level text.
    void setArmTip(int effect, int arm, const std::string& rarity, int lv);
    // Only the level text: hidden for 0, "+n" otherwise.
    void setLv(int lv);
    // The rarity number of a letter (0 to 6).
    static int reality(const std::string& rarity);
    // The frame of a rarity number and its picture name ("normal", "bronze", "silver", "gold").
    static RankType rankOf(int rare);
    static const char* rankPath(RankType rank);

    int rare = 0;
    eng::Image* background = nullptr;
    eng::Image* frameImage = nullptr;
    eng::Image* armImage = nullptr;
    eng::Image* effectImage = nullptr;
    eng::Image* rareImage = nullptr;
    eng::Image* auraImage = nullptr; // optional
    eng::Text* Lv = nullptr;
};
