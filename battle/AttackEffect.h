// The three-frame hit sparks of a normal party attack. The battle manager shows the node and
// starts it; it hides itself when its time is up.
//   {"type": "AttackEffect", "params": {"sprites": ["Effect/attack_1", "Effect/attack_2",
//   "Effect/attack_3"]}}
#pragma once

#include "engine/Component.h"

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {
class Image;
}

class AttackEffect : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void awake() override;
    void update(float dt) override;

    void startAnimation(float time);

    eng::Image* effect = nullptr;
    std::array<std::string, 3> spriteList{"Effect/attack_1", "Effect/attack_2", "Effect/attack_3"};
    bool isAnimation = false;
    float timeleft = 0;
    float time = 0;
};
