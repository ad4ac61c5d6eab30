/*
 * Loads the master tables through a short-lived game object and returns them as one self-contained
 * value. loadTables reads the regions from 1 upward, then the shared, gacha, shop and battle log
 * tables, and finally cross-checks them with the same lookups that the simulation uses later.
 * Those lookups return null for an unknown id, and Player dereferences several of them directly,
 * which is why a gap must stop the load.
 */
#include "simulate/SimTables.h"

#include "engine/Game.h"
#include "master/AssetLoader.h"
#include "master/EnemyMaster.h"
#include "master/SharedTables.h"

#include <algorithm>
#include <stdexcept>

namespace simulate {

namespace {

// The auto return type drops a reference, so the rows leave by value and outlive the local loader.
template <class Base> auto readTable(eng::Game& game, const std::string& path) {
    Base base;
    base.loadMaster(game, path);
    return base.all();
}

// The first row with the id wins when an id repeats. The pointer leads into the vector itself, so
// it is good only while the table stays in place.
template <class Row, class Id> const Row* byId(const std::vector<Row>& rows, Id Row::*field, int id) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.*field == id; });
    return it == rows.end() ? nullptr : &*it;
}

} // namespace

// The region is the id without its last four digits: 10101 / 10000 is 1. Null means either a
// region that was not loaded or an id absent from its table.
const StageMaster* Tables::stage(int stageId) const {
    auto it = regions.find(stageId / 10000);
    return it == regions.end() ? nullptr : byId(it->second, &StageMaster::stage_id, stageId);
}

const ArmMaster* Tables::arm(int armId) const {
    return byId(arms, &ArmMaster::arm_id, armId);
}

const StrategyMaster* Tables::strategy(int strategyId) const {
    return byId(strategies, &StrategyMaster::strategy_id, strategyId);
}

Tables loadTables(const std::vector<std::string>& dataDirs, int lastRegion) {
    eng::Platform p;
    p.dataDirs = dataDirs;
    p.archiveFolder = AssetLoader::kArchiveFolder;
    eng::Game game(p);

    Tables t;
    for (const std::string& d : dataDirs)
        t.source += (t.source.empty() ? "" : ", ") + d;
    try {
        for (int region = 1; region <= lastRegion; ++region) {
            auto stages =
                readTable<StageTable>(game, "Master/StageMaster/stage_master_" + std::to_string(region));
            if (stages.empty())
                throw std::runtime_error("Master/StageMaster/stage_master_" + std::to_string(region) +
                                         " has no stages");
            t.regions[region] = std::move(stages);
        }
        for (const EnemyMaster& b : SharedTables::of(game).getBossMaster())
            t.bossStages.insert(b.id);
        t.arms = SharedTables::of(game).getArmMaster();
        t.strategies = SharedTables::of(game).getStrategyMaster();
        t.pool = readTable<GachaTable>(game, "Master/gacha_master");
        t.shopStrategy = readTable<ShopStrategyTable>(game, "Master/shop_strategy");
        t.shopItem = readTable<ShopItemTable>(game, "Master/shop_item");
        t.shopSpecial = readTable<ShopExtraTable>(game, "Master/shop_special");
        t.battleLog = readTable<BattleLogTable>(game, "Master/battle_log_master");
    } catch (const MasterLoadError& e) {
        throw std::runtime_error(e.what());
    }

    if (t.pool.empty()) throw std::runtime_error("Master/gacha_master has no weapons to draw");
    for (const GachaMaster& g : t.pool)
        if (!t.arm(g.weapon_id))
            throw std::runtime_error("weapon " + std::to_string(g.weapon_id) +
                                     " of Master/gacha_master is not in Master/arm_master");
    // A bought card joins the player's owned cards, whose strategy rows are then read without a
    // null check.
    for (const ShopStrategyMaster& s : t.shopStrategy)
        if (!t.strategy(s.strategy_id))
            throw std::runtime_error("strategy " + std::to_string(s.strategy_id) +
                                     " of Master/shop_strategy is not in Master/strategy_master");
    // Player starts with these seven cards, so the list must follow kStartOwned in Simulator.cpp.
    for (int id : {101, 201, 301, 401, 501, 601, 701})
        if (!t.strategy(id))
            throw std::runtime_error("starting strategy " + std::to_string(id) +
                                     " is not in Master/strategy_master");
    for (auto& [region, stages] : t.regions)
        for (const StageMaster& s : stages)
            if (s.difficult <= 0)
                throw std::runtime_error("stage " + std::to_string(s.stage_id) + " has difficult " +
                                         std::to_string(s.difficult) + " (the success rate divides by it)");
    return t;
}

} // namespace simulate
