#include "shop/ShopLoader.h"

#include "persistence/ZDatabase.h"

namespace {

template <class Base, class Row> void loadForRank(const char* path, std::vector<Row>& out) {
    Base base;
    base.LoadMaster(path);
    int rank = ZDatabase::ReadEnc(prefkey::User_Rank);
    out.clear();
    for (const Row& row : base.All())
        if (row.rank <= rank) out.push_back(row);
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
