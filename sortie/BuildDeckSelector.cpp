#include "sortie/BuildDeckSelector.h"

#include "engine/Widgets.h"
#include "master/StrategyMaster.h"
#include "sortie/BuildDeckManager.h"
#include "sortie/SortieCommon.h"

#include <stdexcept>
#include <string>

namespace {
const eng::Color kChosen{1, 1, 1, 1};
const eng::Color kOther{0.55f, 0.55f, 0.6f, 1};
} // namespace

void BuildDeckSelector::awake() {
    for (int i = 1; i <= 5; ++i) {
        eng::Node& slot = require("Deck" + std::to_string(i));
        DeckList.push_back(&slot);
        sortie::buttonOf(slot).addListener([this, i] { SelectDeck(i - 1); });
    }
    selectTip = &require("SelectTip");
    for (eng::Node* n = node().parent(); n && !buildDeckManager; n = n->parent())
        buildDeckManager = n->get<BuildDeckManager>();
    if (!buildDeckManager)
        throw std::runtime_error("BuildDeckSelector: no BuildDeckManager above " + node().path());
}

void BuildDeckSelector::SelectDeck(int tab) {
    selectDeckId = tab;
    RefreshDeck();
}

void BuildDeckSelector::RefreshDeck() {
    for (eng::Node* slot : DeckList) {
        eng::Node* level = slot->find("Level");
        if (std::stoi(slot->name().substr(4)) == selectDeckId + 1) {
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

void BuildDeckSelector::SetStrategy(int t) {
    buildDeckManager->SetStrategy(t + 1);
}

void BuildDeckSelector::SetStrategyInfo(int t, const StrategyMaster& strategy) {
    if (t < 0 || t >= static_cast<int>(DeckList.size())) return;
    eng::Node& slot = *DeckList[t];
    sortie::imageOf(slot).setSprite("strategy/strategy_" + std::to_string(strategy.strategy_id / 100));
    if (eng::Node* level = slot.find("Level")) {
        int lv = strategy.strategy_id % 100;
        level->setActive(lv != 1);
        if (auto* img = level->get<eng::Image>()) img->setSprite("level" + std::to_string(lv));
    }
}
