#include "StoryFixture.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/DataService.h"
#include "shell/SystemBase.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace storytest {

namespace fs = std::filesystem;

void StoryGameTest::SetUp() {
    GameTest::SetUp();
    fs::path scenes = extra_.path() / "Scenes";
    fs::create_directories(scenes);
    for (const char* name : {"WorldScene", "StandbyScene", "BattleScene", "ShopScene", "CollectionScene"}) {
        std::ofstream(scenes / (std::string(name) + ".json"))
            << R"({"nodes": [{"name": "Canvas", "size": [1080, 1920], "components": ["MGSceneManager"],
                 "children": [{"name": "Background", "size": [1080, 1920], "image": {"sprite": "UI/white"}},
                              {"prefab": "Headder"},
                              {"name": "Title", "size": [800, 100], "text": {"text": ")"
            << name << R"("}},
                              {"prefab": "TabBar"}, {"prefab": "Dialog"}]}]})";
    }
    std::string dir = extra_.str();
    reopen([dir](driver::Options& o) { o.dataDirs.insert(o.dataDirs.begin(), dir); });
}

void StoryGameTest::addStories(const std::map<int, std::vector<Line>>& stories) {
    fs::path master = extra_.path() / "Master";
    fs::create_directories(master);
    std::ifstream shipped(fs::path(ZK_TEST_SRC_DATA) / "Master" / "story_manager_master.csv");
    std::stringstream header;
    header << shipped.rdbuf();
    std::string table = header.str();
    if (!table.empty() && table.back() != '\n') table += "\n";
    for (auto& [id, lines] : stories) {
        table += std::to_string(id) + ",テストのおはなし" + std::to_string(id) + ",テスト,1\n";
        std::ofstream out(master / ("story_master_" + std::to_string(id) + ".csv"));
        out << "story_id,story_manager_id,name_type,name,text,character_1,effect_1,c1,cname1,cface1,"
               "character_2,effect_2,c2,cname2,cface2,scene_effect,sound_effect\n";
        int n = 0;
        for (const Line& l : lines)
            out << ++n << "," << id << "," << l.nameType << "," << l.name << "," << l.text << ","
                << l.character1 << "," << l.effect1 << ",0,,0," << l.character2 << "," << l.effect2
                << ",0,,0,0,0\n";
    }
    std::ofstream(master / "story_manager_master.csv") << table;
}

void StoryGameTest::launchToTitle() {
    session().writePref("Status_isOpening", "false");
    launch();
    session().frames(2);
    ASSERT_TRUE(session().sceneLoaded("RootScene"));
}

void StoryGameTest::openStory(int storyId) {
    setPref("Load_StoryId", storyId);
    game().scenes().load("StoryScene");
    session().frames(2);
}

void StoryGameTest::layOverWorld(const std::string& scene, int storyId, bool fromCollection) {
    game().scenes().load("WorldScene");
    session().frames(2);
    setPref("Load_StoryId", storyId);
    if (fromCollection) setPref("StoryOpenFromCollection", 1);
    game().scenes().load(scene, eng::SceneManager::Mode::Additive);
    session().frames(2);
}

int StoryGameTest::prefInt(const std::string& key) {
    auto v = session().readPref(key);
    return v && !v->empty() ? std::stoi(*v) : -999;
}

int StoryGameTest::storyRows(int storyId) {
    int n = 0;
    for (const UserStory& s : DataService::of(game()).read<UserStory>())
        n += s.StoryId == storyId;
    return n;
}

std::vector<std::string> StoryGameTest::effects() const {
    return session_->recorders().audio->effects;
}

void StoryGameTest::clearEffects() {
    session().recorders().audio->effects.clear();
}

std::string StoryGameTest::music() {
    return session().recorders().audio->currentMusic();
}

int StoryGameTest::tapThrough(const std::string& scene, int maxTaps) {
    for (int taps = 0; taps < maxTaps; ++taps) {
        if (!session().sceneLoaded(scene)) return taps;
        eng::Node* next = session().find(scene + ":Canvas/NextButton");
        if (next && next->get<eng::Button>() && next->get<eng::Button>()->interactable)
            session().tap(scene + ":Canvas/NextButton");
        session().frames(3);
    }
    ADD_FAILURE() << scene << " still playing after " << maxTaps << " taps";
    return maxTaps;
}

} // namespace storytest
