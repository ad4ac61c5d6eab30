// Stand-in controller of a screen that is not built yet: shows the scene's title and, when the
// layout names a "next" scene, a button that goes there, so routing can be played end to end.
//   {"type": "PlaceholderScreen", "params": {"title": "ショップ", "next": "WorldScene"}}
// A "next" of "RootScene" from the opening plays the title again; from a story it also passes
// the story's milestone, as the real story player does at its end.
#pragma once

#include "engine/Component.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

class PlaceholderScreen : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void start() override;
    void next();

    std::string title;
    std::string nextScene;
};
