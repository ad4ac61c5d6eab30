/*
 * Keeps the chosen tab for the standby panel's deck and reports it through onChoose as tab + 1. It
 * also marks strategies the player lacks the motivation for.
 */
#include "sortie/DeckSelector.h"

#include "master/StrategyMaster.h"
#include "persistence/StoredValues.h"
#include "sortie/DeckSlots.h"

#include <stdexcept>

void DeckSelector::awake() {
    deckList = sortie::bindDeckSlots(*this, [this](int tab) { selectDeck(tab); });
    selectTip = &require("SelectTip");
}

void DeckSelector::selectDeck(int tab) {
    selectDeckId = tab;
    refreshDeck();
}

void DeckSelector::refreshDeck() {
    sortie::highlightDeckSlot(deckList, *selectTip, selectDeckId, [this] { setStrategy(selectDeckId); });
}

void DeckSelector::setStrategyInfo(int t, const StrategyMaster& strategy) {
    eng::Node* slot = sortie::showStrategyInSlot(deckList, t, strategy);
    if (!slot) return;
    // The mark depends on stored motivation plus the negative cost: 20 with -30 gives -10 and
    // shows it, 20 with -20 gives 0 and hides it.
    if (eng::Node* shortMark = slot->find("Image"))
        shortMark->setActive(StoredValues::of(game()).readEnc(prefkey::User_HP) + strategy.cost < 0);
}

void DeckSelector::setStrategy(int t) {
    if (onChoose) onChoose(t + 1);
}
