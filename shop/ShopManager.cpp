/*
 * Wires the shop's parts together and switches its tabs. awake finds the parts and hands the list
 * its two panels; start, which needs widgets found in the panels' awake, connects the buy button,
 * hides the purchase panel and builds the first tab. Afterwards tab taps reach SelectFrame, and
 * onBought makes the list rebuild itself. The loader is owned here and lent to the list and the
 * purchase panel as a plain pointer.
 */
#include "shop/ShopManager.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "persistence/ZDatabase.h"
#include "shell/BGMListener.h"
#include "shell/Flavour.h"
#include "shell/MGHeadder.h"
#include "shell/MGSceneManager.h"
#include "shell/SEListener.h"
#include "shop/ShopBuy.h"
#include "shop/ShopItemDetail.h"
#include "shop/ShopItemList.h"

#include <stdexcept>

namespace {

struct Tab {
    const char* button;
    const char* frame;
    const char* mask;
};
// The position is the tab id, so the order must match the branches at the end of SelectFrame.
const Tab kTabs[3] = {{"Tabs/Strategy", "shop_window_yellow", "StrategyMask"},
                      {"Tabs/Item", "shop_window_green", "ItemMask"},
                      {"Tabs/Special", "shop_window_blue", "SpecialMask"}};

} // namespace

void ShopManager::awake() {
    rokoneComment = &eng::textOf(require("Rokona/Comment"));
    ItemFrame = &require("ItemFrame");
    shopItemList = &eng::need<ShopItemList>(require("ItemFrame/ItemList"), "ShopItemList");
    auto& detail = eng::need<ShopItemDetail>(require("Detail"), "ShopItemDetail");
    auto& buy = eng::need<ShopBuy>(eng::requireInScene(node(), "Canvas/BuyPanel"), "ShopBuy");
    shopItemList->shopDetail = &detail;
    shopItemList->shopBuy = &buy;
    buy.onBought = [list = shopItemList] { list->SoldRefresh(); };
    buy.shopLoader = shopLoader.get();
    for (int i = 0; i < 3; ++i)
        eng::buttonOf(require(kTabs[i].button)).addListener([this, i] { SelectFrame(i); });
}

void ShopManager::start() {
    // The panels have found their widgets by now (awake runs parents first).
    eng::buttonOf(*shopItemList->shopDetail->shopBuyButton).addListener([this] { shopItemList->BuyItem(); });
    auto& buy = *shopItemList->shopBuy;
    buy.header = MGHeadder::Of(node());
    if (!buy.header) throw std::runtime_error("ShopManager: the scene has no Canvas/Headder");
    buy.header->Start();
    buy.node().setActive(false);
    SetRokoneComment();
    // Set before SetStrategy so that the list has its loader for the first build. That build is
    // called directly because SelectFrame(0) would return at once, tabId being 0 already.
    shopItemList->shopLoader = shopLoader.get();
    shopItemList->SetStrategy();
    shopTutorial();
    shell::playMusic(game(), "b_4");
}

void ShopManager::SetRokoneComment() {
    const auto& lines = flavour::shopGreetings;
    if (lines.empty()) return;
    int pick = game().random().range(0, 7);
    // The modulo keeps a short list in range: with 5 lines, a pick of 6 gives index 1.
    rokoneComment->setText(lines[static_cast<size_t>(pick) % lines.size()]);
}

void ShopManager::shopTutorial() {
    int storyId = 0;
    if (ZDatabase::ReadEnc(prefkey::Shop_Tutorial) == 0) {
        // The step is stored before the story is laid, so the next visit does not choose the same
        // talk again.
        ZDatabase::WriteEnc(prefkey::Shop_Tutorial, 1);
        storyId = 1005;
    } else {
        int step = ZDatabase::ReadEnc(prefkey::Shop_Tutorial);
        int rank = ZDatabase::ReadEnc(prefkey::User_Rank);
        // Exactly rank 2 and exactly rank 3: a rank passed without a visit keeps its talk unplayed.
        if (step == 1 && rank == 2) {
            ZDatabase::WriteEnc(prefkey::Shop_Tutorial, 2);
            storyId = 1009;
        } else if (step == 2 && rank == 3) {
            ZDatabase::WriteEnc(prefkey::Shop_Tutorial, 3);
            storyId = 1011;
        }
    }
    if (storyId != 0) shell::layMiniStory(game(), storyId);
}

void ShopManager::SelectFrame(int id) {
    // A tap on the open tab ends here, with no sound and no rebuild.
    if (id == tabId || id < 0 || id > 2) return;
    shell::playEffect(game(), "s_3");
    tabId = id;
    for (const Tab& tab : kTabs)
        ItemFrame->find(tab.mask)->setActive(false);
    eng::imageOf(*ItemFrame).setSprite(kTabs[id].frame);
    ItemFrame->find(kTabs[id].mask)->setActive(true);
    if (id == 0)
        shopItemList->SetStrategy();
    else if (id == 1)
        shopItemList->SetItem();
    else
        shopItemList->SetSpecial();
}
