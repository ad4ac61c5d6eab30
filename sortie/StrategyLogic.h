// The sortie's success rate, in 32-bit floating point like everything the battle reads back:
//   base a  = attack * 100 / difficult + weapon level + weapon bonus w + share bonus
//   w       = weakValue * rate / 100 of the first stage weakness equal to the weapon's attribute
//   plus b  = an attribute strategy's value * rate / 100 of the first matching weakness (0 when
//             the stage lacks it), or a flat strategy's value (effectType above 20)
//   percent = a + b, unbounded. Tutorial step 2 fixes percent at 100 and shows a base of 70.
// The stage's real weaknesses count, found or not; the screen shows a and b apart.
#pragma once

#include <array>
#include <string>

class StrategyLogic {
  public:
    // Attribute strategies have an effectType of 20 or less.
    static constexpr int kLastAttribute = 20;

    struct Stage {
        int difficult = 1;
        std::array<int, 5> weak{};       // attribute ids, 0 = no weakness in that slot
        std::array<float, 5> weakRate{}; // percent per slot
    };
    struct Rate {
        float base = 0;    // a: what the rate text shows
        float plus = 0;    // b: the strategy's part, shown apart
        float percent = 0; // a + b: what the sortie uses
    };

    // The strategy's bonus b on a stage.
    static float strategyCalcWeak(int effectType, int value, const Stage& stage);
    // The weapon's attribute bonus w on a stage.
    static float weaponCalcWeak(int weakType, float weakValue, const Stage& stage);

    static Rate successRate(int attack, int weakType, float weakValue, int armLv, const Stage& stage,
                            int effectType, int value, float tweetPower, int tutorial);

    // Rounds toward zero to `digits` decimals (floor above 0, ceiling otherwise).
    static double toRoundDown(double dValue, int iDigits);
    // The base rate as shown: rounded toward zero to one decimal, up to 15 significant digits,
    // no trailing zeros, then "%" ("57.2%", "60%").
    static std::string percentLabel(float base);
    // The strategy's part: "+5%", "-3%", "+2.5%" (up to 7 significant digits).
    static std::string plusLabel(float plus);
    // Whether the strategy's part is shown at all (its truncation is not 0).
    static bool showsPlus(float plus) { return static_cast<int>(plus) != 0; }
};
