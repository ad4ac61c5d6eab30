/*
 * Looks up rows of the shared world master and names pictures in the "worldasset" archive. Rows
 * are handed out as pointers into the shared table, so a user_star written through one is seen by
 * later lookups.
 */
#include "world/WorldCommon.h"

#include "master/AssetLoader.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "shell/SystemBase.h"

#include <stdexcept>

namespace world {

std::vector<WorldMaster*> regionRows(eng::Game& game, int region) {
    std::vector<WorldMaster*> rows;
    // Integer division drops the area number: 203 / 100 is region 2.
    for (WorldMaster& row : SharedTables::of(game).getWorldMaster())
        if (row.world_id / 100 == region) rows.push_back(&row);
    return rows;
}

WorldMaster* areaRow(eng::Game& game, int areaId) {
    for (WorldMaster& row : SharedTables::of(game).getWorldMaster())
        if (row.world_id == areaId) return &row;
    return nullptr;
}

std::string worldAssetSprite(eng::Game& game, const std::string& name) {
    if (!AssetLoader::readAssetBundleAssetBundle(game, "worldasset")) return "";
    return "@worldasset/" + name;
}

} // namespace world
