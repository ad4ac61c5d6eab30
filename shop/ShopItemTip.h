// One tile of the shop grid. Children: "Book", "Level" (level badge), "Soldout", and "Lock" with
// its text "Num" (the star total needed). Tapping it selects it in the list.
#pragma once

#include "engine/Component.h"

class ShopItemList;

class ShopItemTip : public eng::Component {
  public:
    void awake() override;
    void OnClick();

    int index = 0;
    bool isSoldout = false;
    ShopItemList* shopItemList = nullptr;
};
