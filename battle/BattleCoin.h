// One coin of a victory's shower: it bounces onto the field when it comes alive and flies to
// the header's coin icon when tapped or collected. Worth `color` + 1.
//   template "Coin": {"name": "Coin", "button": {}, "components": [{"type": "BattleCoin",
//     "params": {"color": 0}}], "children": [{"name": "Image", "image": {...}}]}
// The picture spins (its child "Image") until the coin flies.
#pragma once

#include "engine/Component.h"

#include <nlohmann/json_fwd.hpp>

class CoinField;

class BattleCoin : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void awake() override;
    void start() override;

    // Sends the coin to the header (a tap, or the collection).
    void onClick();
    // The pick-up sound, 0.2 s after the flight starts.
    void playSound();

    eng::Node* userCoin = nullptr;
    CoinField* battleCoinManager = nullptr;
    int color = 0;
    bool isRemoved = false;

  private:
    void stopIdle();
};
