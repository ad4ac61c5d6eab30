/*
 * Turns the player's owned strategies into a scrollable grid, five tiles a row. loadStrategy reads
 * them, lower levels are dropped, and one tile per remaining strategy is made from the scene
 * template. Taps go out through onSelect, while deckSlot is asked which strategy stands in each
 * slot, so both belong in place before loading.
 */
#include "sortie/OwnedStrategyGrid.h"

#include "engine/Lookup.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "master/StrategyFamilies.h"
#include "persistence/DataService.h"
#include "shell/SystemBase.h"
#include "sortie/StrategyTile.h"

#include <algorithm>
#include <stdexcept>

void OwnedStrategyGrid::awake() {
    auto* scroll = node().get<eng::ScrollView>();
    scrollViewContents = scroll && scroll->content() ? scroll->content() : &require("Content");
}

void OwnedStrategyGrid::loadStrategy() {
    userStrategyList = DataService::of(game()).read<UserStrategy>();
    initStrategy();
}

std::vector<UserStrategy> OwnedStrategyGrid::highestLevels(std::vector<UserStrategy> owned) {
    std::vector<int> ids;
    for (const UserStrategy& s : owned)
        ids.push_back(s.StrategyId);
    // Walks a copy of the ids because owned shrinks meanwhile. With 201, 202 and 203, 202 removes
    // 201 and 203 removes 202, leaving 203.
    for (int id : ids) {
        if (id % 10 <= 1) continue;
        auto lower = std::find_if(owned.begin(), owned.end(),
                                  [&](const UserStrategy& s) { return s.StrategyId == id - 1; });
        if (lower != owned.end()) owned.erase(lower);
    }
    return owned;
}

float OwnedStrategyGrid::contentHeight(int ownedCount) {
    // Integer division counts full rows: 12 strategies give 2 * 250 + 250 = 750, and 15 give 1000.
    return static_cast<float>(std::max(750, ownedCount / 5 * 250 + 250));
}

void OwnedStrategyGrid::initStrategy() {
    // An empty list leaves built_ false, so a later load can still build the grid.
    if (built_ || userStrategyList.empty()) return;
    built_ = true;
    eng::Vec2 size = scrollViewContents->size();
    scrollViewContents->setSize(size.x, contentHeight(static_cast<int>(userStrategyList.size())));
    userStrategyList = highestLevels(userStrategyList);
    eng::Scene* scene = node().scene();
    for (size_t k = 0; k < userStrategyList.size(); ++k) {
        int id = userStrategyList[k].StrategyId;
        eng::Node* tile = scene->instantiate(strategyTip, *scrollViewContents);
        auto* tip = tile->get<StrategyTile>();
        if (!tip)
            throw std::runtime_error("BuildStrategySelector: template " + strategyTip +
                                     " has no StrategyTip");
        tip->strategyId = id;
        tip->onSelect = onSelect;
        tile->setName("Strategy" + std::to_string(id));
        eng::imageOf(*tile).setSprite("strategy/strategy_" + std::to_string(id / 100));
        eng::setText(tile->find("Label"), strategyFamilyLabel(id / 100));
        if (eng::Node* level = tile->find("Level")) {
            level->setActive(id % 100 != 1);
            if (auto* img = level->get<eng::Image>()) img->setSprite("level" + std::to_string(id % 100));
        }
        eng::Vec2 t = tile->size();
        int col = static_cast<int>(k % 5), row = static_cast<int>(k / 5);
        // Tile 7 is column 2, row 1: at 200 by 200 its centre lies at x 570, y -375. Y is negative
        // because rows run downwards.
        tile->setLocalPosition(t.x / 2 + 50 + 210.0f * col, -row * 255.0f - (t.y / 2 + 20));
        tips.push_back(tip);
    }
    setStrategy();
}

void OwnedStrategyGrid::setStrategy() {
    for (StrategyTile* tip : tips) {
        eng::Node* plate = tip->node().find("Plate");
        if (!plate) continue;
        // Hidden first, so a strategy taken out of the deck loses its old mark.
        plate->setActive(false);
        for (int i = 1; i <= 5; ++i) {
            if (!deckSlot || deckSlot(i) != tip->strategyId) continue;
            plate->setActive(true);
            if (auto* img = plate->get<eng::Image>())
                img->setSprite("deck_strategy_icon_" + std::to_string(i));
        }
    }
}
