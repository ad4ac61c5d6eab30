/*
 * Brings a headless game onto the world map and gives the tests short reads of what is there.
 * openWorld writes the save before the launch, lets the title start and then goes through
 * reenterWorld. Records can go in only once the title has run, so tests add them after openWorld
 * and enter the map again.
 */
#include "WorldFixture.h"

#include "engine/Game.h"
#include "persistence/DataService.h"
#include "shell/SystemBase.h"
#include "world/AreaTile.h"
#include "world/PlayerMarker.h"
#include "world/RegionHeader.h"
#include "world/StageList.h"
#include "world/TalkView.h"
#include "world/WorldMapScreen.h"

#include <algorithm>

namespace worldtest {

void WorldTest::openWorld(std::map<std::string, std::string> prefs) {
    // emplace leaves an existing key alone, so a test that passes its own User_Tutorial keeps it.
    prefs.emplace("User_Tutorial", "4");
    prepareSave(prefs);
    launch();
    session().frames(2); // the title's start-up creates the record tables
    reenterWorld();
}

void WorldTest::reenterWorld() {
    game().scenes().load("WorldScene");
    // Cleared between the load and the frames, so sounds from the map's own start are still
    // recorded.
    effects().clear();
    session().frames(2);
    ASSERT_TRUE(session().sceneLoaded("WorldScene"));
}

void WorldTest::addStage(int stageId, int rank, std::vector<int> weak) {
    // Short lists are padded with zeros, so the five reads below stay in range.
    weak.resize(5, 0);
    UserStage r;
    r.StageId = stageId;
    r.Clear = rank > 0 ? 1 : 0;
    r.Rank = rank;
    r.WeakType1 = weak[0];
    r.WeakType2 = weak[1];
    r.WeakType3 = weak[2];
    r.WeakType4 = weak[3];
    r.WeakType5 = weak[4];
    DataService::of(game()).insert(r);
}

std::vector<UserStage> WorldTest::stages() {
    return DataService::of(game()).read<UserStage>();
}

const UserStage* WorldTest::stage(int stageId) {
    // The returned pointer points into cache_, so the next call to stage() invalidates it.
    cache_ = stages();
    auto it =
        std::find_if(cache_.begin(), cache_.end(), [&](const UserStage& r) { return r.StageId == stageId; });
    return it == cache_.end() ? nullptr : &*it;
}

eng::Node& WorldTest::node(const std::string& path) {
    eng::Node* n = session().find("WorldScene:Canvas/" + path);
    if (!n) throw std::runtime_error("no node WorldScene:Canvas/" + path);
    return *n;
}

WorldMapScreen& WorldTest::map() {
    return *node("WorldSelect").get<WorldMapScreen>();
}
RegionHeader& WorldTest::selector() {
    return *node("WorldSelect").get<RegionHeader>();
}
AreaTile& WorldTest::tile(int area) {
    // Areas count from 1, the list from 0; at() throws for an area without a tile.
    return *map().mapTipList.at(static_cast<size_t>(area - 1));
}
PlayerMarker& WorldTest::marker() {
    return *map().playerMapTip;
}
StageList& WorldTest::list() {
    return *node("StageSelect").get<StageList>();
}
TalkView& WorldTest::talk() {
    return *node("TalkView").get<TalkView>();
}

std::string WorldTest::sprite(const std::string& path) {
    auto* img = node(path).get<eng::Image>();
    return img ? img->sprite() : "<no image>";
}

std::string WorldTest::pref(const std::string& key) {
    auto v = session().readPref(key);
    return v ? *v : "<missing>";
}

bool WorldTest::heard(const std::string& id) {
    return std::find(effects().begin(), effects().end(), id) != effects().end();
}

} // namespace worldtest
