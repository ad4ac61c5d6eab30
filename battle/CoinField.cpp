/*
 * Creates and collects coins with random delays of up to a second, so they come and go one by one.
 * splashCoin schedules the creations; removeCoin adds up the coins now on the field and reports
 * the sum at once, while the coins themselves are clicked later; refreshCoin destroys the
 * children.
 */
#include "battle/CoinField.h"

#include "battle/BattleCoin.h"
#include "battle/BattleCommon.h"
#include "engine/Game.h"
#include "engine/Lookup.h"

#include <nlohmann/json.hpp>

void CoinField::configure(const nlohmann::json& params) {
    coinTemplate = params.value("template", coinTemplate);
    userCoinPath_ = params.value("userCoin", userCoinPath_);
}

void CoinField::awake() {
    userCoin = &eng::requireInScene(node(), userCoinPath_);
}

void CoinField::splashCoin(bool) {
    eng::Random& r = game().random();
    int n = r.range(20, 30);
    appearCoins = n;
    for (int i = 0; i < n; ++i)
        delayCreate(r.range(0.01f, 1.0f));
}

void CoinField::delayCreate(float delay) {
    after(delay, [this] {
        eng::Scene* scene = node().scene();
        if (!scene) return;
        eng::Node* coin = scene->instantiate(coinTemplate, node());
        if (auto* c = coin->get<BattleCoin>()) c->userCoin = userCoin;
        coin->setLocalPosition(kAppearX, kAppearY, 0);
    });
}

void CoinField::removeCoin() {
    money = 0;
    eng::Random& r = game().random();
    for (auto& child : node().children()) {
        if (child->destroyed()) continue;
        auto* coin = child->get<BattleCoin>();
        if (!coin) continue;
        // A coin is worth its color plus one: colors 0, 0 and 2 bank 1 + 1 + 3 = 5.
        money += coin->color + 1;
        delayRemove(r.range(0.01f, 1.0f), *coin);
    }
    if (onBanked) onBanked(money);
}

void CoinField::delayRemove(float delay, BattleCoin& coin) {
    // The coin may be destroyed during the delay, so the callback checks its lifetime before using
    // the raw pointer.
    std::weak_ptr<int> alive = coin.lifetime();
    BattleCoin* c = &coin;
    after(delay, [alive, c] {
        if (!alive.expired()) c->onClick();
    });
}

void CoinField::refreshCoin() {
    for (auto& child : node().children())
        child->destroy();
}
