// Petals that rise over a resting party member when the player taps them during a rest. The
// petals are the node's children (hidden at rest); the members are named in the layout:
//   {"type": "FlowerShower", "params": {"characters": ["../Rest0", ...]}}   paths from the scene root
#pragma once

#include "engine/Component.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class FlowerShower : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void awake() override;

    // Sends every petal up from rest member `chara` (0 to 2).
    void showFlowers(int chara);

    std::vector<eng::Node*> Character;

  private:
    std::vector<std::string> paths_;
};
