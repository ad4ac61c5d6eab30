/*
 * Fills the shop's detail panel for one selected entry and decides whether it can be bought. The
 * setters write the texts, switch the price and motivation lines on or off, and then hand over to
 * isCheckCanPayment(), which compares the stored coins and stars with the entry and sets the lock
 * or the button. The same nodes are reused for each entry, so a setter must also undo what the
 * previous one hid or showed. awake() has to run first.
 */
#include "shop/ShopDetailPanel.h"

#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "persistence/StoredValues.h"

namespace {

const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kRed{1, 0.25f, 0.25f, 1};

// Items and specials show alike: name, description and price, with no motivation cost.
template <class Goods> void showGoods(ShopDetailPanel& d, const Goods& item, bool isSoldOut) {
    d.titleText->setText(item.name);
    d.descriptionText->setText(item.description);
    d.costText->node().setActive(false);
    d.paymentText->node().setActive(true);
    d.paymentText->setText(ShopDetailPanel::paymentLine(item.cost));
    d.isCheckCanPayment(isSoldOut, item.cost, item.star);
}

} // namespace

void ShopDetailPanel::awake() {
    titleText = &eng::textOf(require("Title"));
    descriptionText = &eng::textOf(require("Description"));
    costText = &eng::textOf(require("Cost"));
    paymentText = &eng::textOf(require("Payment"));
    shopBuyButton = &require("BuyButton");
    // The results of this lookup and those of the image and lock text are not kept; setButton()
    // and isCheckCanPayment() fetch the same parts again when they need them.
    eng::buttonOf(*shopBuyButton);
    eng::imageOf(require("BuyButton/Image"));
    lock_ = &require("Lock");
    eng::textOf(require("Lock/Text"));
}

// Only the plus sign is added by hand, since to_string already writes the minus; a cost of 0 gives
// "やるき0pt" with no sign.
std::string ShopDetailPanel::costLine(int cost) {
    return "やるき" + std::string(cost > 0 ? "+" : "") + std::to_string(cost) + "pt";
}

std::string ShopDetailPanel::paymentLine(int cost) {
    return "× " + std::to_string(cost) + "カルマ";
}

std::string ShopDetailPanel::lockLine(int star) {
    return "クリアランクが<color=#F4FF3CFF>合計" + std::to_string(star) +
           "以上</color>になったらまた来てね！";
}

void ShopDetailPanel::setStrategyDetail(const StrategyMaster& strategy, int payment, bool isSoldOut,
                                        int star) {
    titleText->setText(strategy.title);
    descriptionText->setText(strategy.text);
    // Switched on again because items, specials and the empty panel hide this line. strategy.cost
    // is the motivation cost, while payment is the price in the shop.
    costText->node().setActive(true);
    costText->setText(costLine(strategy.cost));
    paymentText->node().setActive(true);
    paymentText->setText(paymentLine(payment));
    isCheckCanPayment(isSoldOut, payment, star);
}

void ShopDetailPanel::setItemDetail(const ShopItemMaster& item, bool isSoldOut) {
    showGoods(*this, item, isSoldOut);
}

void ShopDetailPanel::setSpecialDetail(const ShopExtraMaster& item, bool isSoldOut) {
    showGoods(*this, item, isSoldOut);
}

void ShopDetailPanel::setEmpty() {
    titleText->setText("ただいま入荷まち");
    descriptionText->setText("ランクがあがったら、また見にきてね！　新しい品物を仕入れておくよ。");
    costText->node().setActive(false);
    paymentText->node().setActive(false);
    // Clears a lock left by an entry shown earlier, which would otherwise stay over the empty
    // message.
    lock_->setActive(false);
    setButton(false, "shop_buy_button2", false);
}

void ShopDetailPanel::isCheckCanPayment(bool isSoldOut, int payment, int star) {
    int coin = StoredValues::of(game()).readEnc(prefkey::User_Coin);
    int userStar = StoredValues::of(game()).readEnc(prefkey::User_Star);
    // Stars are tested first, so an entry short of stars shows the lock even when it is sold out
    // or too expensive.
    if (!starsReached(userStar, star)) {
        lock_->setActive(true);
        eng::textOf(*lock_->find("Text")).setText(lockLine(star));
        return;
    }
    lock_->setActive(false);
    // Sold out is tested before the purse, so a sold entry keeps a white price even if the player
    // could not pay. With 300 coins and a price of 300, canPay() is false and the price turns red;
    // 301 coins enable the button.
    if (isSoldOut)
        setButton(false, "shop_buy_button2", false);
    else if (canPay(coin, payment))
        setButton(true, "shop_buy_button1", false);
    else
        setButton(false, "shop_buy_button3", true);
}

void ShopDetailPanel::setButton(bool interactable, const char* picture, bool redPrice) {
    eng::buttonOf(*shopBuyButton).interactable = interactable;
    eng::imageOf(*shopBuyButton->find("Image")).setSprite(picture);
    // Set on each call, so the red from an unaffordable entry does not carry over to the next one.
    paymentText->textColor = redPrice ? kRed : kWhite;
}
