// The detail panel under the shop grid: title, description, motivation cost (strategies only),
// price, and the buy button, which is enabled only while the player has strictly more coins than
// the price. Children: "Title", "Description", "Cost", "Payment", "BuyButton" (with its picture
// child "Image") and "Lock" (with "Text"), which covers the panel while the star total is short.
#pragma once

#include "engine/Component.h"
#include "master/ShopExtraMaster.h"
#include "master/ShopItemMaster.h"
#include "master/StrategyMaster.h"

namespace eng {
class Text;
class Button;
} // namespace eng

class ShopDetailPanel : public eng::Component {
  public:
    void awake() override;

    void setStrategyDetail(const StrategyMaster& strategy, int payment, bool isSoldOut, int star);
    void setItemDetail(const ShopItemMaster& item, bool isSoldOut);
    void setSpecialDetail(const ShopExtraMaster& item, bool isSoldOut);
    // What the panel shows when the tab has nothing for sale at the player's rank.
    void setEmpty();
    void isCheckCanPayment(bool isSoldOut, int payment, int star);

    // The buy button's two tests: the star total reaches the entry's, and the purse holds strictly
    // more coins than the price (the shop never takes the last coin).
    static bool starsReached(int userStar, int star) { return userStar >= star; }
    static bool canPay(int coin, int payment) { return coin > payment; }
    // "やるき-10pt", "やるき+5pt"
    static std::string costLine(int cost);
    // "× 300カルマ"
    static std::string paymentLine(int cost);
    // The lock text for a star total.
    static std::string lockLine(int star);

    eng::Node* shopBuyButton = nullptr;
    eng::Text* titleText = nullptr;
    eng::Text* descriptionText = nullptr;
    eng::Text* costText = nullptr;
    eng::Text* paymentText = nullptr;

  private:
    void setButton(bool interactable, const char* picture, bool redPrice);
    eng::Node* lock_ = nullptr;
};
