/*
 * Moves this node onto the tapped member and lets its child petals rise from there in a fan. Each
 * petal returns to the origin and hides when its tween completes, ready for the next shower.
 */
#include "battle/FlowerShower.h"

#include "battle/BattleCommon.h"
#include "engine/Lookup.h"
#include "engine/Tween.h"

#include <nlohmann/json.hpp>

void FlowerShower::configure(const nlohmann::json& params) {
    if (params.contains("characters")) paths_ = params["characters"].get<std::vector<std::string>>();
}

void FlowerShower::awake() {
    Character.clear();
    for (auto& p : paths_)
        Character.push_back(&eng::requireInScene(node(), p));
}

void FlowerShower::showFlowers(int chara) {
    if (chara < 0 || chara >= static_cast<int>(Character.size())) return;
    eng::Vec3 at = Character[static_cast<size_t>(chara)]->localPosition();
    node().setLocalPosition(at.x, at.y, 0);
    int i = 0;
    for (auto& petalPtr : node().children()) {
        eng::Node* petal = petalPtr.get();
        // A petal may still be rising from an earlier tap; two tweens must not move it at once.
        eng::tween::kill(*petal);
        petal->setActive(true);
        float fi = static_cast<float>(i);
        // The position in the child list sets the target: petal 2 goes to (85, 140) for member 0
        // and to (0, 140) for the others.
        eng::Vec3 to =
            chara == 0 ? eng::Vec3{165 - 40 * fi, 40 + 50 * fi, 0} : eng::Vec3{90 - 45 * fi, 40 + 50 * fi, 0};
        float duration = chara == 0 ? 1.1f : 0.9f;
        auto t = eng::tween::localMoveTo(*petal, to, duration);
        t->setEase(eng::Ease::Linear);
        t->onComplete([petal] {
            petal->setLocalPosition(0, 0, 0);
            petal->setActive(false);
        });
        ++i;
    }
}
