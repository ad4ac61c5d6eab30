/*
 * Reads a shop table and keeps the rows ForRank returns for the stored User_Rank. The three
 * loaders differ only in table, path and target list, and each load replaces the former rows.
 */
#include "shop/ShopLoader.h"

#include "persistence/ZDatabase.h"

namespace {

template <class Base, class Row> void loadForRank(const char* path, std::vector<Row>& out) {
    Base base;
    base.LoadMaster(path);
    out = ShopLoader::ForRank(base.All(), ZDatabase::ReadEnc(prefkey::User_Rank));
}

} // namespace

void ShopLoader::SetLoadStrategy() {
    loadForRank<ShopStrategyMasterBase>(shopStrategyMasterPath, shopStrategyMasterList);
}

void ShopLoader::SetLoadItem() {
    loadForRank<ShopItemMasterBase>(shopItemMasterPath, shopItemMasterList);
}

void ShopLoader::SetLoadSpecial() {
    loadForRank<ShopSpecialMasterBase>(shopSpecialMasterPath, shopSpecialMasterList);
}
