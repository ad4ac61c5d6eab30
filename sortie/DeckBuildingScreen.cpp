/*
 * Runs the deck-building scene by keeping strategyDeck, a working copy of the deck records, in
 * step with the slot row and the strategy grid. A chosen slot sets selectDeckId, and a strategy
 * picked afterwards goes into that slot. The records are written first and then reloaded, so what
 * the screen shows comes from the stored data. awake wires the callbacks that start and later taps
 * depend on.
 */
#include "sortie/DeckBuildingScreen.h"

#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/MusicPlayer.h"
#include "shell/SceneRouter.h"
#include "shell/SystemBase.h"
#include "sortie/DeckBuildingSlots.h"
#include "sortie/DeckSelectionPanel.h"
#include "sortie/OwnedStrategyGrid.h"

#include <stdexcept>
#include <vector>

void DeckBuildingScreen::awake() {
    deckSelector = require("DeckSelector").get<DeckBuildingSlots>();
    strategySelector = require("StrategyList").get<OwnedStrategyGrid>();
    if (!deckSelector || !strategySelector)
        throw std::runtime_error("BuildDeckManager: DeckSelector and StrategyList need their components");
    deckSelector->onChoose = [this](int slot) { setStrategy(slot); };
    strategySelector->onSelect = [this](int strategyId) { pickStrategy(strategyId); };
    // The index goes straight into the six-element array without a check, so callers have to stay
    // within 0 to 5; the deck slots use 1 to 5.
    strategySelector->deckSlot = [this](int slot) { return strategyDeck[static_cast<size_t>(slot)]; };
    deckInfo = &require("DeckInfo");
}

void DeckBuildingScreen::start() {
    // Filled before the slots are refreshed, since setStrategy looks up the chosen slot's strategy
    // in strategyDeck.
    setDeck();
    deckSelector->selectDeckId = 0;
    deckSelector->refreshDeck();
    strategySelector->loadStrategy();
    // During a rest the rest's music keeps playing.
    std::string now = shell::currentMusic(game());
    if (now.find("battle") == std::string::npos && now.find("boss") == std::string::npos &&
        now.find("b_12") == std::string::npos)
        shell::playMusic(game(), "b_2");
    if (StoredValues::of(game()).readEnc(prefkey::Deck_Tutorial) == 0) {
        // Written before the story is laid, so later visits read 1 and skip it.
        StoredValues::of(game()).writeEnc(prefkey::Deck_Tutorial, 1);
        shell::layMiniStory(game(), 1007);
    }
}

void DeckBuildingScreen::setDeck() {
    for (const UserDeck& d : DataService::of(game()).read<UserDeck>()) {
        if (d.ID < 1 || d.ID > 5) continue;
        // The id is kept even when the master table has no row for it; in that case the slot's
        // card is not redrawn. A slot without a record keeps its previous entry.
        strategyDeck[d.ID] = d.StrategyId;
        if (const StrategyMaster* s = SharedTables::of(game()).strategy(d.StrategyId))
            deckSelector->setStrategyInfo(d.ID - 1, *s);
    }
}

void DeckBuildingScreen::setStrategy(int d) {
    // firstSelect is 0 only until the first call, which therefore makes no sound.
    if (firstSelect != 0) shell::playEffect(game(), "s_4");
    firstSelect = 1;
    if (SharedTables::of(game()).getStrategyMaster().empty()) return;
    selectDeckId = d;
    const StrategyMaster* s = d >= 1 && d <= 5 ? SharedTables::of(game()).strategy(strategyDeck[d]) : nullptr;
    if (!s) return;
    selectStrategy = *s;
    eng::textOf(*deckInfo->find("Title")).setText(s->title);
    eng::textOf(*deckInfo->find("Description")).setText(s->text);
    eng::textOf(*deckInfo->find("Cost")).setText(DeckSelectionPanel::costText(s->cost));
}

void DeckBuildingScreen::pickStrategy(int s) {
    // Picking the strategy the slot already holds ends here, so nothing is written. It also means
    // the search below can only find a different slot.
    if (selectDeckId < 1 || selectDeckId > 5 || strategyDeck[selectDeckId] == s) return;
    std::vector<UserDeck> writes;
    UserDeck chosen;
    chosen.ID = selectDeckId;
    chosen.StrategyId = s;
    writes.push_back(chosen);
    for (int i = 1; i <= 5; ++i) {
        if (strategyDeck[i] != s) continue;
        UserDeck other;
        other.ID = i;
        other.StrategyId = strategyDeck[selectDeckId];
        writes.push_back(other);
        // One partner is enough: update gets one record when s is new to the deck and two when
        // slots exchange.
        break;
    }
    // Both halves of an exchange land together, so a strategy never stands in two slots.
    DataService::of(game()).update(writes);
    setDeck();
    deckSelector->refreshDeck();
    strategySelector->setStrategy();
}
