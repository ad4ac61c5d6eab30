#include "sortie/DeckSelector.h"

#include "master/StrategyMaster.h"
#include "persistence/ZDatabase.h"
#include "sortie/DeckSlots.h"

#include <stdexcept>

void DeckSelector::awake() {
    DeckList = sortie::bindDeckSlots(*this, [this](int tab) { SelectDeck(tab); });
    selectTip = &require("SelectTip");
}

void DeckSelector::SelectDeck(int tab) {
    selectDeckId = tab;
    RefreshDeck();
}

void DeckSelector::RefreshDeck() {
    sortie::highlightDeckSlot(DeckList, *selectTip, selectDeckId, [this] { SetStrategy(selectDeckId); });
}

void DeckSelector::SetStrategyInfo(int t, const StrategyMaster& strategy) {
    eng::Node* slot = sortie::showStrategyInSlot(DeckList, t, strategy);
    if (!slot) return;
    if (eng::Node* shortMark = slot->find("Image"))
        shortMark->setActive(ZDatabase::ReadEnc(prefkey::User_HP) + strategy.cost < 0);
}

void DeckSelector::SetStrategy(int t) {
    if (onChoose) onChoose(t + 1);
}
