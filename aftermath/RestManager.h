// The end of a rest ("RestScene"): motivation recovers (plus 30 when the rest was shared), the
// gauge grows from the old value to the new one, スズネ says something lazy, and a tap returns to
// the world map. The first rest ever lays the tutorial talk 1004 over the screen.
//
// Layout (under the node that carries the component, normally "Canvas"):
//   "Rest/Gauge" (rectangle; children "Frame" and "Volume", both anchored and pivoted at their
//   left edge, "Volume" with an image), "Rest/HPText", "Rest/Comment/SuzuneComment" (texts),
//   "TapArea" (button bound to OnClick).
#pragma once

#include "engine/Component.h"

namespace eng {
class Image;
class Text;
} // namespace eng

class MGHeadder;
class MGTabBar;

class RestManager : public eng::Component {
  public:
    void awake() override;
    void start() override;

    void OnClick();
    void SetRest();
    void SetHP(int pastHp);
    void SetAdvice();
    void Clean() {}

    // The bar picture and label colour of motivation `value` of `ceiling` (integer percent:
    // above 50 green, above 20 yellow, else red).
    static const char* barPicture(int value, int ceiling);
    static std::string label(int value, int ceiling);
    // Motivation after a rest: old + recovery (+30 when shared), at most the ceiling.
    static int recovered(int old, int ceiling, int recovery, bool shared);

    static constexpr int MAXHP = 200;
    MGHeadder* headder = nullptr;
    MGTabBar* tabBar = nullptr;
    eng::Node* Gauge = nullptr;
    eng::Text* HPText = nullptr;
    eng::Text* suzuneComment = nullptr;
    static constexpr const char* gauge_green = "gauge_green";
    static constexpr const char* gauge_yellow = "gauge_yellow";
    static constexpr const char* gauge_red = "gauge_red";
    bool firstTweet = true;

  private:
    void ChangeScene();
    eng::Node* frame_ = nullptr;
    eng::Node* volume_ = nullptr;
    bool clicked_ = false;
};
