/*
 * Sets up the shop screen and moves between its tabs. awake looks up the grid, the detail panel
 * and the purchase panel and links them; start then connects the buy button, prepares the header
 * and builds the strategy tab. From then on selectFrame swaps frame and mask and asks the grid for
 * the matching build, while a purchase reaches the grid through onBought. The screen owns the
 * stock; the grid and the purchase panel hold plain pointers to it.
 */
#include "shop/ShopScreen.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/Flavour.h"
#include "shell/HeaderBar.h"
#include "shell/MusicPlayer.h"
#include "shell/SceneRouter.h"
#include "shop/PurchaseConfirm.h"
#include "shop/ShopDetailPanel.h"
#include "shop/ShopGrid.h"

#include <stdexcept>

namespace {

struct Tab {
    const char* button;
    const char* frame;
    const char* mask;
};
// selectFrame indexes this with the tab id: 0 builds strategies, 1 items, 2 specials. Reordering
// the rows would pair a tab with the wrong frame and mask.
const Tab kTabs[3] = {{"Tabs/Strategy", "shop_window_yellow", "StrategyMask"},
                      {"Tabs/Item", "shop_window_green", "ItemMask"},
                      {"Tabs/Special", "shop_window_blue", "SpecialMask"}};

} // namespace

void ShopScreen::awake() {
    rokonaComment = &eng::textOf(require("Rokona/Comment"));
    itemFrame = &require("ItemFrame");
    shopItemList = &eng::need<ShopGrid>(require("ItemFrame/ItemList"), "ShopItemList");
    auto& detail = eng::need<ShopDetailPanel>(require("Detail"), "ShopItemDetail");
    auto& buy = eng::need<PurchaseConfirm>(eng::requireInScene(node(), "Canvas/BuyPanel"), "ShopBuy");
    shopItemList->shopDetail = &detail;
    shopItemList->shopBuy = &buy;
    buy.onBought = [list = shopItemList] { list->soldRefresh(); };
    buy.shopLoader = shopLoader.get();
    for (int i = 0; i < 3; ++i)
        eng::buttonOf(require(kTabs[i].button)).addListener([this, i] { selectFrame(i); });
}

void ShopScreen::start() {
    // The panels have found their widgets by now (awake runs parents first).
    eng::buttonOf(*shopItemList->shopDetail->shopBuyButton).addListener([this] { shopItemList->buyItem(); });
    auto& buy = *shopItemList->shopBuy;
    buy.header = HeaderBar::of(node());
    if (!buy.header) throw std::runtime_error("ShopManager: the scene has no Canvas/Headder");
    buy.header->bindParts();
    buy.node().setActive(false);
    setRokonaComment();
    // The grid reads its goods through this pointer, so it is set before the first build.
    shopItemList->shopLoader = shopLoader.get();
    shopItemList->setStrategy();
    shopTutorial();
    shell::playMusic(game(), "b_4");
}

void ShopScreen::setRokonaComment() {
    const auto& lines = flavour::shopGreetings;
    if (lines.empty()) return;
    int pick = game().random().range(0, 7);
    // A pick past the end wraps round: 6 with 5 lines gives index 1.
    rokonaComment->setText(lines[static_cast<size_t>(pick) % lines.size()]);
}

void ShopScreen::shopTutorial() {
    int storyId = 0;
    if (StoredValues::of(game()).readEnc(prefkey::Shop_Tutorial) == 0) {
        StoredValues::of(game()).writeEnc(prefkey::Shop_Tutorial, 1);
        storyId = 1005;
    } else {
        // The step moves up by one at a time. At step 1, rank 3 matches neither branch below, so
        // the step stays 1 and no story plays.
        int step = StoredValues::of(game()).readEnc(prefkey::Shop_Tutorial);
        int rank = StoredValues::of(game()).readEnc(prefkey::User_Rank);
        // Exactly rank 2 and exactly rank 3: a rank passed without a visit keeps its talk unplayed.
        if (step == 1 && rank == 2) {
            StoredValues::of(game()).writeEnc(prefkey::Shop_Tutorial, 2);
            storyId = 1009;
        } else if (step == 2 && rank == 3) {
            StoredValues::of(game()).writeEnc(prefkey::Shop_Tutorial, 3);
            storyId = 1011;
        }
    }
    if (storyId != 0) shell::layMiniStory(game(), storyId);
}

void ShopScreen::selectFrame(int id) {
    // The open tab is refused as well as a bad id, so tapping it again keeps the grid and its
    // selection as they are.
    if (id == tabId || id < 0 || id > 2) return;
    shell::playEffect(game(), "s_3");
    tabId = id;
    for (const Tab& tab : kTabs)
        itemFrame->find(tab.mask)->setActive(false);
    eng::imageOf(*itemFrame).setSprite(kTabs[id].frame);
    itemFrame->find(kTabs[id].mask)->setActive(true);
    if (id == 0)
        shopItemList->setStrategy();
    else if (id == 1)
        shopItemList->setItem();
    else
        shopItemList->setSpecial();
}
