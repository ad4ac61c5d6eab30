#include "master/SharedTables.h"

#include "engine/Game.h"

namespace {

template <class Base, class T> std::vector<T>& cached(std::vector<T>& list, const char* path) {
    if (list.empty()) {
        Base loader;
        loader.loadMaster(path);
        list = std::move(loader.body);
    }
    return list;
}

} // namespace

SharedTables::Lists& SharedTables::lists() {
    eng::Game& g = eng::currentGame();
    if (auto* l = g.object<Lists>()) return *l;
    return g.setObject(std::make_shared<Lists>());
}

std::vector<WorldMaster>& SharedTables::getWorldMaster() {
    return cached<WorldTable>(lists().worldMasterList, "Master/worldmap_master");
}

std::vector<StrategyMaster>& SharedTables::getStrategyMaster() {
    return cached<StrategyTable>(lists().strategyMasterList, "Master/strategy_master");
}

std::vector<ArmMaster>& SharedTables::getArmMaster() {
    return cached<ArmTable>(lists().armMasterList, "Master/arm_master");
}

std::vector<StoryManagerMaster>& SharedTables::getStoryManagerMaster() {
    return cached<StoryManagerTable>(lists().storyManagerMasterList, "Master/story_manager_master");
}

std::vector<EnemyMaster>& SharedTables::getBossMaster() {
    return cached<EnemyTable>(lists().bossMasterList, "Master/boss_enemy_master");
}

std::vector<EnemyMaster>& SharedTables::getEnemyMaster() {
    return cached<EnemyTable>(lists().enemyMasterList, "Master/enemy_master");
}
