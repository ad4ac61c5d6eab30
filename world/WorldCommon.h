// Small pieces the world map, the stage list and the talk view share: the record database, the
// areas of a region and the region's pictures from "worldasset".
#pragma once

#include <string>
#include <vector>

class DataService;
namespace eng {
class Game;
}
struct WorldMaster;

namespace world {

// The area rows of 1-based region `region` (world_id / 100 == region) from the shared world
// master, in table order; pointers into the cached list.
std::vector<WorldMaster*> regionRows(eng::Game& game, int region);
// The area row with `areaId`, or nothing.
WorldMaster* areaRow(eng::Game& game, int areaId);
// "@worldasset/<name>" when the "worldasset" archive can be opened, else "" (pictures then keep
// what the scene gave them).
std::string worldAssetSprite(eng::Game& game, const std::string& name);

} // namespace world
