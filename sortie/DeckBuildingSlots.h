// The five slots of the deck-building scene ("DeckSelector" under DeckBuildingScreen): buttons
// "Deck1" … "Deck5" showing their strategy's card with a child "Level" (level badge, hidden for
// level 1), and "SelectTip", the marker of the chosen slot.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <vector>

struct StrategyMaster;

class DeckBuildingSlots : public eng::Component {
  public:
    void awake() override;

    // A slot button (tab 0 to 4).
    void selectDeck(int tab);
    void refreshDeck();
    void setStrategy(int t);
    void setStrategyInfo(int t, const StrategyMaster& strategy);

    int selectDeckId = 0;
    std::vector<eng::Node*> deckList;
    eng::Node* selectTip = nullptr;
    // Told the deck slot (1 to 5) whose strategy is chosen.
    std::function<void(int slot)> onChoose;
};
