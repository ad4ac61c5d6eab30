// The header bar at the top of the main screens: coins ("×{n}"), stars, the population of クズ
// and the motivation gauge (green above 50 %, yellow above 20 %, red otherwise). Coins, stars
// and the motivation ceiling change only through its add operations.
//
// A scene includes the shared tree under its "Canvas":
//   {"prefab": "Headder"}
// which gives "Canvas/Headder/Coin/CoinText", ".../RedCoin/RedCoinText" (population),
// ".../Star/StarText", ".../HP/Gauge" (children "Frame", "Volume", "HPText").
//
//   auto* h = HeaderBar::of(node());
//   h->addCoin(30);       // pay with a negative amount
//   h->addStar(2);
//   h->addMaxHP(10);      // raises the ceiling and fills motivation to it
//   h->showValues();     // after writing User_HP yourself
// Screens that must use the header in their own start() before the header has started call
// h->bindParts() first (it is safe to call more than once).
#pragma once

#include "engine/Component.h"

#include <string>

namespace eng {
class Image;
class Text;
} // namespace eng

class HeaderBar : public eng::Component {
  public:
    static constexpr int kMaxHp = 200;
    static constexpr const char* kGaugeGreen = "gauge_green";
    static constexpr const char* kGaugeYellow = "gauge_yellow";
    static constexpr const char* kGaugeRed = "gauge_red";

    void start() override;
    // Finds the texts and the gauge under the scene's "Canvas", then showValues().
    void bindParts();
    void showValues();
    void addCoin(int amount);
    void addMaxHP(int amount);
    void addStar(int amount);

    // The colour band of motivation `hp` of `maxHp`: 2 green (> 50 %), 1 yellow (> 20 %), 0 red.
    static int gaugeLevel(int hp, int maxHp);
    // "<color=#65C987>60</color>/100" and its yellow and red forms.
    static std::string hpText(int hp, int maxHp);
    // Population of the areas passed before `currentStage`, in 万人.
    static int peopleOf(eng::Game& game, int currentStage);

    eng::Text* coinLabel = nullptr;
    eng::Text* starLabel = nullptr;
    eng::Text* peopleLabel = nullptr;
    eng::Text* hpLabel = nullptr;
    eng::Node* gaugeBar = nullptr;

    // The header of the scene that holds `anyNode` ("Canvas/Headder"); nothing if none.
    static HeaderBar* of(const eng::Node& anyNode);

  private:
    bool found_ = false;
    float frameX_ = 0;
};
