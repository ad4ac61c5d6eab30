/*
 * Hands out shared master lists that are read on first request and kept with the current game. A
 * getter picks its list from the game's Lists object and passes it with its table path to cached,
 * which loads only when the list is empty.
 */
#include "master/StaticMasterLoader.h"

#include "engine/Game.h"

namespace {

// An empty list stands for "not loaded yet", so a table without records is read again on the next
// request. Callers get a reference to the shared list itself, and their changes stay in it.
template <class Base, class T> std::vector<T>& cached(std::vector<T>& list, const char* path) {
    if (list.empty()) {
        Base loader;
        loader.LoadMaster(path);
        list = std::move(loader.body);
    }
    return list;
}

} // namespace

StaticMasterLoader::Lists& StaticMasterLoader::lists() {
    eng::Game& g = eng::currentGame();
    // The first call for a game creates its Lists; later calls find the same object.
    if (auto* l = g.object<Lists>()) return *l;
    return g.setObject(std::make_shared<Lists>());
}

std::vector<WorldMaster>& StaticMasterLoader::GetWorldMaster() {
    return cached<WorldMasterBase>(lists().worldMasterList, "Master/worldmap_master");
}

std::vector<StrategyMaster>& StaticMasterLoader::GetStrategyMaster() {
    return cached<StrategyMasterBase>(lists().strategyMasterList, "Master/strategy_master");
}

std::vector<ArmMaster>& StaticMasterLoader::GetArmMaster() {
    return cached<ArmMasterBase>(lists().armMasterList, "Master/arm_master");
}

std::vector<StoryManagerMaster>& StaticMasterLoader::GetStoryManagerMaster() {
    return cached<StoryManagerMasterBase>(lists().storyManagerMasterList, "Master/story_manager_master");
}

std::vector<EnemyMaster>& StaticMasterLoader::GetBossMaster() {
    return cached<EnemyMasterBase>(lists().bossMasterList, "Master/boss_enemy_master");
}

std::vector<EnemyMaster>& StaticMasterLoader::GetEnemyMaster() {
    return cached<EnemyMasterBase>(lists().enemyMasterList, "Master/enemy_master");
}
