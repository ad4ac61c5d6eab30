/*
 * Runs the yes/no question for a shop purchase and applies the result to the save. A setter looks
 * up the shop entry, keeps its price and ids in the members and shows the window; the yes button
 * leads to Buy(), which picks the kind of good by tabId, and both buttons end in Close(). The
 * window texts come from awake(), while shopLoader and header have to be supplied before the
 * setters and Buy() use them.
 */
#include "shop/ShopBuy.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "master/StaticMasterLoader.h"
#include "persistence/DataService.h"
#include "persistence/SaveAction.h"
#include "persistence/ZDatabase.h"
#include "shell/MGHeadder.h"
#include "shell/MGSceneManager.h"
#include "shell/SEListener.h"
#include "shell/SystemBase.h"
#include "shop/ShopLoader.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Works for each shop list whose rows have an item_id; the first match wins. The reference points
// into the caller's list, and an unknown id ends in an exception instead of a default row.
template <class Row> const Row& entryOf(const std::vector<Row>& list, int itemId) {
    for (const Row& row : list)
        if (row.item_id == itemId) return row;
    throw std::runtime_error("ShopBuy: no shop entry " + std::to_string(itemId));
}

} // namespace

void ShopBuy::awake() {
    BuyText = &eng::textOf(require("Window/BuyText"));
    BuyButtonText = &eng::textOf(require("Window/YesButton/Text"));
    eng::buttonOf(require("Window/YesButton")).addListener([this] { Buy(); });
    eng::buttonOf(require("Window/NoButton")).addListener([this] { Close(false); });
}

std::string ShopBuy::StrategyQuestion(const std::string& name, int payment) {
    return "<color=#FFB61AFF>「" + name + "」</color>\nの作戦は\n<color=#FF5353>" + std::to_string(payment) +
           "カルマ</color>必要だよ！";
}

std::string ShopBuy::GoodsQuestion(const std::string& name, int payment) {
    return "<color=#FFB61AFF>「" + name + "」</color>は\n<color=#FF5353>" + std::to_string(payment) +
           "カルマ</color>必要だよ！";
}

std::string ShopBuy::YesLabel(int payment) {
    return "いえす！(-" + std::to_string(payment) + "カルマ)";
}

// Texts are set before the node is activated, so the window does not appear with the previous
// question. The label uses the payment member, which must already hold the new price.
void ShopBuy::show(const std::string& question) {
    BuyText->setText(question);
    BuyButtonText->setText(YesLabel(payment));
    node().setActive(true);
}

void ShopBuy::SetBuyStrategyConfirm(int tab, int item, int strategy) {
    tabId = tab;
    itemId = item;
    strategyId = strategy;
    const ShopStrategyMaster& entry = entryOf(shopLoader->shopStrategyMasterList, item);
    // The name stays empty if no master row matches. The loop does not stop at a match, so with
    // duplicate ids the last title would be used.
    std::string name;
    for (const StrategyMaster& s : StaticMasterLoader::GetStrategyMaster())
        if (s.strategy_id == strategy) name = s.title;
    payment = entry.cost;
    show(StrategyQuestion(name, payment));
}

void ShopBuy::SetBuyItemConfirm(int tab, int item) {
    tabId = tab;
    itemId = item;
    const ShopItemMaster& entry = entryOf(shopLoader->shopItemMasterList, item);
    payment = entry.cost;
    show(GoodsQuestion(entry.name, payment));
}

void ShopBuy::SetBuySpecialConfirm(int tab, int item) {
    tabId = tab;
    itemId = item;
    const ShopSpecialMaster& entry = entryOf(shopLoader->shopSpecialMasterList, item);
    payment = entry.cost;
    // Buy() passes only the coin balance on, so the story id has to wait in a member for
    // buySpecial().
    storyId = entry.story_id;
    show(GoodsQuestion(entry.name, payment));
}

