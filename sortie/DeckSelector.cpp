#include "sortie/DeckSelector.h"

#include "engine/Widgets.h"
#include "master/StrategyMaster.h"
#include "persistence/ZDatabase.h"
#include "sortie/SelectDeckManager.h"
#include "sortie/SortieCommon.h"

#include <string>

namespace {
const eng::Color kChosen{1, 1, 1, 1};
const eng::Color kOther{0.55f, 0.55f, 0.6f, 1};

int slotNumber(const eng::Node& slot) {
    // "Deck3" -> 3
    return std::stoi(slot.name().substr(4));
}
} // namespace

void DeckSelector::awake() {
    for (int i = 1; i <= 5; ++i) {
        eng::Node& slot = require("Deck" + std::to_string(i));
        DeckList.push_back(&slot);
        sortie::buttonOf(slot).addListener([this, i] { SelectDeck(i - 1); });
    }
    selectTip = &require("SelectTip");
    for (eng::Node* n = node().parent(); n && !selectDeckManager; n = n->parent())
        selectDeckManager = n->get<SelectDeckManager>();
    if (!selectDeckManager)
        throw std::runtime_error("DeckSelector: no SelectDeckManager above " + node().path());
}

void DeckSelector::SelectDeck(int tab) {
    selectDeckId = tab;
    RefreshDeck();
}

void DeckSelector::RefreshDeck() {
    for (eng::Node* slot : DeckList) {
        eng::Node* level = slot->find("Level");
        if (slotNumber(*slot) == selectDeckId + 1) {
            slot->setColor(kChosen);
            if (level) level->setColor(kChosen);
            eng::Vec3 p = selectTip->localPosition();
            selectTip->setLocalPosition(slot->localPosition().x, p.y, p.z);
            SetStrategy(selectDeckId);
        } else {
            slot->setColor(kOther);
            if (level) level->setColor(kOther);
        }
    }
}

void DeckSelector::SetStrategyInfo(int t, const StrategyMaster& strategy) {
    if (t < 0 || t >= static_cast<int>(DeckList.size())) return;
    eng::Node& slot = *DeckList[t];
    sortie::imageOf(slot).setSprite("strategy/strategy_" + std::to_string(strategy.strategy_id / 100));
    if (eng::Node* level = slot.find("Level")) {
        int lv = strategy.strategy_id % 100;
        level->setActive(lv != 1);
        if (auto* img = level->get<eng::Image>()) img->setSprite("level" + std::to_string(lv));
    }
    if (eng::Node* shortMark = slot.find("Image"))
        shortMark->setActive(ZDatabase::ReadEnc(prefkey::User_HP) + strategy.cost < 0);
}

void DeckSelector::SetStrategy(int t) {
    selectDeckManager->SetStrategy(t + 1);
}
