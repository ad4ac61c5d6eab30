/*
 * Turns the tapped tab, 0 to 4, into the highlighted slot and passes it on through onChoose as
 * slot 1 to 5. selectDeckId holds the tab, so a caller can set it and then call refreshDeck.
 */
#include "sortie/DeckBuildingSlots.h"

#include "sortie/DeckSlots.h"

#include <stdexcept>

void DeckBuildingSlots::awake() {
    deckList = sortie::bindDeckSlots(*this, [this](int tab) { selectDeck(tab); });
    selectTip = &require("SelectTip");
}

void DeckBuildingSlots::selectDeck(int tab) {
    selectDeckId = tab;
    refreshDeck();
}

void DeckBuildingSlots::refreshDeck() {
    // The callback reads selectDeckId when it runs, not when it is made.
    sortie::highlightDeckSlot(deckList, *selectTip, selectDeckId, [this] { setStrategy(selectDeckId); });
}

void DeckBuildingSlots::setStrategy(int t) {
    if (onChoose) onChoose(t + 1);
}

void DeckBuildingSlots::setStrategyInfo(int t, const StrategyMaster& strategy) {
    sortie::showStrategyInSlot(deckList, t, strategy);
}
