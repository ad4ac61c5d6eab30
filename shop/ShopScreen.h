// The shop screen ("ShopScene", the shop tab): ロコナ's greeting, three tabs (strategies, items,
// specials) over one grid, the first-visit talks, and the shop's music "b_4".
//
// Layout, under the node carrying "ShopManager":
//   Rokona/Comment                 the greeting
//   Tabs/Strategy, Tabs/Item, Tabs/Special   the tab buttons
//   itemFrame                      the frame (its picture follows the tab), with the masks
//                                  "StrategyMask", "ItemMask", "SpecialMask" and the grid
//                                  "ItemFrame/ItemList" (ShopGrid)
//   Detail                         the detail panel (ShopDetailPanel), buy button "Detail/BuyButton"
// and "Canvas/BuyPanel", the purchase confirmation (PurchaseConfirm), drawn above the header and tab bar.
#pragma once

#include "engine/Component.h"
#include "shop/ShopStock.h"

#include <memory>

namespace eng {
class Text;
}
class ShopGrid;

class ShopScreen : public eng::Component {
  public:
    void awake() override;
    void start() override;

    void selectFrame(int tabId);
    void setRokonaComment();

    eng::Text* rokonaComment = nullptr;
    eng::Node* itemFrame = nullptr;
    int tabId = 0;
    std::unique_ptr<ShopStock> shopLoader = std::make_unique<ShopStock>();
    ShopGrid* shopItemList = nullptr;

  private:
    void shopTutorial();
};
