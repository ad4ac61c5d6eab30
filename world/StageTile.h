// The stage tile: a stage's number and name, the stars won on it (three) and its five weak
// attribute slots (0 hidden, 100 the "not found yet" icon, else the attribute's icon). Used by the
// stage list, the talk view, the standby screen and the collection.
//
// In a layout, a node with the component and no children gets the standard tile (960 x 280):
//   {"name": "StageTip", "size": [960, 280], "components": ["StageTip"]}
// A layout that wants its own look gives the children itself: "TitleText" (text), "Stars/Star1"
// .. "Stars/Star3" (images), "Weak/Weak1" .. "Weak/Weak5" (each with a child image "Icon").
// From code: StageTile::create(parent) builds a standard tile under parent.
//
//   tip->setStageTip(10304, "4. 血の池サウナ", {3, 100, 0, 0, 0}, 2);
//
// A tile whose node carries a button is a stage-list entry: tapping it opens the talk of its
// stage through onSelect, which the stage list sets. Without a button the tile only shows.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Image;
class Text;
} // namespace eng

class StageTile : public eng::Component {
  public:
    static constexpr const char* blank_star = "Stage/blank_star";
    static constexpr const char* get_star = "Stage/get_star";
    static constexpr const char* weakIcon = "Weak/weak";

    void awake() override;

    // Stores and shows a stage.
    void setStageTip(int stageId, const std::string& _title, const std::vector<int>& _weakList, int _rank);
    // A list entry was tapped: opens the talk of this stage.
    void onClick();

    // A standard tile (960 x 280) named `name` under `parent`.
    static StageTile* create(eng::Node& parent, const std::string& name = "StageTip");
    // "4. 血の池サウナ" for stage 10304 with that name.
    static std::string titleOf(int stageId, const std::string& stageTitle);

    int id = 0;
    std::string title;
    std::vector<int> weakList;
    int rank = 0;
    // Told when the tile is tapped (the stage list opens the talk of its stage).
    std::function<void(StageTile& tip)> onSelect;

    eng::Text* titleText = nullptr;
    std::vector<eng::Image*> starList;
    std::vector<eng::Node*> weakObjList;

  private:
    void bind();
    bool bound_ = false;
};
