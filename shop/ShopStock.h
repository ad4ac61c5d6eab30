// The shop's goods for the player's rank: the three shop tables, each read the first time its tab
// is built and kept for the life of the screen (a rank reached meanwhile shows at the next visit).
#pragma once

#include "master/ShopExtraMaster.h"
#include "master/ShopItemMaster.h"
#include "master/ShopStrategyMaster.h"

#include <vector>

namespace eng {
class Game;
}

class ShopStock {
  public:
    static constexpr const char* shopStrategyMasterPath = "Master/shop_strategy";
    static constexpr const char* shopItemMasterPath = "Master/shop_item";
    static constexpr const char* shopSpecialMasterPath = "Master/shop_special";

    // The rows of a shop table offered at a player rank: those whose rank is at most it.
    template <class Row> static std::vector<Row> forRank(const std::vector<Row>& rows, int userRank) {
        std::vector<Row> out;
        for (const Row& row : rows)
            if (row.rank <= userRank) out.push_back(row);
        return out;
    }

    // Each reads its table and keeps the rows whose rank is at most User_Rank.
    void setLoadStrategy(eng::Game& game);
    void setLoadItem(eng::Game& game);
    void setLoadSpecial(eng::Game& game);

    std::vector<ShopStrategyMaster> shopStrategyMasterList;
    std::vector<ShopItemMaster> shopItemMasterList;
    std::vector<ShopExtraMaster> shopSpecialMasterList;
};
