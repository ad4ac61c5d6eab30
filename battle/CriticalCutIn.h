// The critical attack's presentation: a ten-frame full-screen cut-in of the attacker, then (after
// the manager's speed flash and the attacker's jump) a three-frame strike on the enemy ending in
// a shake of the battle view. Reports the end of the cut-in and of the shake through its hooks.
//   {"name": "CriticalEffect", "components": [{"type": "CriticalEffectAnimation",
//     "params": {"cutIn": "CutIn", "effect": "Effect"}}], "children": [CutIn, Effect]}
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

class CriticalCutIn : public eng::Component {
  public:
    enum State { CutIn = 0, Flash = 1, Effect = 2, Shake = 3 };

    void configure(const nlohmann::json& params) override;
    void awake() override;
    void update(float dt) override;

    // Starts the cut-in of character id `character` (2 to 4).
    void startAnimation(float time, int character);
    // Starts the strike; `isLastEffect` ends the boss with the big shake.
    void startAttack(float time, bool isLastEffect);
    void shake();
    void bigShake();

    // Picture of cut-in frame `index` (1 to 10) of character id `character`.
    static std::string cutInSprite(int character, int index);

    // The battle screen's hooks: the cut-in has ended (character id); shake the battle view and
    // call `done` afterwards; the strike is over (party index).
    std::function<void(int character)> onCutInEnd;
    std::function<void(eng::Vec3 punch, float duration, std::function<void()> done)> shakeView;
    std::function<void(int chara)> onStrikeEnd;
    eng::Image* cutIn = nullptr;
    eng::Image* effect = nullptr;
    std::array<std::string, 3> spriteList{"Effect/critical_1", "Effect/critical_2", "Effect/critical_3"};
    bool isAnimation = false;
    float timeleft = 0;
    float time = 0;
    State state = CutIn;
    int character = 2;
    int cutInIndex = 1;
    bool isLastEffect = false;
    static constexpr const char* filepath[5] = {"", "pelka", "milte", "suzune", "nekoko"};

  private:
    void showFrame();
    void shake(eng::Vec3 punch, float duration);
    void updateCutIn(float dt);
    void updateEffect(float dt);
    std::string cutInPath_ = "CutIn", effectPath_ = "Effect";
};
