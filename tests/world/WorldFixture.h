// The world map scene in a headless game: a prepared save, the scene loaded from the title, and
// short ways to the map's parts, the stage records and the sounds played.
#pragma once

#include "support/GameFixture.h"

#include "engine/Widgets.h"
#include "persistence/UserStage.h"
#include "world/MapTip.h"
#include "world/PlayerMapTip.h"
#include "world/StageSelectManager.h"
#include "world/StageTip.h"
#include "world/TalkViewManager.h"
#include "world/WorldMapManager.h"
#include "world/WorldSelector.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace worldtest {

class WorldTest : public testsupport::GameTest {
  protected:
    void TearDown() override;
    // A player past the tutorial with `prefs` on top, on the world map (its start has run). The
    // effects heard so far are forgotten. From then on the test body runs with the game current,
    // so it may call the screens' methods directly.
    void openWorld(std::map<std::string, std::string> prefs = {});
    // Loads the world map again (as the home tab would) and lets it start.
    void reenterWorld();
    // Stage records, through the game's record database.
    void addStage(int stageId, int rank, std::vector<int> weak = {0, 0, 0, 0, 0});
    std::vector<UserStage> stages();
    const UserStage* stage(int stageId);

    WorldMapManager& map();
    WorldSelector& selector();
    MapTip& tile(int area);
    PlayerMapTip& marker();
    StageSelectManager& list();
    TalkViewManager& talk();
    eng::Node& node(const std::string& path); // "WorldScene:Canvas/" + path
    bool active(const std::string& path) { return node(path).activeInHierarchy(); }
    std::string sprite(const std::string& path);
    std::string pref(const std::string& key);

    std::vector<std::string>& effects() { return session().recorders().audio->effects; }
    bool heard(const std::string& id);
    void frames(int n) { session().frames(n); }

    std::vector<UserStage> cache_;
    std::optional<eng::Game::Activation> active_;
};

} // namespace worldtest
