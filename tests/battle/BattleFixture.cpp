/*
 * Prepares a save that describes one sortie, brings the game to the battle scene with it and gives
 * tests short ways to read what happens there. Two routes share prepare(): startNew() launches to
 * the title and then loads the battle, while resume() launches with the running state already
 * saved so that start-up goes there itself. Keys must be written before launch, since start-up
 * acts on them. The part accessors start from the loaded battle scene and look it up on each call,
 * so they work again after a restart or freshGame().
 */
#include "BattleFixture.h"

#include "battle/BattleCharacter.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLog.h"
#include "battle/CoinField.h"
#include "engine/Widgets.h"
#include "shell/AppStartup.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>

namespace battletest {

void BattleTest::SetUp() {
    std::filesystem::path scenes = dir_.path() / "standins" / "Scenes";
    std::filesystem::create_directories(scenes);
    for (const char* name : {"ResultScene", "RestScene"})
        std::ofstream(scenes / (std::string(name) + ".json"))
            << R"({"nodes": [{"name": "Canvas", "size": [1080, 1920], "components": ["MGSceneManager"],
                  "children": [{"prefab": "Headder"}, {"prefab": "TabBar"}, {"prefab": "Dialog"}]}]})";
    session_ = std::make_unique<driver::Session>(options());
}

driver::Options BattleTest::options() {
    driver::Options o = testsupport::gameOptions((dir_.path() / "save").string());
    o.dataDirs.insert(o.dataDirs.begin(), (dir_.path() / "standins").string());
    return o;
}

std::int64_t BattleTest::now() {
    return session().clock().localTicks();
}

// Writes or overwrites keys but removes none: on a save used before, a BossHP or end time left out
// here keeps its old value.
void BattleTest::prepare(const Sortie& s) {
    auto w = [this](const std::string& k, const std::string& v) { session().writePref(k, v); };
    w("Status_isOpening", "false");
    w("Status_isFirstLogin", "false");
    w("User_Tutorial", std::to_string(s.tutorial));
    w("User_Rank", std::to_string(s.rank));
    w("User_HP", std::to_string(s.hp));
    w("User_MaxHP", std::to_string(s.maxHp));
    w("User_Coin", "0");
    w("User_ActiveStage", std::to_string(s.stage));
    w("isRest", s.rest ? "1" : "0");
    // "{}" writes the shortest text that reads back as the same float, "57.26"; std::to_string
    // would store 57.259998.
    w("Battle_Power", fmt::format("{}", s.power));
    w("Strategy_Cost", std::to_string(s.cost));
    w("Select_Strategy", s.rest ? "0" : "101");
    // Ticks are 1e7 to the second, so 180 s adds 1,800,000,000; a negative length gives an end
    // already past.
    auto end = now() + static_cast<std::int64_t>(s.seconds * 1e7);
    if (s.endStored) w("Battle_FinishTime", std::to_string(end));
    if (s.bossHP >= 0) w("BossHP", std::to_string(s.bossHP));
}

void BattleTest::startNew(const Sortie& s) {
    prepare(s);
    // State 0 makes start-up stop at the title, so the battle is entered by the load below, as a
    // departure and not as a resumed sortie.
    session().writePref("SceneState", "0");
    launch();
    ASSERT_TRUE(waitForScene("RootScene", 5));
    AppStartup::setDeveloperMode(game(), s.developer); // debug builds turn it on by default
    // What the standby screen does on departure.
    session().writePref("SceneState", "3");
    game().scenes().load("BattleScene");
    session().frames(1);
    ASSERT_TRUE(inBattle());
    session().frames(1); // the scene's set-up runs
}

// State 4 must be saved before launch, as start-up chooses the scene by it.
void BattleTest::resume(const Sortie& s) {
    prepare(s);
    session().writePref("SceneState", "4");
    launch();
    AppStartup::setDeveloperMode(game(), s.developer); // debug builds turn it on by default
    ASSERT_TRUE(waitForScene("BattleScene", 5));
    session().frames(1);
}

void BattleTest::freshGame() {
    session_.reset();
    std::filesystem::path save = dir_.path() / "save";
    std::filesystem::remove_all(save);
    session_ = std::make_unique<driver::Session>(options());
}

BattleScreen& BattleTest::manager() {
    eng::Scene* scene = game().scenes().get("BattleScene");
    if (!scene) throw std::runtime_error("no battle scene");
    auto* m = scene->root().getInChildren<BattleScreen>();
    if (!m) throw std::runtime_error("no BattleManager");
    return *m;
}

BattleEnemy& BattleTest::enemy() {
    return *manager().enemy;
}
BattleLog& BattleTest::log() {
    return *manager().logMaster;
}
CoinField& BattleTest::coins() {
    return *manager().coinManager;
}
BattleCharacter& BattleTest::member(int index) {
    return *manager().character[static_cast<size_t>(index)];
}

// The default -999 keeps an absent key apart from a stored 0 or -1.
long long BattleTest::prefInt(const std::string& key, long long missing) {
    auto v = session().readPref(key);
    return v ? std::stoll(*v) : missing;
}

// Measured in game time, so the speed of the machine does not matter.
double BattleTest::secondsUntil(const std::function<bool()>& cond, double maxSeconds,
                                const std::string& what) {
    double start = game().time();
    advanceUntil(cond, maxSeconds, what);
    return game().time() - start;
}

// The content's children run from oldest to newest, hence the reversal; children without a text
// are skipped.
std::vector<std::string> BattleTest::logLines() {
    std::vector<std::string> out;
    eng::Node* content = log().scrollViewContents;
    for (auto& c : content->children())
        if (auto* t = c->get<eng::Text>()) out.push_back(t->text());
    std::reverse(out.begin(), out.end());
    return out;
}

bool BattleTest::logHas(const std::string& line) {
    auto lines = logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Counts from the start of the recording, so compare with an earlier count to see what one action
// added.
int BattleTest::effectCount(const std::string& id) {
    auto& fx = session().recorders().audio->effects;
    return static_cast<int>(std::count(fx.begin(), fx.end(), id));
}

} // namespace battletest
