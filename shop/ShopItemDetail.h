// The detail panel under the shop grid: title, description, motivation cost (strategies only),
// price, and the buy button, which is enabled only while the player has strictly more coins than
// the price. Children: "Title", "Description", "Cost", "Payment", "BuyButton" (with its picture
// child "Image") and "Lock" (with "Text"), which covers the panel while the star total is short.
#pragma once

#include "engine/Component.h"
#include "master/ShopItemMaster.h"
#include "master/ShopSpecialMaster.h"
#include "master/StrategyMaster.h"

namespace eng {
class Text;
class Button;
} // namespace eng

class ShopItemDetail : public eng::Component {
  public:
    void awake() override;

    void SetStrategyDetail(const StrategyMaster& strategy, int payment, bool isSoldOut, int star);
    void SetItemDetail(const ShopItemMaster& item, bool isSoldOut);
    void SetSpecialDetail(const ShopSpecialMaster& item, bool isSoldOut);
    // What the panel shows when the tab has nothing for sale at the player's rank.
    void SetEmpty();
    void isCheckCanPayment(bool isSoldOut, int payment, int star);

    // The buy button's two tests: the star total reaches the entry's, and the purse holds strictly
    // more coins than the price (the shop never takes the last coin).
    static bool StarsReached(int userStar, int star) { return userStar >= star; }
    static bool CanPay(int coin, int payment) { return coin > payment; }
    // "やるき-10pt", "やるき+5pt"
    static std::string CostLine(int cost);
    // "× 300カルマ"
    static std::string PaymentLine(int cost);
    // The lock text for a star total.
    static std::string LockLine(int star);

    eng::Node* shopBuyButton = nullptr;
    eng::Text* TitleText = nullptr;
    eng::Text* DescriptionText = nullptr;
    eng::Text* CostText = nullptr;
    eng::Text* PaymentText = nullptr;

  private:
    void setButton(bool interactable, const char* picture, bool redPrice);
    eng::Node* lock_ = nullptr;
};
