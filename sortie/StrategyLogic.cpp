/*
 * Computes the success rate from plain values and formats its two parts as text, without keeping
 * state. successRate gets the weapon's share from weaponCalcWeak and the strategy's from
 * strategyCalcWeak, which both look up the stage's weakness slots in the same way.
 */
#include "sortie/StrategyLogic.h"

#include <cmath>
#include <fmt/format.h>

namespace {

int firstSlotOf(int type, const StrategyLogic::Stage& stage) {
    // The first match wins, so a later slot with the same attribute has no effect.
    for (int i = 0; i < 5; ++i)
        if (stage.weak[i] == type) return i;
    return -1;
}

} // namespace

float StrategyLogic::strategyCalcWeak(int effectType, int value, const Stage& stage) {
    if (effectType > kLastAttribute) return static_cast<float>(value);
    int i = firstSlotOf(effectType, stage);
    return i < 0 ? 0.0f : static_cast<float>(value) * (stage.weakRate[i] / 100.0f);
}

float StrategyLogic::weaponCalcWeak(int weakType, float weakValue, const Stage& stage) {
    int i = firstSlotOf(weakType, stage);
    return i < 0 ? 0.0f : weakValue * (stage.weakRate[i] / 100.0f);
}

StrategyLogic::Rate StrategyLogic::successRate(int attack, int weakType, float weakValue, int armLv,
                                               const Stage& stage, int effectType, int value,
                                               float tweetPower, int tutorial) {
    Rate r;
    float w = weaponCalcWeak(weakType, weakValue, stage);
    r.plus = strategyCalcWeak(effectType, value, stage);
    // The cast comes before the division, so fractions survive: attack 150 against difficult 400
    // gives 37.5. difficult must not be 0.
    float attackPart = static_cast<float>(attack) * 100.0f / static_cast<float>(stage.difficult);
    r.base = attackPart + static_cast<float>(armLv) + w + tweetPower;
    r.percent = r.base + r.plus;
    // plus keeps its computed value here, so percent is not base + plus in this step.
    if (tutorial == 2) {
        r.percent = 100.0f;
        r.base = 70.0f;
    }
    return r;
}

double StrategyLogic::toRoundDown(double dValue, int iDigits) {
    // With one digit, 57.28 becomes 572.8, then 572, then 57.2; -3.25 becomes -32.5, then -32,
    // then -3.2.
    double scale = std::pow(10.0, iDigits);
    return dValue > 0 ? std::floor(dValue * scale) / scale : std::ceil(dValue * scale) / scale;
}

std::string StrategyLogic::percentLabel(float base) {
    return fmt::format("{:.15g}%", toRoundDown(static_cast<double>(base), 1));
}

std::string StrategyLogic::plusLabel(float plus) {
    // A negative number brings its own minus sign, and 0 is shown without a sign.
    return fmt::format("{}{:.7g}%", plus > 0 ? "+" : "", plus);
}
