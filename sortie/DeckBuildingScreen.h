// The deck-building scene ("BuildDeckScene", the deck tab): the five slots on top with the details
// of the chosen slot's strategy, and below them a grid of every strategy family the player owns at
// its highest level, each marked with the slot it stands in. Tapping a strategy of the grid puts it
// into the chosen slot; if it already stands in another slot the two slots exchange, so a strategy
// is never in two slots. Only here do the deck records change.
//
// Layout, under the node carrying "BuildDeckManager":
//   DeckSelector        the five slots (DeckBuildingSlots)
//   DeckInfo/Title, DeckInfo/Description, DeckInfo/Cost
//   StrategyList        the grid (OwnedStrategyGrid), a scroll view
// and the scene template "StrategyTip" for the grid's tiles.
#pragma once

#include "engine/Component.h"
#include "master/StrategyMaster.h"

#include <array>

class DeckBuildingSlots;
class OwnedStrategyGrid;

class DeckBuildingScreen : public eng::Component {
  public:
    void awake() override;
    void start() override;

    // Reloads every slot from the deck records.
    void setDeck();
    // Shows the strategy of deck slot d (1 to 5) and makes it the chosen slot.
    void setStrategy(int d);
    // Puts strategy s into the chosen slot (exchanging with the slot that holds it).
    void pickStrategy(int s);

    std::array<int, 6> strategyDeck{};
    int selectDeckId = 1;
    StrategyMaster selectStrategy;
    int firstSelect = 0;

    DeckBuildingSlots* deckSelector = nullptr;
    eng::Node* deckInfo = nullptr;
    OwnedStrategyGrid* strategySelector = nullptr;
};