void ShopBuy::buySpecial(int coinBefore) {
    game().analytics().event("Shop_Buy_Special",
                             {{"SpecialId", std::to_string(storyId)}, {"Coin", std::to_string(coinBefore)}});
    auto stories = DataService::of(game()).Read<UserStory>();
    // Checks the stored stories first, so that buying a special for a story already held adds no
    // duplicate row.
    if (std::none_of(stories.begin(), stories.end(),
                     [&](const UserStory& s) { return s.StoryId == storyId; })) {
        UserStory row;
        row.StoryId = storyId;
        DataService::of(game()).Insert(row);
    }
    // Both values are written before the story scene is requested; the additive mode keeps the
    // shop scene loaded beneath it.
    ZDatabase::WriteEnc(prefkey::Load_StoryId, storyId);
    ZDatabase::WriteEnc(prefkey::StoryOpenFromCollection, 1);
    game().scenes().load(MGSceneManager::StoryScene, eng::SceneManager::Mode::Additive);
}

// For 302 and a deck of 101, 301, 401, the family is 302 / 100 = 3 and the level 302 % 10 = 2;
// index 1 holds 301, of the same family and level 1, so the result is 1. If the deck held 303
// instead, nothing lower would match and the result would be -1.
int ShopBuy::UpgradedSlot(const std::vector<UserDeck>& deck, int strategyId) {
    if (strategyId % 10 < 2) return -1;
    for (size_t i = 0; i < deck.size(); ++i)
        if (deck[i].StrategyId / 100 == strategyId / 100 && deck[i].StrategyId % 10 < strategyId % 10)
            return static_cast<int>(i);
    return -1;
}

void ShopBuy::buyStrategy(int coinBefore) {
    UserStrategy owned;
    owned.StrategyId = strategyId;
    DataService::of(game()).Insert(owned);
    std::vector<UserDeck> deck = DataService::of(game()).Read<UserDeck>();
    int slot = UpgradedSlot(deck, strategyId);
    if (slot >= 0) {
        // Changes the deck row that was read and writes it back, so the upgrade replaces a card
        // instead of adding one.
        deck[slot].StrategyId = strategyId;
        DataService::of(game()).UpdateDB(deck[slot]);
    }
    game().analytics().event("Shop_Buy_Strategy", {{"StrategyId", std::to_string(strategyId)},
                                                   {"Coin", std::to_string(coinBefore)}});
}

void ShopBuy::buyItem(int coinBefore) {
    header->addMaxHP(kItemMaxHP);
    game().analytics().event("Shop_Buy_HP",
                             {{"MAX_HP", std::to_string(ZDatabase::ReadEnc(prefkey::User_MaxHP))},
                              {"Coin", std::to_string(coinBefore)}});
}

void ShopBuy::Buy() {
    shell::playEffect(game(), "s_5");
    int coinBefore = ZDatabase::ReadEnc(prefkey::User_Coin);
    // The good, its record and the payment: all or nothing.
    SaveAction action;
    if (tabId == 2)
        buySpecial(coinBefore);
    else if (tabId == 0)
        buyStrategy(coinBefore);
    else if (tabId == 1)
        buyItem(coinBefore);
    // The purchase record is written for each tab, keyed by item and tab together, besides what
    // the good itself stores.
    UserShop record;
    record.ItemId = itemId;
    record.TypeId = tabId;
    DataService::of(game()).Insert(record);
    // The price is subtracted by adding its negative, and this must precede Close(), which sets
    // payment to 0.
    header->addCoin(-payment);
    action.commit();
    // The callback comes after the commit but before Close(), while the ids of the bought good are
    // still in the members.
    if (onBought) onBought();
    Close(true);
}

// Buy() passes true so that the cancel sound s_2 is skipped; the no button passes false.
void ShopBuy::Close(bool buy) {
    tabId = 0;
    itemId = 0;
    strategyId = 0;
    payment = 0;
    if (!buy) shell::playEffect(game(), "s_2");
    node().setActive(false);
}
