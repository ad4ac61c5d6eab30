// One member of the battle party (ミルテ, スズネ, ネココ at indexes 0 to 2): the picture of its
// state (standing, four walking frames, victory, lying down), hops home, attack jumps, flinches,
// the fall, and the reaction bubble shown when it speaks in the battle log.
//
//   {"name": "Chara0", "image": {...}, "components": [{"type": "BattleCharacter",
//     "params": {"picture": "milte", "index": 0, "shadow": "Canvas/BattleView/Field/Shadows/Shadow0"}}],
//    "children": [{"name": "Reaction", ...}]}
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <array>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {
class Image;
}

class BattleCharacter : public eng::Component {
  public:
    enum State { Stand = 0, Walk = 1, Win = 2, Rest = 3, Damage = 4, Dead = 5 };

    void configure(const nlohmann::json& params) override;
    void awake() override;
    void update(float dt) override;

    // Jumps home (world units) over `speed` seconds; the shadow follows.
    void tapCharacter(int chara, float speed);
    // Jumps at the enemy; on landing onAttackLanded(chara, critical).
    void attachCharacter(int chara, bool critical);
    void damageCharacter(int chara);
    void faintCharacter(int chara);
    void showReaction();
    void hiddenReaction();

    // Home of member `chara` (world units) and of its shadow (local pixels).
    static eng::Vec3 homeOf(int chara);
    static eng::Vec3 shadowHomeOf(int chara);

    // The battle screen's hooks: an attack jump has landed, a fall has ended.
    std::function<void(int chara, bool critical)> onAttackLanded;
    std::function<void()> onFallen;
    State state = Stand;
    int walkCount = 1;
    eng::Image* image = nullptr;
    float timeleft = 0;
    int damageTime = 0;
    eng::Node* reaction = nullptr;
    eng::Node* shadow = nullptr;
    // 0 standing, 1 to 4 walking, 5 victory, 6 lying down.
    std::array<std::string, 7> sprite;

  private:
    void show(const std::string& key);
    void punch(std::function<void()> done);
    std::string shadowPath_, reactionPath_ = "Reaction";
    int index_ = 0;
};
