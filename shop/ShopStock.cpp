/*
 * Loads each shop table through one template: read the table, cut it to the stored User_Rank,
 * replace the target list. At rank 2, rows of rank 1 and 2 stay and rank 3 is dropped.
 */
#include "shop/ShopStock.h"

#include "persistence/StoredValues.h"

namespace {

template <class Base, class Row> void loadForRank(eng::Game& game, const char* path, std::vector<Row>& out) {
    Base base;
    base.loadMaster(game, path);
    out = ShopStock::forRank(base.all(), StoredValues::of(game).readEnc(prefkey::User_Rank));
}

} // namespace

void ShopStock::setLoadStrategy(eng::Game& game) {
    loadForRank<ShopStrategyTable>(game, shopStrategyMasterPath, shopStrategyMasterList);
}

void ShopStock::setLoadItem(eng::Game& game) {
    loadForRank<ShopItemTable>(game, shopItemMasterPath, shopItemMasterList);
}

void ShopStock::setLoadSpecial(eng::Game& game) {
    loadForRank<ShopExtraTable>(game, shopSpecialMasterPath, shopSpecialMasterList);
}
