/*
 * Asks the player to confirm one shop purchase and, on yes, carries it out. One of the three
 * setters stores the chosen tab, item and price in the members and opens the window; buy() later
 * works from those members, and close() resets them and hides the node. awake() must run and
 * shopLoader must be set before a question is opened, and header must be set before buy().
 */
#include "shop/PurchaseConfirm.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "persistence/SaveAction.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/HeaderBar.h"
#include "shell/SceneRouter.h"
#include "shell/SystemBase.h"
#include "shop/ShopStock.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Scans for the first row with this item_id and returns a reference into the list, valid only
// while the list is unchanged. A missing id throws, so the setters never reach show() without a
// price.
template <class Row> const Row& entryOf(const std::vector<Row>& list, int itemId) {
    for (const Row& row : list)
        if (row.item_id == itemId) return row;
    throw std::runtime_error("ShopBuy: no shop entry " + std::to_string(itemId));
}

} // namespace

void PurchaseConfirm::awake() {
    buyText = &eng::textOf(require("Window/BuyText"));
    buyButtonText = &eng::textOf(require("Window/YesButton/Text"));
    eng::buttonOf(require("Window/YesButton")).addListener([this] { buy(); });
    eng::buttonOf(require("Window/NoButton")).addListener([this] { close(false); });
}

std::string PurchaseConfirm::strategyQuestion(const std::string& name, int payment) {
    return "<color=#FFB61AFF>「" + name + "」</color>\nの作戦は\n<color=#FF5353>" + std::to_string(payment) +
           "カルマ</color>必要だよ！";
}

std::string PurchaseConfirm::goodsQuestion(const std::string& name, int payment) {
    return "<color=#FFB61AFF>「" + name + "」</color>は\n<color=#FF5353>" + std::to_string(payment) +
           "カルマ</color>必要だよ！";
}

// The minus sign is part of the text, so the price is passed as a positive number: 300 gives
// "いえす！(-300カルマ)".
std::string PurchaseConfirm::yesLabel(int payment) {
    return "いえす！(-" + std::to_string(payment) + "カルマ)";
}

// The button label is built from the payment member, so a setter must store the price before
// calling this.
void PurchaseConfirm::show(const std::string& question) {
    buyText->setText(question);
    buyButtonText->setText(yesLabel(payment));
    node().setActive(true);
}

void PurchaseConfirm::setBuyStrategyConfirm(int tab, int item, int strategy) {
    tabId = tab;
    itemId = item;
    strategyId = strategy;
    const ShopStrategyMaster& entry = entryOf(shopLoader->shopStrategyMasterList, item);
    // A strategy without a row in the shared table gets an empty name; the price is unaffected,
    // since it comes from the shop entry.
    const StrategyMaster* row = SharedTables::of(game()).strategy(strategy);
    std::string name = row ? row->title : std::string();
    payment = entry.cost;
    show(strategyQuestion(name, payment));
}

void PurchaseConfirm::setBuyItemConfirm(int tab, int item) {
    tabId = tab;
    itemId = item;
    const ShopItemMaster& entry = entryOf(shopLoader->shopItemMasterList, item);
    payment = entry.cost;
    show(goodsQuestion(entry.name, payment));
}

void PurchaseConfirm::setBuySpecialConfirm(int tab, int item) {
    tabId = tab;
    itemId = item;
    const ShopExtraMaster& entry = entryOf(shopLoader->shopSpecialMasterList, item);
    payment = entry.cost;
    storyId = entry.story_id;
    show(goodsQuestion(entry.name, payment));
}

void PurchaseConfirm::buySpecial(int coinBefore) {
    game().analytics().event("Shop_Buy_Special",
                             {{"SpecialId", std::to_string(storyId)}, {"Coin", std::to_string(coinBefore)}});
    auto stories = DataService::of(game()).read<UserStory>();
    // The story row is inserted only when absent, so a story already on record does not get a
    // second one.
    if (std::none_of(stories.begin(), stories.end(),
                     [&](const UserStory& s) { return s.StoryId == storyId; })) {
        UserStory row;
        row.StoryId = storyId;
        DataService::of(game()).insert(row);
    }
    StoredValues::of(game()).writeEnc(prefkey::Load_StoryId, storyId);
    StoredValues::of(game()).writeEnc(prefkey::StoryOpenFromCollection, 1);
    game().scenes().load(SceneRouter::StoryScene, eng::SceneManager::Mode::Additive);
}

// Dividing by 100 gives the family and the last digit the level. With a deck of 101, 201, 301,
// buying 203 (family 2, level 3) matches 201 and returns 1. Buying 201 returns -1 at once, since
// its level is below 2.
int PurchaseConfirm::upgradedSlot(const std::vector<UserDeck>& deck, int strategyId) {
    if (strategyId % 10 < 2) return -1;
    for (size_t i = 0; i < deck.size(); ++i)
        if (deck[i].StrategyId / 100 == strategyId / 100 && deck[i].StrategyId % 10 < strategyId % 10)
            return static_cast<int>(i);
    return -1;
}

void PurchaseConfirm::buyStrategy(int coinBefore) {
    UserStrategy owned;
    owned.StrategyId = strategyId;
    DataService::of(game()).insert(owned);
    std::vector<UserDeck> deck = DataService::of(game()).read<UserDeck>();
    int slot = upgradedSlot(deck, strategyId);
    if (slot >= 0) {
        deck[slot].StrategyId = strategyId;
        DataService::of(game()).update(deck[slot]);
    }
    game().analytics().event("Shop_Buy_Strategy", {{"StrategyId", std::to_string(strategyId)},
                                                   {"Coin", std::to_string(coinBefore)}});
}

void PurchaseConfirm::buyItem(int coinBefore) {
    // The ceiling goes up first, so the event reads User_MaxHP after the raise, while Coin is the
    // balance before payment.
    header->addMaxHP(kItemMaxHP);
    game().analytics().event(
        "Shop_Buy_HP", {{"MAX_HP", std::to_string(StoredValues::of(game()).readEnc(prefkey::User_MaxHP))},
                        {"Coin", std::to_string(coinBefore)}});
}

void PurchaseConfirm::buy() {
    shell::playEffect(game(), "s_5");
    // Read before addCoin() takes the price, so the analytics events report the purse as it was.
    int coinBefore = StoredValues::of(game()).readEnc(prefkey::User_Coin);
    // The good, its record and the payment: all or nothing.
    SaveAction action(game());
    if (tabId == 2)
        buySpecial(coinBefore);
    else if (tabId == 0)
        buyStrategy(coinBefore);
    else if (tabId == 1)
        buyItem(coinBefore);
    UserShop record;
    record.ItemId = itemId;
    record.TypeId = tabId;
    DataService::of(game()).insert(record);
    header->addCoin(-payment);
    action.commit();
    // Called before close() resets the members, so tabId and itemId still describe the purchase.
    if (onBought) onBought();
    close(true);
}

// The flag only decides whether the cancel sound plays. Tab 0 is also the strategy tab in buy(),
// so a setter must fill the members again before the next purchase.
void PurchaseConfirm::close(bool buy) {
    tabId = 0;
    itemId = 0;
    strategyId = 0;
    payment = 0;
    if (!buy) shell::playEffect(game(), "s_2");
    node().setActive(false);
}
