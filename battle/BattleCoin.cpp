/*
 * Bounces a new coin to a random spot with its picture spinning, then flies it to userCoin once
 * onClick is called by its button or by other code. Without a userCoin, a click stops the spin and
 * plays the sound, but the coin stays on the field.
 */
#include "battle/BattleCoin.h"

#include "battle/BattleCommon.h"
#include "engine/Game.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "shell/EffectPlayer.h"

#include <nlohmann/json.hpp>

void BattleCoin::configure(const nlohmann::json& params) {
    color = params.value("color", color);
}

void BattleCoin::awake() {
    // The button is optional; a coin without one can still be sent off by calling onClick.
    if (auto* b = node().get<eng::Button>()) b->addListener([this] { onClick(); });
}

void BattleCoin::start() {
    eng::Random& r = game().random();
    eng::Vec3 to{r.range(-2.5f, 2.5f), r.range(-0.9f, 2.5f), 0};
    float power = r.range(0.0f, 2.0f);
    int jumps = r.range(1, 3);
    float duration = r.range(1.0f, 2.0f);
    eng::tween::jumpTo(node(), to, power, jumps, duration);
    // Idle: the coin spins on the spot.
    if (eng::Node* img = find("Image"))
        eng::tween::scaleTo(*img, {0.2f, 1, 1}, 0.35f)
            ->setEase(eng::Ease::InOutSine)
            .setLoops(-1, eng::LoopType::Yoyo);
}

void BattleCoin::stopIdle() {
    if (eng::Node* img = find("Image")) {
        eng::tween::kill(*img);
        img->setLocalScale(1, 1, 1);
    }
}

void BattleCoin::onClick() {
    if (!isRemoved) after(0.2f, [this] { playSound(); });
    stopIdle();
    if (!userCoin) return;
    // Ends the arrival bounce, which would otherwise go on moving the same node towards its own
    // target.
    eng::tween::kill(node());
    auto t = eng::tween::jumpTo(node(), userCoin->position(), 1.0f, 1, 1.7f);
    t->onComplete([this] {
        isRemoved = true;
        node().setActive(false);
    });
}

void BattleCoin::playSound() {
    shell::playEffect(game(), "s_14");
}
