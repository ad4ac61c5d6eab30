/*
 * Keeps the chosen slot as a zero-based tab in selectDeckId and reports it through onChoose
 * counted from 1, so tab 0 arrives as slot 1. Drawing is left to the shared deck slot helpers.
 */
#include "sortie/BuildDeckSelector.h"

#include "sortie/DeckSlots.h"

#include <stdexcept>

void BuildDeckSelector::awake() {
    DeckList = sortie::bindDeckSlots(*this, [this](int tab) { SelectDeck(tab); });
    selectTip = &require("SelectTip");
}

void BuildDeckSelector::SelectDeck(int tab) {
    selectDeckId = tab;
    RefreshDeck();
}

void BuildDeckSelector::RefreshDeck() {
    sortie::highlightDeckSlot(DeckList, *selectTip, selectDeckId, [this] { SetStrategy(selectDeckId); });
}

void BuildDeckSelector::SetStrategy(int t) {
    // Without a listener the choice still stands in selectDeckId but is reported to nobody.
    if (onChoose) onChoose(t + 1);
}

void BuildDeckSelector::SetStrategyInfo(int t, const StrategyMaster& strategy) {
    sortie::showStrategyInSlot(DeckList, t, strategy);
}
