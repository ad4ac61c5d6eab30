// The coins of the battle field, all children of this node. A victory scatters a shower; the
// next walking phase collects and banks every coin of it (tapped or not) exactly once through
// onBanked; the next fight clears the field.
//   {"name": "CoinManager", "components": [{"type": "BattleCoinManager",
//     "params": {"template": "Coin", "userCoin": "Canvas/Headder/Coin/Icon"}}]}
#pragma once

#include "engine/Component.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

class BattleCoin;

class CoinField : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void awake() override;

    void splashCoin(bool isFever);
    void removeCoin();
    void refreshCoin();
    void delayCreate(float delay);
    void delayRemove(float delay, BattleCoin& coin);

    // Told the worth of the coins a walking phase banks.
    std::function<void(int money)> onBanked;
    std::string coinTemplate = "Coin";
    eng::Node* userCoin = nullptr;
    int appearCoins = 0;
    int money = 0;

    // Where a new coin appears (local pixels): at the enemy.
    static constexpr float kAppearX = 396, kAppearY = 100;

  private:
    std::string userCoinPath_ = "Canvas/Headder/Coin/Icon";
};
