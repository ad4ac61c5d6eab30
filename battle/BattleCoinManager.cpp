/*
 * Spreads the making and collecting of coins over about a second by giving each coin its own
 * random delay. RemoveCoin adds up the value at once and reports it through onBanked before the
 * coins have flown, so the total does not wait for the animation.
 */
#include "battle/BattleCoinManager.h"

#include "battle/BattleCoin.h"
#include "battle/BattleCommon.h"
#include "engine/Game.h"
#include "engine/Lookup.h"

#include <nlohmann/json.hpp>

void BattleCoinManager::configure(const nlohmann::json& params) {
    coinTemplate = params.value("template", coinTemplate);
    userCoinPath_ = params.value("userCoin", userCoinPath_);
}

void BattleCoinManager::awake() {
    userCoin = &eng::requireInScene(node(), userCoinPath_);
}

void BattleCoinManager::SplashCoin(bool) {
    eng::Random& r = game().random();
    int n = r.range(20, 30);
    appearCoins = n;
    for (int i = 0; i < n; ++i)
        DelayCreate(r.range(0.01f, 1.0f));
}

void BattleCoinManager::DelayCreate(float delay) {
    after(delay, [this] {
        eng::Scene* scene = node().scene();
        if (!scene) return;
        eng::Node* coin = scene->instantiate(coinTemplate, node());
        if (auto* c = coin->get<BattleCoin>()) c->userCoin = userCoin;
        coin->setLocalPosition(kAppearX, kAppearY, 0);
    });
}

void BattleCoinManager::RemoveCoin() {
    money = 0;
    eng::Random& r = game().random();
    for (auto& child : node().children()) {
        if (child->destroyed()) continue;
        auto* coin = child->get<BattleCoin>();
        if (!coin) continue;
        // Colours count from 0, so coins of colour 0, 0 and 2 bank 1 + 1 + 3 = 5.
        money += coin->color + 1;
        DelayRemove(r.range(0.01f, 1.0f), *coin);
    }
    if (onBanked) onBanked(money);
}

void BattleCoinManager::DelayRemove(float delay, BattleCoin& coin) {
    // The coin may be destroyed during the delay, for instance by RefreshCoin, so the callback
    // tests this token before it touches the raw pointer.
    std::weak_ptr<int> alive = coin.lifetime();
    BattleCoin* c = &coin;
    after(delay, [alive, c] {
        if (!alive.expired()) c->OnClick();
    });
}

void BattleCoinManager::RefreshCoin() {
    for (auto& child : node().children())
        child->destroy();
}
