/*
 * Shows a stage as a tile with title, weak attribute icons and stars. bind prepares the tile once,
 * building the standard children if the node has none and then collecting the widgets by name;
 * awake and setStageTip both go through it, so a tile can be filled before its awake. setStageTip
 * keeps the values in the tile as well as showing them, because a tap passes the whole tile to
 * onSelect, where the listener reads them.
 */
#include "world/StageTile.h"

#include "engine/Game.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"

#include <nlohmann/json.hpp>

namespace {

// Both counts must agree with the numbered nodes in the layout below and in custom layouts: bind
// requires Star1 to Star3 and Weak1 to Weak5.
constexpr int kStars = 3;
constexpr int kWeakSlots = 5;

// The standard tile: a cream panel, the number and name on top, the weak attribute row on the left
// and the three stars on the right, side by side inside the frame's trim (20 px in) even with all
// five weak slots shown.
const char* kTileChildren = R"json([
  {"name": "Frame", "size": [960, 280], "image": {"sprite": "UI/panel_blue", "slice": [40, 40, 40, 40]}},
  {"name": "TitleBand", "pos": [0, 70], "size": [900, 96],
   "image": {"sprite": "UI/panel_pink", "slice": [40, 40, 40, 40]}},
  {"name": "TitleText", "pos": [14, 72], "size": [820, 80],
   "text": {"text": "", "size": 50, "color": "#2A1A24", "align": "left", "wrap": false, "bold": true}},
  {"name": "WeakLabel", "pos": [-363, -62], "size": [170, 50],
   "text": {"text": "じゃくてん", "size": 32, "color": "#6A4A5A", "align": "center", "wrap": false}},
  {"name": "Weak", "pos": [-50, -62], "size": [430, 100], "children": [
    {"name": "Weak1", "pos": [-172, 0], "size": [86, 86], "children": [{"name": "Icon", "size": [82, 82], "image": {}}]},
    {"name": "Weak2", "pos": [-86, 0], "size": [86, 86], "children": [{"name": "Icon", "size": [82, 82], "image": {}}]},
    {"name": "Weak3", "pos": [0, 0], "size": [86, 86], "children": [{"name": "Icon", "size": [82, 82], "image": {}}]},
    {"name": "Weak4", "pos": [86, 0], "size": [86, 86], "children": [{"name": "Icon", "size": [82, 82], "image": {}}]},
    {"name": "Weak5", "pos": [172, 0], "size": [86, 86], "children": [{"name": "Icon", "size": [82, 82], "image": {}}]}
  ]},
  {"name": "Stars", "pos": [310, -62], "size": [250, 100], "children": [
    {"name": "Star1", "pos": [-84, 0], "size": [82, 82], "image": {"sprite": "Stage/blank_star"}},
    {"name": "Star2", "pos": [0, 0], "size": [82, 82], "image": {"sprite": "Stage/blank_star"}},
    {"name": "Star3", "pos": [84, 0], "size": [82, 82], "image": {"sprite": "Stage/blank_star"}}
  ]}
])json";

} // namespace

void StageTile::awake() {
    bind();
}

// The bound_ flag keeps a second call from adding the button listener again, which would run
// onClick twice for one tap.
void StageTile::bind() {
    if (bound_) return;
    bound_ = true;
    // A single child is enough to count as a custom layout. Nothing is added to it, and a part
    // missing from it is reported by the checks below.
    if (node().childCount() == 0) {
        // No parts given by the layout: build the standard tile.
        eng::LayoutBuilder builder(game(), "StageTip (standard tile)");
        for (auto& child : nlohmann::json::parse(kTileChildren))
            builder.build(child, node(), node().scene(), nullptr);
    }
    titleText = require("TitleText").get<eng::Text>();
    if (!titleText) throw std::runtime_error("StageTip: " + node().path() + "/TitleText has no text");
    starList.clear();
    for (int i = 1; i <= kStars; ++i) {
        auto* img = require("Stars/Star" + std::to_string(i)).get<eng::Image>();
        if (!img)
            throw std::runtime_error("StageTip: " + node().path() + "/Stars/Star" + std::to_string(i) +
                                     " has no image");
        starList.push_back(img);
    }
    weakObjList.clear();
    for (int i = 1; i <= kWeakSlots; ++i) {
        eng::Node& slot = require("Weak/Weak" + std::to_string(i));
        // setStageTip uses the icon's image without a check, so its presence is established here
        // for every slot.
        if (!slot.find("Icon") || !slot.find("Icon")->get<eng::Image>())
            throw std::runtime_error("StageTip: " + slot.path() + " needs a child image \"Icon\"");
        weakObjList.push_back(&slot);
    }
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

// Can be called repeatedly on one tile: slots and stars are reset before the new values are
// applied.
void StageTile::setStageTip(int stageId, const std::string& _title, const std::vector<int>& _weakList,
                            int _rank) {
    bind();
    id = stageId;
    title = _title;
    weakList = _weakList;
    rank = _rank;
    titleText->setText(title);

    for (eng::Node* slot : weakObjList)
        slot->setActive(false);
    // Entry k belongs to slot k and a 0 leaves a gap. {3, 0, 100} shows Weak/weak3 in the first
    // slot, nothing in the second and Weak/weak100 in the third. Entries beyond the fifth are
    // ignored, and a short list leaves the remaining slots hidden.
    for (size_t k = 0; k < weakObjList.size() && k < weakList.size(); ++k) {
        if (weakList[k] == 0) continue;
        weakObjList[k]->setActive(true);
        weakObjList[k]->find("Icon")->get<eng::Image>()->setSprite(weakIcon + std::to_string(weakList[k]));
    }

    for (eng::Image* star : starList)
        star->setSprite(blank_star);
    // Rank 2 lights the first two stars. A rank above 3 lights three, and 0 or less lights none.
    for (int i = 0; i < rank && i < static_cast<int>(starList.size()); ++i)
        starList[static_cast<size_t>(i)]->setSprite(get_star);
}

// Without onSelect a tap does nothing, so a tile with a button may also be used for display alone.
void StageTile::onClick() {
    if (onSelect) onSelect(*this);
}

// The description gives no children, so bind fills the node with the standard parts.
StageTile* StageTile::create(eng::Node& parent, const std::string& name) {
    eng::LayoutBuilder builder(*parent.game(), "StageTip (standard tile)");
    nlohmann::json desc = {{"name", name}, {"size", {960, 280}}, {"components", {"StageTip"}}};
    eng::Node* tile = builder.build(desc, parent, parent.scene(), nullptr);
    return tile->get<StageTile>();
}

// The number is the last two digits of the id, without a leading zero: 10304 gives 4 and 10312
// gives 12.
std::string StageTile::titleOf(int stageId, const std::string& stageTitle) {
    return std::to_string(stageId % 100) + ". " + stageTitle;
}
