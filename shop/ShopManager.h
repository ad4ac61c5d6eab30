// The shop screen ("ShopScene", the shop tab): ロコナ's greeting, three tabs (strategies, items,
// specials) over one grid, the first-visit talks, and the shop's music "b_4".
//
// Layout, under the node carrying "ShopManager":
//   Rokona/Comment                 the greeting
//   Tabs/Strategy, Tabs/Item, Tabs/Special   the tab buttons
//   ItemFrame                      the frame (its picture follows the tab), with the masks
//                                  "StrategyMask", "ItemMask", "SpecialMask" and the grid
//                                  "ItemFrame/ItemList" (ShopItemList)
//   Detail                         the detail panel (ShopItemDetail), buy button "Detail/BuyButton"
// and "Canvas/BuyPanel", the purchase confirmation (ShopBuy), drawn above the header and tab bar.
#pragma once

#include "engine/Component.h"
#include "shop/ShopLoader.h"

#include <memory>

namespace eng {
class Text;
}
class ShopItemList;

class ShopManager : public eng::Component {
  public:
    void awake() override;
    void start() override;

    void SelectFrame(int tabId);
    void SetRokoneComment();

    eng::Text* rokoneComment = nullptr;
    eng::Node* ItemFrame = nullptr;
    int tabId = 0;
    std::unique_ptr<ShopLoader> shopLoader = std::make_unique<ShopLoader>();
    ShopItemList* shopItemList = nullptr;

  private:
    void shopTutorial();
};
