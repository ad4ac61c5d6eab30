// The grid of owned strategies of the deck-building scene ("StrategyList", a scroll view under
// DeckBuildingScreen). It keeps the highest level of each family, five tiles a row, and marks each
// tile with the slot number it stands in ("deck_strategy_icon_" + slot on the tile's "Plate").
#pragma once

#include "engine/Component.h"
#include "persistence/UserStrategy.h"

#include <functional>
#include <string>
#include <vector>

class StrategyTile;

class OwnedStrategyGrid : public eng::Component {
  public:
    void awake() override;

    // Reads every owned strategy and builds the grid.
    void loadStrategy();
    void initStrategy();
    // Renews the slot marks of every tile.
    void setStrategy();

    // The owned strategies after dropping each level that a higher level of its family replaces
    // (201 goes when 202 is owned), in their order.
    static std::vector<UserStrategy> highestLevels(std::vector<UserStrategy> owned);
    // Height of the grid's content for a number of owned strategies: rows of five, at least 750.
    static float contentHeight(int ownedCount);

    std::vector<UserStrategy> userStrategyList;
    eng::Node* scrollViewContents = nullptr;
    std::string strategyTip = "StrategyTip"; // the scene template of a tile
    // Set by DeckBuildingScreen: a tile was tapped (its strategy); the strategy in deck slot 1 to 5.
    std::function<void(int strategyId)> onSelect;
    std::function<int(int slot)> deckSlot;
    std::vector<StrategyTile*> tips;

  private:
    bool built_ = false;
};
