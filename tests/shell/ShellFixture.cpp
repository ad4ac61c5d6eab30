#include "ShellFixture.h"

#include "driver/Session.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"
#include "persistence/SaveCipher.h"
#include "persistence/SaveDatabase.h"
#include "persistence/StoredValues.h"
#include "shell/AppStartup.h"
#include "shell/SceneRouter.h"
#include "shell/ShellComponents.h"

#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <random>
#include <unistd.h>

namespace shelltest {

namespace fs = std::filesystem;

// The values are computed the same way on every call, so a relaunch can decrypt what the previous
// launch stored.
GameSettings testSettings() {
    GameSettings s;
    s.pref_password = std::string(100, 'k');
    // (i * 7) % 90 stays within 0 to 89, so the characters run from '!' to 'z' and are all
    // printable.
    for (int i = 0; i < 100; ++i)
        s.pref_password[static_cast<size_t>(i)] = static_cast<char>('!' + (i * 7) % 90);
    // 1024 bytes of salt in Base64: "AAEC…" of the bytes 0..255 repeated.
    Bytes raw;
    for (int i = 0; i < 1024; ++i)
        raw.push_back(static_cast<std::uint8_t>(i & 0xff));
    s.pref_salt = Base64::encode(raw);
    s.advert_banner_id = "test-banner";
    return s;
}

namespace {

// Every screen but the title, as a bare stand-in.
void writeStandIns(const fs::path& data) {
    fs::create_directories(data / "Scenes");
    for (const std::string& name : SceneRouter::allScenes()) {
        // Left out so that the title is taken from the shipped data, the second folder in
        // launch().
        if (name == SceneRouter::RootScene) continue;
        std::ofstream(data / "Scenes" / (name + ".json"))
            << R"({"nodes": [{"name": "Canvas", "size": [1080, 1920], "components": ["MGSceneManager"],
                  "children": [{"prefab": "Headder"}, {"prefab": "TabBar"}, {"prefab": "Dialog"}]}]})";
    }
}

// One byte per sample at 8000 samples a second: 5 seconds give 40000 data bytes behind a 44-byte
// header.
std::vector<unsigned char> silentWav(double seconds) {
    const uint32_t rate = 8000;
    auto samples = static_cast<uint32_t>(seconds * rate);
    std::vector<unsigned char> b;
    auto put32 = [&](uint32_t v) {
        // WAV numbers are little-endian; shifting writes the lowest byte first on any machine.
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // This size counts what follows the field: the other 36 header bytes and the samples.
    put32(36 + samples);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);    // PCM
    put16(1);    // mono
    put32(rate); // sample rate
    put32(rate); // byte rate (8-bit mono)
    put16(1);
    put16(8);
    tag("data");
    put32(samples);
    // Silence in unsigned 8-bit PCM is the middle value 128, not 0.
    b.insert(b.end(), samples, 128);
    return b;
}

} // namespace

void ShellGameTest::SetUp() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id separates parallel test programs, the counter separates tests within one, and
    // the random part avoids a folder left by an earlier process with the same id.
    root_ = fs::temp_directory_path() / ("zarvok-shell-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
    save_ = root_ / "save";
    data_ = root_ / "data";
    fs::create_directories(save_);
    writeStandIns(data_);
    // Made once per test, not per launch, so time does not jump back on a relaunch.
    clock_ = std::make_shared<eng::FakeClock>();
    rec_.app = std::make_shared<headless::RecordingApp>(save_.string());
}

void ShellGameTest::TearDown() {
    if (game_) kill();
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void ShellGameTest::launch() {
    ASSERT_FALSE(game_) << "already running";
    driver::Options o;
    o.saveDir = save_.string();
    o.settings = std::make_shared<GameSettings>(testSettings());
    o.archiveFolder = AssetLoader::kArchiveFolder;
    // A non-empty dataDirs_ replaces both default folders; it is not added to them.
    o.dataDirs = dataDirs_.empty() ? std::vector<std::string>{data_.string(), ZK_TEST_SRC_DATA} : dataDirs_;
    o.openPrefs = [](const std::string& dir, eng::ILog& log) {
        return std::make_shared<SaveDatabase>(dir, &log);
    };
    // The recorder outlives a killed game, so music from the previous run would otherwise still
    // count as playing.
    rec_.audio->stopMusic();
    game_ = std::make_unique<eng::Game>(driver::headlessPlatform(rec_, clock_, o));
    registerShellComponents(game_->registry());
    AppStartup::initialize(*game_);
    // Set before the title is loaded, so the scene already finds the mode when it starts.
    AppStartup::setDeveloperMode(*game_, developer_);
    game_->scenes().load(SceneRouter::RootScene);
    // load() only queues the scene. Applying it here and running one frame means the title has
    // started, and may have moved on to another scene, when launch() returns.
    game_->scenes().applyPending();
    frames(1);
}

void ShellGameTest::kill() {
    // Does nothing without a game, so relaunch() and TearDown() may follow a test's own kill().
    if (!game_) return;
    game_->abandon();
    game_.reset();
}

void ShellGameTest::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // The clock moves 16 ms while the game is told 1/60 s, so 60 frames are one second of
        // frame time but 960 ms on the clock. Leave a margin when testing a delay.
        clock_->advanceMillis(16);
        game_->frame(1.0f / 60.0f);
    }
}

eng::Node* ShellGameTest::node(const std::string& path) {
    return game_->scenes().findPath(path);
}

// Calls the button directly, without pointer input, so the checks for a hidden or locked button
// must be made here. A failed check leaves only tap(); the test itself goes on.
void ShellGameTest::tap(const std::string& path) {
    eng::Node* n = node(path);
    ASSERT_NE(n, nullptr) << "no node " << path;
    ASSERT_TRUE(n->activeInHierarchy()) << path << " is hidden";
    auto* b = n->get<eng::Button>();
    ASSERT_NE(b, nullptr) << path << " is not a button";
    ASSERT_TRUE(b->interactable && b->enabled()) << path << " is locked";
    b->click();
}

bool ShellGameTest::loaded(const std::string& scene) {
    eng::Scene* s = game_->scenes().get(scene);
    // A scene on its way out may still be found by name, but does not count as loaded.
    return s && !s->unloading;
}

std::string ShellGameTest::topScene() {
    eng::Scene* s = game_->scenes().top();
    return s ? s->name() : "";
}

int ShellGameTest::pref(const std::string& key, int def) {
    return StoredValues::of(game()).readEncInt(key, def);
}
std::string ShellGameTest::prefText(const std::string& key) {
    return StoredValues::of(game()).readEncString(key);
}
bool ShellGameTest::hasPref(const std::string& key) {
    return game_->prefs().has(key);
}
void ShellGameTest::setPref(const std::string& key, int value) {
    StoredValues::of(game()).writeEnc(key, value);
}

void ShellGameTest::writeMusicArchive(const std::vector<std::pair<std::string, double>>& sounds) {
    fs::create_directories(data_ / "Android");
    fs::path file = data_ / "Android" / "musicasset";
    // Starts from an empty file, so a second call replaces the sounds instead of meeting the
    // existing table.
    fs::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO sqlar VALUES(?1, 420, 0, ?2, ?3)", -1, &st, nullptr);
    for (auto& [name, len] : sounds) {
        auto wav = silentWav(len);
        // SQLITE_TRANSIENT makes SQLite copy the data; wav is gone at the end of each pass.
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(wav.size()));
        sqlite3_bind_blob(st, 3, wav.data(), static_cast<int>(wav.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_reset(st);
    }
    // The statement goes first, because sqlite3_close refuses to close a database with open
    // statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace shelltest
