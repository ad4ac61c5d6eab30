/*
 * Tests the caches that belong to a game: the master lists behind SharedTables and the archives
 * behind AssetLoader, and also FileLoader, which delivers archive entries through callbacks. A
 * test writes small CSV or sqlar files into a temporary data folder and then asks for them, and
 * since files are read on demand they may be written after the game exists. Rewriting a file
 * between two requests shows whether the second came from the cache.
 */
#include "master/AssetLoader.h"
#include "master/SharedTables.h"
#include "master/Velldrum/FileLoader.h"
#include "persistence/PersistenceTestKit.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A small sqlar archive with uncompressed entries.
void writeArchive(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    // SQLite creates the file but not its folder.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB)",
                 nullptr, nullptr, nullptr);
    for (auto& [name, data] : entries) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO sqlar VALUES(?1, 420, 0, ?2, ?3)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        // sz is the unpacked size; a blob of just that length is how sqlar marks an entry stored
        // uncompressed.
        sqlite3_bind_int(st, 2, int(data.size()));
        sqlite3_bind_blob(st, 3, data.data(), int(data.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        // An unfinalized statement would make sqlite3_close() fail and leave the file open.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

class Caches : public ::testing::Test {
  protected:
    // Declared before g, so the game is destroyed first, while its folder objects are still alive.
    kit::TempFolder save, data;
    std::unique_ptr<kit::TestGame> g;
    void SetUp() override {
        g = std::make_unique<kit::TestGame>(save.str(), std::vector<std::string>{data.str()});
    }
};

TEST_F(Caches, SharedListsAreReadOnceButAnEmptyListIsReadAgain) {
    std::string arms = data.file("Master/arm_master.csv");
    kit::writeFile(arms, "arm_id,title,attack,weakType,weakValue,rarity,description\n");
    // A header alone gives an empty list, which isn't kept, so the row written next is picked up.
    EXPECT_TRUE(SharedTables::of(*g->game).getArmMaster().empty());
    kit::writeFile(arms, "arm_id,title,attack,weakType,weakValue,rarity,description\n10101,a,18,1,8,F,d\n");
    ASSERT_EQ(SharedTables::of(*g->game).getArmMaster().size(), 1u); // read again: it was empty
    kit::writeFile(
        arms, "arm_id,title,attack,weakType,weakValue,rarity,description\n1,a,1,1,1,F,d\n2,b,1,1,1,F,d\n");
    EXPECT_EQ(SharedTables::of(*g->game).getArmMaster().size(), 1u); // cached now
    // Screens may write into the shared records (the world map's user_star).
    kit::writeFile(data.file("Master/worldmap_master.csv"),
                   "world_id,title,frame_x,frame_y,star,people\n101,a,0,0,9,1\n");
    // Written through the returned reference and read back by a second call, so both calls must
    // reach the same records.
    SharedTables::of(*g->game).getWorldMaster()[0].user_star = 5;
    EXPECT_EQ(SharedTables::of(*g->game).getWorldMaster()[0].user_star, 5);
}

TEST_F(Caches, BossesAndEnemiesAreTwoListsOfOneType) {
    kit::writeFile(data.file("Master/enemy_master.csv"),
                   "id,rank,name,desc\n1,1,まじめスライム,d\n2,2,b,d\n");
    kit::writeFile(data.file("Master/boss_enemy_master.csv"), "id,rank,name,desc\n10103,1,だつえばあ長,d\n");
    // Sizes 2 and 1 and the boss id show that each list comes from its own file though the record
    // type is shared.
    EXPECT_EQ(SharedTables::of(*g->game).getEnemyMaster().size(), 2u);
    ASSERT_EQ(SharedTables::of(*g->game).getBossMaster().size(), 1u);
    EXPECT_EQ(SharedTables::of(*g->game).getBossMaster()[0].id, 10103);
}

TEST_F(Caches, IdLookupsFindTheRowOrNothing) {
    kit::writeFile(data.file("Master/arm_master.csv"),
                   "arm_id,title,attack,weakType,weakValue,rarity,description\n"
                   "10101,a,18,1,8,F,d\n10102,b,18,1,8,F,d\n");
    SharedTables& tables = SharedTables::of(*g->game);
    ASSERT_NE(tables.arm(10102), nullptr);
    EXPECT_EQ(tables.arm(10102)->title, "b");
    EXPECT_EQ(tables.arm(10103), nullptr);
    // Written after tables was fetched: the strategy list is read on its first lookup, independent
    // of the weapons.
    kit::writeFile(data.file("Master/strategy_master.csv"),
                   "strategy_id,title,text,effectType,value,description,cost,level\n101,a,t,1,12,d,-10,1\n");
    EXPECT_EQ(tables.strategy(101)->title, "a");
    EXPECT_EQ(tables.strategy(102), nullptr);
}

TEST_F(Caches, TwoGamesDoNotShareTheirLists) {
    kit::writeFile(data.file("Master/strategy_master.csv"),
                   "strategy_id,title,text,effectType,value,description,cost,level\n101,a,t,1,12,d,-10,1\n");
    // Fills the first game's cache with one row; after the second game has read its two, the first
    // must still have one, which rules out a list shared by the process.
    EXPECT_EQ(SharedTables::of(*g->game).getStrategyMaster().size(), 1u);
    kit::TempFolder otherSave, otherData;
    kit::writeFile(otherData.file("Master/strategy_master.csv"),
                   "strategy_id,title,text,effectType,value,description,cost,level\n101,a,t,1,12,d,-10,1\n"
                   "201,b,t,2,12,d,-10,1\n");
    kit::TestGame other(otherSave.str(), {otherData.str()});
    EXPECT_EQ(SharedTables::of(*other.game).getStrategyMaster().size(), 2u);
    EXPECT_EQ(SharedTables::of(*g->game).getStrategyMaster().size(), 1u);
}

TEST_F(Caches, ArchivesOpenOnceAndAMissingOneIsTriedAgain) {
    EXPECT_EQ(AssetLoader::readAssetBundleAssetBundle(*g->game, ""), nullptr);
    // The miss isn't remembered, so once the archive is written the same request opens it, and the
    // next one returns the same pointer.
    EXPECT_EQ(AssetLoader::readAssetBundleAssetBundle(*g->game, "musicasset"), nullptr);
    writeArchive(data.file("Android/musicasset"), {{"s_1", "RIFF-not-really"}});
    eng::Archive* a = AssetLoader::readAssetBundleAssetBundle(*g->game, "musicasset");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(AssetLoader::readAssetBundleAssetBundle(*g->game, "musicasset"), a);
    EXPECT_TRUE(a->has("s_1"));
    // A file that is no archive is refused without a crash, and logged.
    kit::writeFile(data.file("Android/bgasset"), "this is not an archive at all, not even close....");
    EXPECT_EQ(AssetLoader::readAssetBundleAssetBundle(*g->game, "bgasset"), nullptr);
    EXPECT_TRUE(g->log->contains("AssetLoader"));
}

TEST_F(Caches, FileLoaderHandsTheAssetOverOnALaterStep) {
    writeArchive(data.file("Android/storyresourceassetbundle"), {{"bg_1", "PNGDATA"}, {"bg_2", "OTHER"}});
    // The loader sits on a node in the game's tree, so frame() steps it.
    eng::Node* node = g->game->persistentRoot().addChild(eng::Node::create("FileLoader"));
    auto* loader = node->add<Velldrum::FileLoader>();
    std::vector<std::string> got;
    auto keep = [&](std::shared_ptr<const Velldrum::LoadedObject> o) {
        got.push_back(o ? o->name + "=" + std::string(o->bytes.begin(), o->bytes.end()) : "null");
    };
    loader->load("Android/storyresourceassetbundle/bg_2", keep);
    loader->load("Android/storyresourceassetbundle", "", keep, Velldrum::LoadType::AssetBundle);
    // This path and the unknown load type 7 below only log an error; their callback is not called,
    // not even with null, as got holds just two entries at the end.
    loader->load("Android/nothing/x", keep);
    loader->load("Android/storyresourceassetbundle/x", keep, static_cast<Velldrum::LoadType>(7));
    // Nothing is handed over inside load() itself; the results arrive in request order during the
    // frames that follow.
    EXPECT_TRUE(got.empty());
    g->game->frame(1.0f / 60);
    g->game->frame(1.0f / 60);
    EXPECT_EQ(got, (std::vector<std::string>{"bg_2=OTHER", "bg_1=PNGDATA"}));
    EXPECT_TRUE(g->log->contains("error: WWW download had an error:"));
    EXPECT_TRUE(g->log->contains("error: Non Load Type"));
}

} // namespace
