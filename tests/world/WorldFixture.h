// The world map scene in a headless game: a prepared save, the scene loaded from the title, and
// short ways to the map's parts, the stage records and the sounds played.
#pragma once

#include "support/GameFixture.h"

#include "engine/Widgets.h"
#include "persistence/UserStage.h"
#include "world/AreaTile.h"
#include "world/PlayerMarker.h"
#include "world/RegionHeader.h"
#include "world/StageList.h"
#include "world/StageTile.h"
#include "world/TalkView.h"
#include "world/WorldMapScreen.h"

#include <map>
#include <string>
#include <vector>

namespace worldtest {

class WorldTest : public testsupport::GameTest {
  protected:
    // A player past the tutorial with `prefs` on top, on the world map (its start has run). The
    // effects heard so far are forgotten.
    void openWorld(std::map<std::string, std::string> prefs = {});
    // Loads the world map again (as the home tab would) and lets it start.
    void reenterWorld();
    // Stage records, through the game's record database.
    void addStage(int stageId, int rank, std::vector<int> weak = {0, 0, 0, 0, 0});
    std::vector<UserStage> stages();
    const UserStage* stage(int stageId);

    WorldMapScreen& map();
    RegionHeader& selector();
    AreaTile& tile(int area);
    PlayerMarker& marker();
    StageList& list();
    TalkView& talk();
    eng::Node& node(const std::string& path); // "WorldScene:Canvas/" + path
    bool active(const std::string& path) { return node(path).activeInHierarchy(); }
    std::string sprite(const std::string& path);
    std::string pref(const std::string& key);

    std::vector<std::string>& effects() { return session().recorders().audio->effects; }
    bool heard(const std::string& id);
    void frames(int n) { session().frames(n); }

    std::vector<UserStage> cache_;
};

} // namespace worldtest
