/*
 * Binds, highlights and fills a row of five strategy slots for whichever component owns the nodes.
 * The owner keeps the bound list and the chosen index and passes them back in, since nothing is
 * stored here. Slots are 0-based in calls but 1-based in node names.
 */
#include "sortie/DeckSlots.h"

#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "master/StrategyMaster.h"

#include <string>

namespace sortie {

namespace {
const eng::Color kChosen{1, 1, 1, 1};
const eng::Color kOther{0.55f, 0.55f, 0.6f, 1};

int slotNumber(const eng::Node& slot) {
    // "Deck3" -> 3
    return std::stoi(slot.name().substr(4));
}
} // namespace

std::vector<eng::Node*> bindDeckSlots(const eng::Component& owner, std::function<void(int)> onTap) {
    std::vector<eng::Node*> slots;
    for (int i = 1; i <= 5; ++i) {
        eng::Node& slot = owner.require("Deck" + std::to_string(i));
        slots.push_back(&slot);
        // Captures i and onTap by value because the listener outlives this loop; "Deck3" reports
        // 2.
        eng::buttonOf(slot).addListener([onTap, i] { onTap(i - 1); });
    }
    return slots;
}

void highlightDeckSlot(const std::vector<eng::Node*>& slots, eng::Node& selectTip, int selected,
                       const std::function<void()>& onChosen) {
    for (eng::Node* slot : slots) {
        eng::Node* level = slot->find("Level");
        // Matches by node name, not list position, so selected 2 picks "Deck3". With no match, all
        // slots turn grey and onChosen does not run.
        if (slotNumber(*slot) == selected + 1) {
            slot->setColor(kChosen);
            if (level) level->setColor(kChosen);
            eng::Vec3 p = selectTip.localPosition();
            selectTip.setLocalPosition(slot->localPosition().x, p.y, p.z);
            onChosen();
        } else {
            slot->setColor(kOther);
            if (level) level->setColor(kOther);
        }
    }
}

eng::Node* showStrategyInSlot(const std::vector<eng::Node*>& slots, int t, const StrategyMaster& strategy) {
    if (t < 0 || t >= static_cast<int>(slots.size())) return nullptr;
    eng::Node& slot = *slots[t];
    // The id is family * 100 + level: 302 shows "strategy_3" with badge "level2".
    eng::imageOf(slot).setSprite("strategy/strategy_" + std::to_string(strategy.strategy_id / 100));
    if (eng::Node* level = slot.find("Level")) {
        int lv = strategy.strategy_id % 100;
        level->setActive(lv != 1);
        if (auto* img = level->get<eng::Image>()) img->setSprite("level" + std::to_string(lv));
    }
    return &slot;
}

} // namespace sortie
