// The shop grid: builds the tiles of the current tab (goods for sale first in table order, sold
// ones after them), keeps the selection and its highlight, fills the detail panel and opens the
// purchase panel from the buy button.
//
// Layout, under the node carrying "ShopItemList":
//   ViewPort          the scroll view (clips), with its content "ViewPort/Content"
// and the scene template "ShopItemTip" for the tiles, which are named "Tip0", "Tip1", ... in grid
// order. The detail panel and the purchase panel are handed over by ShopScreen.
#pragma once

#include "engine/Component.h"
#include "master/ShopExtraMaster.h"
#include "master/ShopItemMaster.h"
#include "master/ShopStrategyMaster.h"
#include "persistence/UserStrategy.h"

#include <string>
#include <vector>

class ShopDetailPanel;
class PurchaseConfirm;
class ShopStock;

class ShopGrid : public eng::Component {
  public:
    static constexpr int soldOutFlag = 10000;
    static constexpr const char* strategyPrefab = "ShopItemTip";

    // Whether the strategy tab offers a card: level 1 always, a higher level only once the player
    // owns the level below it (a UserStrategy record of strategy_id - 1).
    static bool levelOffered(int strategyId, const std::vector<UserStrategy>& owned);

    void awake() override;

    void setStrategy();
    void setItem();
    void setSpecial();
    // Rebuilds the current tab (after a purchase).
    void soldRefresh();
    void selectItem(int index, bool isSoldout, bool sound);
    void refreshSelectedItem();
    void setItemDetail(int index, bool isSoldOut);
    void clearItems();
    void buyItem();

    // The tiles now in the grid, in grid order.
    std::vector<eng::Node*> tiles() const;

    int tabId = 0;
    int selectItemIndex = 0;
    bool isFirst = true;
    ShopDetailPanel* shopDetail = nullptr;
    PurchaseConfirm* shopBuy = nullptr;
    ShopStock* shopLoader = nullptr;
    eng::Node* viewPort = nullptr;
    eng::Node* scrollViewContents = nullptr;

    std::vector<ShopStrategyMaster> shopStrategyList;
    std::vector<ShopItemMaster> shopItemList;
    std::vector<ShopExtraMaster> shopSpecialList;

  private:
    // Sizes the contents for n entries (at least minHeight tall).
    void sizeContents(size_t n, float minHeight);
    // A new tile at grid position i, its label below it.
    eng::Node& addTile(int i, const std::string& picture, const std::string& label, bool soldOut, int star);
    static constexpr int kColumns = 4;
    static constexpr float kColumnPitch = 250, kRowPitch = 300;
    static constexpr const char* kItemLabel = "やるき+10"; // every item raises the motivation's maximum by 10
    static constexpr const char* kSpecialLabel = "おはなし"; // every special is a story
    size_t entryCount() const;
};
