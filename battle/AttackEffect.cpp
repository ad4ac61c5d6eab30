/*
 * Steps a picture through three sprites over a given time, then switches its own node off.
 * startAnimation sets the clock that update runs down, and needs awake to have found the image
 * first.
 */
#include "battle/AttackEffect.h"

#include "engine/Widgets.h"

#include <nlohmann/json.hpp>

void AttackEffect::configure(const nlohmann::json& params) {
    if (params.contains("sprites"))
        for (size_t i = 0; i < spriteList.size() && i < params["sprites"].size(); ++i)
            spriteList[i] = params["sprites"][i].get<std::string>();
}

void AttackEffect::awake() {
    effect = node().get<eng::Image>();
    if (!effect) throw std::runtime_error("AttackEffect: " + node().path() + " has no image");
}

void AttackEffect::startAnimation(float t) {
    isAnimation = true;
    timeleft = time = t;
    effect->setSprite(spriteList[0]);
}

void AttackEffect::update(float dt) {
    if (!isAnimation) return;
    timeleft -= dt;
    if (timeleft <= 0) {
        isAnimation = false;
        node().setActive(false);
        return;
    }
    // Sprites change by thirds of the total: with time 0.75, sprite 1 shows once 0.5 s are left
    // and sprite 2 from 0.25 s.
    if (timeleft <= time / 3)
        effect->setSprite(spriteList[2]);
    else if (timeleft <= 2 * time / 3)
        effect->setSprite(spriteList[1]);
    else
        effect->setSprite(spriteList[0]);
}
