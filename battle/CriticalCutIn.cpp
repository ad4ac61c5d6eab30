/*
 * Runs the two halves of a critical attack as a small state machine driven by update.
 * startAnimation steps through the cut-in frames and ends in Flash, where update does nothing
 * until the owner calls startAttack. The strike then counts down, hides the node and asks the
 * owner for a shake, whose end is passed on through onStrikeEnd.
 */
#include "battle/CriticalCutIn.h"

#include "battle/BattleCommon.h"
#include "engine/Game.h"
#include "engine/Widgets.h"
#include "shell/EffectPlayer.h"

#include <nlohmann/json.hpp>

void CriticalCutIn::configure(const nlohmann::json& params) {
    cutInPath_ = params.value("cutIn", cutInPath_);
    effectPath_ = params.value("effect", effectPath_);
    if (params.contains("sprites"))
        for (size_t i = 0; i < spriteList.size() && i < params["sprites"].size(); ++i)
            spriteList[i] = params["sprites"][i].get<std::string>();
}

void CriticalCutIn::awake() {
    cutIn = require(cutInPath_).get<eng::Image>();
    effect = require(effectPath_).get<eng::Image>();
    if (!cutIn || !effect)
        throw std::runtime_error("CriticalEffectAnimation: " + node().path() + ": no images");
}

std::string CriticalCutIn::cutInSprite(int character, int index) {
    if (character < 0 || character > 4) character = 0;
    return std::string(filepath[character]) + "_cutin/cutin" + std::to_string(index);
}

void CriticalCutIn::startAnimation(float t, int chara) {
    shell::playEffect(game(), "s_8");
    character = chara;
    isAnimation = true;
    // The cut-in counts timeleft up and the strike counts it down. A start value above zero
    // shortens the first frame: with t = 0.05 it changes after 0.02 s.
    timeleft = time = t;
    state = CutIn;
    cutInIndex = 1;
    showFrame();
    cutIn->node().setActive(true);
    effect->node().setActive(false);
}

void CriticalCutIn::showFrame() {
    cutIn->setSprite(cutInSprite(character, cutInIndex));
}

void CriticalCutIn::update(float dt) {
    if (!isAnimation) return;
    if (state == CutIn)
        updateCutIn(dt);
    else if (state == Effect)
        updateEffect(dt);
}

void CriticalCutIn::updateCutIn(float dt) {
    timeleft += dt;
    // Frames last 0.07 s each, except frame 5, which the branch below holds for 0.28 s.
    if (timeleft >= 0.07f && cutInIndex != 5) {
        timeleft = 0;
        if (cutInIndex < 10) {
            ++cutInIndex;
        } else {
            shell::playEffect(game(), "s_9");
            // The state changes before the hook runs, so a startAttack called from inside the hook
            // is not overwritten.
            state = Flash;
            cutIn->node().setActive(false);
            if (onCutInEnd) onCutInEnd(character);
        }
        showFrame();
    } else if (timeleft >= 0.28f && cutInIndex == 5) {
        timeleft = 0;
        cutInIndex = 6;
        showFrame();
    }
}

void CriticalCutIn::startAttack(float t, bool last) {
    timeleft = time = t;
    isLastEffect = last;
    state = Effect;
    isAnimation = true;
    // The end of a strike deactivates this whole node, so the next strike has to switch it on
    // again.
    node().setActive(true);
    cutIn->node().setActive(false);
    effect->node().setActive(true);
    effect->setSprite(spriteList[0]);
    effect->node().setColor({0.27f, 1, 0.81f, 1});
}

void CriticalCutIn::updateEffect(float dt) {
    timeleft -= dt;
    if (timeleft <= 0) {
        state = Shake;
        node().setActive(false);
        if (isLastEffect)
            bigShake();
        else
            shake();
        return;
    }
    eng::Color plain{1, 1, 1, 1};
    // The first picture takes three fifths of the time and the others one fifth each: with time =
    // 1 they change at 0.4 and 0.2 s left.
    if (timeleft <= time / 5) {
        effect->setSprite(spriteList[2]);
        effect->node().setColor(plain);
    } else if (timeleft <= 2 * time / 5) {
        effect->setSprite(spriteList[1]);
        effect->node().setColor(plain);
    } else {
        effect->setSprite(spriteList[0]);
        effect->node().setColor({0.27f, 1, 0.81f, 1});
    }
}

void CriticalCutIn::shake() {
    shake({20, 10, 0}, 0.4f);
}

void CriticalCutIn::bigShake() {
    shake({70, 30, 0}, 1.0f);
}

void CriticalCutIn::shake(eng::Vec3 punch, float duration) {
    if (!shakeView) return;
    int chara = character;
    // The hook and the id are copied, so the callback does not depend on this component when the
    // shake ends. Character ids 2 to 4 become party indexes 0 to 2.
    shakeView(punch, duration, [ended = onStrikeEnd, chara] {
        if (ended) ended(chara - 2);
    });
}
