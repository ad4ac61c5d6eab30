#include "shop/ShopStock.h"

#include "persistence/StoredValues.h"

namespace {

template <class Base, class Row> void loadForRank(const char* path, std::vector<Row>& out) {
    Base base;
    base.loadMaster(path);
    out = ShopStock::forRank(base.all(), StoredValues::readEnc(prefkey::User_Rank));
}

} // namespace

void ShopStock::setLoadStrategy() {
    loadForRank<ShopStrategyTable>(shopStrategyMasterPath, shopStrategyMasterList);
}

void ShopStock::setLoadItem() {
    loadForRank<ShopItemTable>(shopItemMasterPath, shopItemMasterList);
}

void ShopStock::setLoadSpecial() {
    loadForRank<ShopSpecialTable>(shopSpecialMasterPath, shopSpecialMasterList);
}
