// The end of a rest ("RestScene"): motivation recovers (plus 30 when the rest was shared), the
// gauge grows from the old value to the new one, スズネ says something lazy, and a tap returns to
// the world map. The first rest ever lays the tutorial talk 1004 over the screen.
//
// Layout (under the node that carries the component, normally "Canvas"):
//   "Rest/Gauge" (rectangle; children "Frame" and "Volume", both anchored and pivoted at their
//   left edge, "Volume" with an image), "Rest/HPText", "Rest/Comment/SuzuneComment" (texts),
//   "TapArea" (button bound to onClick).
#pragma once

#include "engine/Component.h"

namespace eng {
class Image;
class Text;
} // namespace eng

class HeaderBar;
class TabBar;

class RestScreen : public eng::Component {
  public:
    void awake() override;
    void start() override;

    void onClick();
    void setRest();
    void setHP(int pastHp);
    void setAdvice();
    void clean() {}

    // The bar picture and label colour of motivation `value` of `ceiling` (integer percent:
    // above 50 green, above 20 yellow, else red).
    static const char* barPicture(int value, int ceiling);
    static std::string label(int value, int ceiling);
    // Motivation after a rest: old + recovery (+30 when shared), at most the ceiling.
    static int recovered(int old, int ceiling, int recovery, bool shared);

    static constexpr int kMaxHp = 200;
    HeaderBar* headerBar = nullptr;
    TabBar* tabBar = nullptr;
    eng::Node* gaugeBar = nullptr;
    eng::Text* hpLabel = nullptr;
    eng::Text* suzuneComment = nullptr;
    static constexpr const char* kGaugeGreen = "gauge_green";
    static constexpr const char* kGaugeYellow = "gauge_yellow";
    static constexpr const char* kGaugeRed = "gauge_red";
    bool firstTweet = true;

  private:
    void changeScene();
    eng::Node* frame_ = nullptr;
    eng::Node* volume_ = nullptr;
    bool clicked_ = false;
};
