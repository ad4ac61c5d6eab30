/*
 * Keeps the shared master lists of one game and reads each on demand. The getters go through
 * cached() and the id lookups go through the getters, so a lookup can itself cause the first read.
 */
#include "master/SharedTables.h"

#include "engine/Game.h"

template <class Reader, class T>
std::vector<T>& SharedTables::cached(std::vector<T>& list, const char* path) {
    // Emptiness doubles as the mark for "not read yet", so clearing a list makes the next request
    // read its table again.
    if (list.empty()) {
        Reader reader;
        reader.loadMaster(game_, path);
        list = std::move(reader.body);
    }
    return list;
}

SharedTables& SharedTables::of(eng::Game& game) {
    if (auto* tables = game.object<SharedTables>()) return *tables;
    return game.setObject(std::make_shared<SharedTables>(game));
}

std::vector<WorldMaster>& SharedTables::getWorldMaster() {
    return cached<WorldTable>(worldMasterList, "Master/worldmap_master");
}

std::vector<StrategyMaster>& SharedTables::getStrategyMaster() {
    return cached<StrategyTable>(strategyMasterList, "Master/strategy_master");
}

std::vector<ArmMaster>& SharedTables::getArmMaster() {
    return cached<ArmTable>(armMasterList, "Master/arm_master");
}

std::vector<StoryManagerMaster>& SharedTables::getStoryManagerMaster() {
    return cached<StoryManagerTable>(storyManagerMasterList, "Master/story_manager_master");
}

std::vector<EnemyMaster>& SharedTables::getBossMaster() {
    return cached<EnemyTable>(bossMasterList, "Master/boss_enemy_master");
}

std::vector<EnemyMaster>& SharedTables::getEnemyMaster() {
    return cached<EnemyTable>(enemyMasterList, "Master/enemy_master");
}

// Searches from the front and returns a pointer into the shared list, which stays valid only until
// that list is resized or refilled.
const StrategyMaster* SharedTables::strategy(int strategyId) {
    for (const StrategyMaster& s : getStrategyMaster())
        if (s.strategy_id == strategyId) return &s;
    return nullptr;
}

const ArmMaster* SharedTables::arm(int armId) {
    for (const ArmMaster& a : getArmMaster())
        if (a.arm_id == armId) return &a;
    return nullptr;
}
