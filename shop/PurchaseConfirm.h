// The purchase confirmation of the shop: names the good and its price, and on "いえす！" pays,
// records the purchase and applies the good (a strategy card and its deck upgrade, a higher
// motivation ceiling, or a special whose story plays at once over the shop).
//
// Layout, under the node carrying "ShopBuy" (hidden until the buy button is pressed):
//   Window/BuyText, Window/YesButton (label "Window/YesButton/Text"), Window/NoButton
#pragma once

#include "engine/Component.h"
#include "persistence/UserDeck.h"

#include <functional>
#include <vector>

namespace eng {
class Text;
}
class HeaderBar;
class ShopStock;

class PurchaseConfirm : public eng::Component {
  public:
    void awake() override;

    void setBuyStrategyConfirm(int tabId, int itemId, int strategyId);
    void setBuyItemConfirm(int tabId, int itemId);
    void setBuySpecialConfirm(int tabId, int itemId);
    void buy();
    void close(bool buy);

    static std::string strategyQuestion(const std::string& name, int payment);
    static std::string goodsQuestion(const std::string& name, int payment);
    static std::string yesLabel(int payment);
    // Every item raises the motivation ceiling by this much (and fills motivation up to it).
    static constexpr int kItemMaxHP = 10;
    // The deck slot (index into `deck`, table order) that a bought strategy replaces: the first of
    // the same family at a lower level, for a level of 2 or more; -1 when none changes.
    static int upgradedSlot(const std::vector<UserDeck>& deck, int strategyId);

    HeaderBar* header = nullptr;
    // Told after a purchase is saved, before the question closes (the list marks what is sold).
    std::function<void()> onBought;
    eng::Text* buyText = nullptr;
    eng::Text* buyButtonText = nullptr;
    ShopStock* shopLoader = nullptr;
    int tabId = 0;
    int itemId = 0;
    int strategyId = 0;
    int payment = 0;
    int storyId = 0;

  private:
    void show(const std::string& question);
    void buyStrategy(int coinBefore);
    void buyItem(int coinBefore);
    void buySpecial(int coinBefore);
};
