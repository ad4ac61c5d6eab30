// The row of five deck slots that the deck selection panel (DeckSelector) and the deck-building
// scene (DeckBuildingSlots) both show: buttons "Deck1" … "Deck5", each with the strategy's card and
// a child "Level" (level badge, hidden for level 1), and the marker "SelectTip" of the chosen slot.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <vector>

struct StrategyMaster;

namespace sortie {

// The slots "Deck1" … "Deck5" below the component, in that order; a tap on slot n calls
// onTap(n - 1). Throws with the path when one is missing.
std::vector<eng::Node*> bindDeckSlots(const eng::Component& owner, std::function<void(int)> onTap);

// White for the slot numbered `selected` + 1 (by its name) and its "Level", grey for every other;
// the marker moves to the chosen slot's x, keeping its own y, and onChosen runs there.
void highlightDeckSlot(const std::vector<eng::Node*>& slots, eng::Node& selectTip, int selected,
                       const std::function<void()>& onChosen);

// Shows the strategy's card and level badge in slot t (0-based). The slot, or nullptr when t is
// out of range (nothing is shown then).
eng::Node* showStrategyInSlot(const std::vector<eng::Node*>& slots, int t, const StrategyMaster& strategy);

} // namespace sortie
