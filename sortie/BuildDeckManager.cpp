/*
 * Lets the player arrange strategies in deck slots 1 to 5 and saves each change. Slot choices
 * arrive through onChoose and grid choices through onSelect; they meet in selectDeckId and in
 * strategyDeck, the working copy of the UserDeck records. A change is written to the records
 * first, then read back into strategyDeck, and then both selectors are redrawn. awake has to run
 * before start, which uses the pointers and callbacks it sets.
 */
#include "sortie/BuildDeckManager.h"

#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "master/StaticMasterLoader.h"
#include "persistence/DataService.h"
#include "persistence/ZDatabase.h"
#include "shell/BGMListener.h"
#include "shell/MGSceneManager.h"
#include "shell/SEListener.h"
#include "shell/SystemBase.h"
#include "sortie/BuildDeckSelector.h"
#include "sortie/BuildStrategySelector.h"
#include "sortie/SelectDeckManager.h"

#include <stdexcept>
#include <vector>

namespace {

const StrategyMaster* findStrategy(int id) {
    for (const StrategyMaster& s : StaticMasterLoader::GetStrategyMaster())
        if (s.strategy_id == id) return &s;
    return nullptr;
}

} // namespace

void BuildDeckManager::awake() {
    deckSelector = require("DeckSelector").get<BuildDeckSelector>();
    strategySelector = require("StrategyList").get<BuildStrategySelector>();
    if (!deckSelector || !strategySelector)
        throw std::runtime_error("BuildDeckManager: DeckSelector and StrategyList need their components");
    deckSelector->onChoose = [this](int slot) { SetStrategy(slot); };
    strategySelector->onSelect = [this](int strategyId) { SelectStrategy(strategyId); };
    strategySelector->deckSlot = [this](int slot) { return strategyDeck[static_cast<size_t>(slot)]; };
    deckInfo = &require("DeckInfo");
}

void BuildDeckManager::start() {
    SetDeck();
    deckSelector->selectDeckId = 0;
    deckSelector->RefreshDeck();
    strategySelector->LoadStrategy();
    // During a rest the rest's music keeps playing.
    std::string now = shell::currentMusic(game());
    // The names are matched as substrings, so "b_120" would count as "b_12" too. An empty name
    // matches none of them and "b_2" starts.
    if (now.find("battle") == std::string::npos && now.find("boss") == std::string::npos &&
        now.find("b_12") == std::string::npos)
        shell::playMusic(game(), "b_2");
    if (ZDatabase::ReadEnc(prefkey::Deck_Tutorial) == 0) {
        ZDatabase::WriteEnc(prefkey::Deck_Tutorial, 1);
        shell::layMiniStory(game(), 1007);
    }
}

void BuildDeckManager::SetDeck() {
    for (const UserDeck& d : DataService::of(game()).Read<UserDeck>()) {
        // Record IDs count from 1 and selector tabs from 0: record 3 fills strategyDeck[3] and is
        // drawn on tab 2.
        if (d.ID < 1 || d.ID > 5) continue;
        strategyDeck[d.ID] = d.StrategyId;
        if (const StrategyMaster* s = findStrategy(d.StrategyId)) deckSelector->SetStrategyInfo(d.ID - 1, *s);
    }
}

void BuildDeckManager::SetStrategy(int d) {
    if (firstSelect != 0) shell::playEffect(game(), "s_4");
    firstSelect = 1;
    if (StaticMasterLoader::GetStrategyMaster().empty()) return;
    // Set before the lookup, so a slot without a known strategy can still be chosen and filled by
    // SelectStrategy.
    selectDeckId = d;
    const StrategyMaster* s = d >= 1 && d <= 5 ? findStrategy(strategyDeck[d]) : nullptr;
    if (!s) return;
    selectStrategy = *s;
    eng::textOf(*deckInfo->find("Title")).setText(s->title);
    eng::textOf(*deckInfo->find("Description")).setText(s->text);
    eng::textOf(*deckInfo->find("Cost")).setText(SelectDeckManager::CostText(s->cost));
}

void BuildDeckManager::SelectStrategy(int s) {
    if (selectDeckId < 1 || selectDeckId > 5 || strategyDeck[selectDeckId] == s) return;
    std::vector<UserDeck> writes;
    UserDeck chosen;
    chosen.ID = selectDeckId;
    chosen.StrategyId = s;
    writes.push_back(chosen);
    // If slot 2 holds 7 and slot 4 holds 9, picking 9 for slot 2 writes {2, 9} and {4, 7}.
    // strategyDeck still has the old values here, which is where the 7 comes from.
    for (int i = 1; i <= 5; ++i) {
        if (strategyDeck[i] != s) continue;
        UserDeck other;
        other.ID = i;
        other.StrategyId = strategyDeck[selectDeckId];
        writes.push_back(other);
        break;
    }
    // Both halves of an exchange land together, so a strategy never stands in two slots.
    DataService::of(game()).UpdateDB(writes);
    // Has to come before the redraws, because the deckSlot callback answers from strategyDeck.
    SetDeck();
    deckSelector->RefreshDeck();
    strategySelector->SetStrategy();
}
