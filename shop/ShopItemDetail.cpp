/*
 * Fills the detail panel for the picked entry. The three methods that show goods write the texts
 * and end in isCheckCanPayment, which reads the stored coins and stars and picks the lock or the
 * button's state; SetEmpty sets those itself. awake must run first, since it finds the widgets the
 * others write to.
 */
#include "shop/ShopItemDetail.h"

#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "persistence/ZDatabase.h"

namespace {

const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kRed{1, 0.25f, 0.25f, 1};

// Items and specials show alike: name, description and price, with no motivation cost.
template <class Goods> void showGoods(ShopItemDetail& d, const Goods& item, bool isSoldOut) {
    d.TitleText->setText(item.name);
    d.DescriptionText->setText(item.description);
    d.CostText->node().setActive(false);
    // SetEmpty hides this line, so it has to be shown again here.
    d.PaymentText->node().setActive(true);
    d.PaymentText->setText(ShopItemDetail::PaymentLine(item.cost));
    d.isCheckCanPayment(isSoldOut, item.cost, item.star);
}

} // namespace

void ShopItemDetail::awake() {
    TitleText = &eng::textOf(require("Title"));
    DescriptionText = &eng::textOf(require("Description"));
    CostText = &eng::textOf(require("Cost"));
    PaymentText = &eng::textOf(require("Payment"));
    shopBuyButton = &require("BuyButton");
    eng::buttonOf(*shopBuyButton);
    eng::imageOf(require("BuyButton/Image"));
    lock_ = &require("Lock");
    eng::textOf(require("Lock/Text"));
}

std::string ShopItemDetail::CostLine(int cost) {
    // to_string writes a minus itself, so only the plus is added: 5 gives "+5", -10 gives "-10"
    // and 0 stays "0".
    return "やるき" + std::string(cost > 0 ? "+" : "") + std::to_string(cost) + "pt";
}

std::string ShopItemDetail::PaymentLine(int cost) {
    return "× " + std::to_string(cost) + "カルマ";
}

std::string ShopItemDetail::LockLine(int star) {
    return "クリアランクが<color=#F4FF3CFF>合計" + std::to_string(star) +
           "以上</color>になったらまた来てね！";
}

void ShopItemDetail::SetStrategyDetail(const StrategyMaster& strategy, int payment, bool isSoldOut,
                                       int star) {
    TitleText->setText(strategy.title);
    DescriptionText->setText(strategy.text);
    CostText->node().setActive(true);
    CostText->setText(CostLine(strategy.cost));
    PaymentText->node().setActive(true);
    PaymentText->setText(PaymentLine(payment));
    isCheckCanPayment(isSoldOut, payment, star);
}

void ShopItemDetail::SetItemDetail(const ShopItemMaster& item, bool isSoldOut) {
    showGoods(*this, item, isSoldOut);
}

void ShopItemDetail::SetSpecialDetail(const ShopSpecialMaster& item, bool isSoldOut) {
    showGoods(*this, item, isSoldOut);
}

void ShopItemDetail::SetEmpty() {
    TitleText->setText("ただいま入荷まち");
    DescriptionText->setText("ランクがあがったら、また見にきてね！　新しい品物を仕入れておくよ。");
    CostText->node().setActive(false);
    PaymentText->node().setActive(false);
    // A lock left from the entry shown before would otherwise stay over this text.
    lock_->setActive(false);
    setButton(false, "shop_buy_button2", false);
}

void ShopItemDetail::isCheckCanPayment(bool isSoldOut, int payment, int star) {
    int coin = ZDatabase::ReadEnc(prefkey::User_Coin);
    int userStar = ZDatabase::ReadEnc(prefkey::User_Star);
    // Stars come first and end the check: a short total shows the lock whether or not the entry is
    // sold or affordable.
    if (!StarsReached(userStar, star)) {
        lock_->setActive(true);
        eng::textOf(*lock_->find("Text")).setText(LockLine(star));
        return;
    }
    lock_->setActive(false);
    // Sold is tested before the price, so a sold entry does not get the red price. At a price of
    // 300, 300 coins give the red price and 301 enable the button.
    if (isSoldOut)
        setButton(false, "shop_buy_button2", false);
    else if (CanPay(coin, payment))
        setButton(true, "shop_buy_button1", false);
    else
        setButton(false, "shop_buy_button3", true);
}

// Enabled state, picture and price colour are set together, so none of them carries over from an
// earlier call.
void ShopItemDetail::setButton(bool interactable, const char* picture, bool redPrice) {
    eng::buttonOf(*shopBuyButton).interactable = interactable;
    eng::imageOf(*shopBuyButton->find("Image")).setSprite(picture);
    PaymentText->textColor = redPrice ? kRed : kWhite;
}
