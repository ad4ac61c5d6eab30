// Trailing dots that come and go after a text ("タップですすむ..."): the dots cycle through
// none, one, two and three, each held for 100 frames at 60 frames a second, starting with three.
// The base text is the node's text in the layout, or the "text" parameter:
//   {"name": "Hint", "text": {"text": "タップですすむ"}, "components": ["LeaderText"]}
#pragma once

#include "engine/Component.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {
class Text;
}

class TrailingDots : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void start() override;
    void update(float dt) override;
    // Starts the dot animation from three dots.
    void lead();

    std::string text;
    float timer = 0;
    int leader = 3;

  private:
    void show();
    eng::Text* label_ = nullptr;
};
