/*
 * Checks the service that keeps the player's tables in an SQLite file: creating tables, reading
 * and changing rows, and recovering from a damaged file. Most tests share a fixture that opens the
 * service on a fresh folder; they create the tables before using them, since SetUp leaves that to
 * the caller. What was written is often checked over a second connection, so the service is not
 * merely compared with itself. The damage tests build their own game, because the file or the
 * stored flag has to be prepared before SetUp runs.
 */
#include "persistence/DataService.h"
#include "persistence/Keys.h"
#include "persistence/PersistenceTestKit.h"
#include "persistence/StoredValues.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Runs SQL on the database file from outside the service (an independent look at the file).
std::vector<std::string> query(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::vector<std::string> out;
    // The callback has no captures so that it can serve as a C function pointer; the result list
    // travels through the void pointer instead. Statements that yield no rows, such as INSERT,
    // leave the list empty.
    sqlite3_exec(
        db, sql.c_str(),
        [](void* o, int n, char** v, char**) {
            std::string row;
            // Cells are joined with "|", and an SQL NULL, which arrives as a null pointer, becomes
            // the word NULL. Returning 0 tells SQLite to go on with the next row.
            for (int i = 0; i < n; ++i)
                row += (i ? "|" : "") + std::string(v[i] ? v[i] : "NULL");
            static_cast<std::vector<std::string>*>(o)->push_back(row);
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

class DataServiceTest : public ::testing::Test {
  protected:
    void SetUp() override { ds.SetUp(*g.game); }
    std::string dbFile() const { return dir.file("mossgate.db"); }
    // Call this before inserting anything, because create empties a table that already holds rows.
    void createAll() {
        ds.create<UserStage>();
        ds.create<UserStatus>();
        ds.create<UserWeapon>();
        ds.create<UserDeck>();
        ds.create<UserStory>();
        ds.create<UserStrategy>();
        ds.create<UserShop>();
        ds.create<UserEnemy>();
    }
    // The order of these members matters: the game is built from the folder's path, and
    // destruction runs backwards, so the service goes first, then the game, then the folder.
    kit::TempFolder dir;
    kit::TestGame g{dir.str()};
    DataService ds;
};

TEST_F(DataServiceTest, SetUpCreatesTheFileInTheSaveFolderAndLogsItsProgress) {
    EXPECT_TRUE(fs::exists(dbFile()));
    EXPECT_EQ(ds.fullPath, dir.str() + "/mossgate.db");
    std::vector<std::string> expected = {"info: DBError: Start", "info: DBError: " + dir.str(),
                                         "info: DBError: Sc", "info: DBError: path:" + dbFile(),
                                         "info: Final PATH: " + dbFile()};
    // The whole log is compared, so one extra line, even from building the game, fails this test.
    EXPECT_EQ(g.log->lines, expected);
    EXPECT_TRUE(ds.needsTables());
    // WAL mode is recorded in the file itself, which is why a separate connection sees it.
    EXPECT_EQ(query(dbFile(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(DataServiceTest, CreateUsesTheExactStatementFormAndLogsItsSteps) {
    // Drops the lines logged by SetUp, so that just those of create are compared.
    g.log->lines.clear();
    ds.create<UserStage>();
    EXPECT_EQ(g.log->lines,
              (std::vector<std::string>{"info: Create DB 3", "info: Create DB 4", "info: Create DB 5"}));
    createAll();
    // SQLite keeps the statement as given, with "create table if not exists" written CREATE TABLE.
    auto sql = query(dbFile(), "SELECT sql FROM sqlite_master WHERE name = 'UserStage'");
    ASSERT_EQ(sql.size(), 1u);
    EXPECT_EQ(
        sql[0],
        "CREATE TABLE \"UserStage\"(\n\"ID\" integer primary key autoincrement not null,\n"
        "\"StageId\" integer,\n\"Clear\" integer,\n\"Rank\" integer,\n\"WeakType1\" integer,\n"
        "\"WeakType2\" integer,\n\"WeakType3\" integer,\n\"WeakType4\" integer,\n\"WeakType5\" integer)");
    EXPECT_EQ(
        query(dbFile(), "SELECT sql FROM sqlite_master WHERE name = 'UserShop'"),
        std::vector<std::string>{"CREATE TABLE \"UserShop\"(\n\"ID\" integer primary key autoincrement not "
                                 "null,\n\"TypeId\" integer,\n\"ItemId\" integer)"});
    EXPECT_EQ(DataService::createStatement("UserDeck"),
              "create table if not exists \"UserDeck\"(\n\"ID\" integer primary key autoincrement not null,\n"
              "\"StrategyId\" integer)");
    // The name filter leaves out sqlite_sequence, the table SQLite adds by itself for
    // autoincrement columns.
    auto tables = query(
        dbFile(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'User%' ORDER BY name");
    EXPECT_EQ(tables, (std::vector<std::string>{"UserDeck", "UserEnemy", "UserShop", "UserStage",
                                                "UserStatus", "UserStory", "UserStrategy", "UserWeapon"}));
}

TEST_F(DataServiceTest, InsertIgnoresTheGivenIdAndWritesTheAssignedOneBack) {
    createAll();
    UserDeck first;
    first.ID = 0;
    first.StrategyId = 101;
    ds.insert(first);
    EXPECT_EQ(first.ID, 1);
    UserDeck second;
    second.ID = 77;
    second.StrategyId = 201;
    ds.insert(second);
    EXPECT_EQ(second.ID, 2);
    auto rows = ds.read<UserDeck>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].toString(), "id:2,strategyId:201");
    // Auto-increment never reuses an ID, even after the last row is deleted.
    ds.remove<UserDeck>(2);
    UserDeck third;
    third.StrategyId = 301;
    ds.insert(third);
    // Without autoincrement SQLite would take the highest remaining ID plus one and give out 2
    // again.
    EXPECT_EQ(third.ID, 3);
}

TEST_F(DataServiceTest, ReadIsInIdOrderAndEmptyTablesGiveEmptyLists) {
    createAll();
    EXPECT_TRUE(ds.read<UserWeapon>().empty());
    // The arms are inserted out of numeric order, so reading by ID (10105 first) differs from
    // reading by ArmId (10101 first).
    for (int arm : {10105, 10203, 10101}) {
        UserWeapon w;
        w.ArmId = arm;
        ds.insert(w);
    }
    auto rows = ds.read<UserWeapon>();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ArmId, 10105);
    EXPECT_EQ(rows[2].ID, 3);
    EXPECT_EQ(ds.findRow<UserWeapon>(2)->ArmId, 10203);
    EXPECT_FALSE(ds.findRow<UserWeapon>(9).has_value());
    // An empty cell (written by another tool) reads as 0.
    query(dbFile(), "INSERT INTO UserWeapon (ArmId, Lv) VALUES (NULL, NULL)");
    EXPECT_EQ(ds.read<UserWeapon>().back().ArmId, 0);
}

TEST_F(DataServiceTest, CreateEmptiesATableThatHoldsRows) {
    createAll();
    UserStory s;
    s.StoryId = 101;
    ds.insert(s);
    ds.create<UserStory>();
    EXPECT_TRUE(ds.read<UserStory>().empty());
    ds.insert(s);
    // The insert ignored the 1 that s still held from before. Had the counter carried on, the new
    // ID would be 2.
    EXPECT_EQ(s.ID, 1); // a fresh table counts from 1 again
}

TEST_F(DataServiceTest, UpdatesAndDeletesWorkByIdAndSurviveReopening) {
    createAll();
    std::vector<UserStage> stages(3);
    for (int i = 0; i < 3; ++i) {
        stages[i].StageId = 10101 + i;
        stages[i].WeakType1 = 100;
        ds.insert(stages[i]);
    }
    stages[0].Rank = 3;
    stages[0].WeakType1 = 7;
    ds.update(stages[0]);
    stages[1].Rank = 1;
    stages[2].Rank = 2;
    // The two forms of update are both used: one row above, a list here. The removal then takes ID
    // 2 away, so IDs 1 and 3 are left for the reopened service to find.
    ds.update(std::vector<UserStage>{stages[1], stages[2]});
    ds.remove(std::vector<UserStage>{stages[1]});

    DataService reopened;
    reopened.SetUp(*g.game);
    EXPECT_FALSE(reopened.needsTables());
    auto rows = reopened.read<UserStage>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].toString(), "id:1,stageId:10101,clear:0,rank:3,weakType1:7,weakType2:0,weakType3:0,"
                                  "weakType4:0,weakType5:0");
    EXPECT_EQ(rows[1].StageId, 10103);
    EXPECT_EQ(rows[1].Rank, 2);
}

TEST_F(DataServiceTest, AListUpdateIsOneTransaction) {
    createAll();
    std::vector<UserWeapon> ws(2);
    for (auto& w : ws)
        ds.insert(w);
    // A rule inside the file rejects one of the updates; the other must not stay applied.
    query(dbFile(), "CREATE TRIGGER no99 BEFORE UPDATE ON UserWeapon WHEN NEW.Lv = 99 "
                    "BEGIN SELECT RAISE(ABORT, 'level 99 refused'); END");
    ws[0].Lv = 5;
    ws[1].Lv = 99;
    // The first row's level 5 is acceptable on its own, but the refused 99 must undo it as well,
    // so both rows still read 0.
    EXPECT_THROW(ds.update(ws), std::runtime_error);
    for (auto& w : ds.read<UserWeapon>())
        EXPECT_EQ(w.Lv, 0);
    ws[1].Lv = 6;
    // This also shows that the failed update left no transaction open that would block the next
    // one.
    ds.update(ws);
    EXPECT_EQ(ds.read<UserWeapon>()[1].Lv, 6);
}

TEST_F(DataServiceTest, FailingStatementsRaiseAndUnknownTablesAreRefused) {
    UserEnemy e;
    EXPECT_THROW(ds.insert(e), std::runtime_error); // no table yet
    // Table names become part of the SQL text, so a name that is not one of the known tables is
    // refused. Even sqlite_master, which does exist, is turned down. The type is invalid_argument,
    // which a handler for runtime_error does not catch.
    EXPECT_THROW(ds.dumpTable("UserDeck; DROP TABLE UserStage"), std::invalid_argument);
    EXPECT_THROW(DataService::createStatement("sqlite_master"), std::invalid_argument);
    // A service on which SetUp was not called has no database, and reading from it throws.
    DataService closed;
    EXPECT_THROW(closed.read<UserDeck>(), std::runtime_error);
}

TEST_F(DataServiceTest, DumpTableListsRowsByName) {
    createAll();
    UserShop s;
    s.TypeId = 2;
    s.ItemId = 1;
    ds.insert(s);
    EXPECT_EQ(ds.dumpTable("UserShop"), "id:1,typeId:2,itemId:1\n");
    EXPECT_EQ(ds.dumpTable("UserEnemy"), "");
}

TEST(DataServiceDamage, ADamagedFileIsMovedAsideAndTheTablesAreCreatedAfresh) {
    kit::TempFolder dir;
    // The last argument keeps the preferences in a file of their own. The flag written below
    // therefore does not depend on the database file that is filled with garbage here.
    kit::TestGame g(dir.str(), {}, kit::testSettings(), true);
    std::string garbage(4096, '\x5a');
    kit::writeFile(dir.file("mossgate.db"), garbage);
    StoredValues::of(*g.game).writeEnc(prefkey::Status_isDBCreate, false); // the tables were made long ago

    DataService ds;
    ds.SetUp(*g.game);
    ASSERT_FALSE(ds.movedAsidePath().empty());
    EXPECT_EQ(kit::readFile(ds.movedAsidePath()), garbage); // nothing of it is lost
    EXPECT_NE(ds.movedAsidePath().find("mossgate.db.damaged-"), std::string::npos);
    EXPECT_TRUE(g.log->contains("error: DBError: the database file was damaged"));
    EXPECT_TRUE(ds.needsTables());
    // The flag was stored as false, and SetUp must turn it back to true, since the replacement
    // file has no tables.
    EXPECT_TRUE(StoredValues::of(*g.game).readEnc(prefkey::Status_isDBCreate));
    ds.create<UserDeck>();
    UserDeck d;
    ds.insert(d);
    EXPECT_EQ(d.ID, 1);
}

TEST(DataServiceDamage, ATruncatedDatabaseIsTreatedAsDamaged) {
    kit::TempFolder dir;
    kit::TestGame g(dir.str(), {}, kit::testSettings(), true);
    {
        // The inner block ends the service, and with it the connection, before the file is read as
        // plain bytes.
        DataService ds;
        ds.SetUp(*g.game);
        ds.create<UserStory>();
        for (int i = 0; i < 500; ++i) {
            UserStory s;
            s.StoryId = i;
            ds.insert(s);
        }
    }
    // Checkpointed into the main file (the service closed); now cut it in half.
    std::string db = kit::readFile(dir.file("mossgate.db"));
    // Keeps the cut meaningful: half of more than 8192 bytes still holds the 100-byte SQLite
    // header. Unlike the garbage file above, this one begins like a real database and the damage
    // lies further in.
    ASSERT_GT(db.size(), 8192u);
    kit::writeFile(dir.file("mossgate.db"), db.substr(0, db.size() / 2));
    DataService again;
    again.SetUp(*g.game);
    EXPECT_FALSE(again.movedAsidePath().empty());
    EXPECT_TRUE(again.needsTables());
}

TEST(DataServiceDamage, MissingTablesInASoundFileAlsoMeanCreation) {
    kit::TempFolder dir;
    kit::TestGame g(dir.str());
    StoredValues::of(*g.game).writeEnc(prefkey::Status_isDBCreate, false);
    DataService ds;
    ds.SetUp(*g.game); // a new empty file, although the flag says the tables exist
    // A sound file without tables stays where it is; just the flag is corrected.
    EXPECT_TRUE(ds.movedAsidePath().empty());
    EXPECT_TRUE(StoredValues::of(*g.game).readEnc(prefkey::Status_isDBCreate));
}

} // namespace
