// The five deck slots of the deck selection panel ("Canvas/Deck/DeckSelector"). Each slot is a
// button named "Deck1" … "Deck5" showing its strategy's card, with the children "Level" (level
// badge, hidden for level 1) and "Image" (the mark that motivation is short for it); "SelectTip"
// marks the chosen slot. Tapping a slot chooses its strategy through onChoose (set by DeckSelectionPanel).
#pragma once

#include "engine/Component.h"

#include <functional>
#include <vector>

struct StrategyMaster;

class DeckSelector : public eng::Component {
  public:
    void awake() override;

    // A slot button (tab 0 to 4).
    void selectDeck(int tab);
    // White for the chosen slot, grey for the rest; the marker moves to the chosen one, whose
    // strategy is then chosen.
    void refreshDeck();
    // Shows a strategy in slot t (0-based).
    void setStrategyInfo(int t, const StrategyMaster& strategy);
    void setStrategy(int t);

    int selectDeckId = 0;
    std::vector<eng::Node*> deckList;
    eng::Node* selectTip = nullptr;
    // Told the deck slot (1 to 5) whose strategy is chosen.
    std::function<void(int slot)> onChoose;
};
