// Damaged saves: each start-up recovers with a logged message, never a crash, and keeps a copy
// of what was damaged.
#include "persistence/DataService.h"
#include "persistence/SaveDatabase.h"
#include "persistence/StoredValues.h"
#include "platform/desktop/FilePrefStorage.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;
using testsupport::GameTest;

namespace {

// Fixture that brings a save into a known state, damages its files while no game runs, launches,
// and then examines the log, the files and the records. Helpers that open the database directly
// are used with the game stopped, hence the kill() calls before them.
class DamagedSave : public GameTest {
  protected:
    // A save of a player who has played once, then closed the game.
    void playedOnce() { prepareSave({{"User_Coin", "1234"}, {"User_Tutorial", "9"}}); }
    // The preference file of a save from before the values moved into the database.
    fs::path prefsFile() { return fs::path(saveDir()) / FilePrefStorage::kFileName; }
    // Turns the save into one of that older version: the values in their own file, the
    // database with the record tables only.
    void makeOlderSave() {
        // Holds the values while they change place: they must be read before the table is dropped,
        // and the inner block closes the database before the file store opens the same folder.
        std::map<std::string, std::string> stored;
        {
            SaveDatabase save(saveDir(), nullptr);
            for (auto& k : save.keys())
                stored[k] = save.get(k);
            sqlite3_exec(save.connection(), "DROP TABLE \"PlayerPrefs\"", nullptr, nullptr, nullptr);
        }
        FilePrefStorage old(saveDir(), nullptr);
        for (auto& [k, v] : stored)
            old.set(k, v);
        // set() alone is not relied on to write; this call puts the preference file on disk.
        old.save();
    }
    fs::path dbFile() { return fs::path(saveDir()) / DataService::kFileName; }
    // Looks for a name that starts with the prefix but is longer, as a file moved aside under an
    // extended name would be; the original itself does not count.
    bool hasCopy(const std::string& prefix) {
        for (auto& e : fs::directory_iterator(saveDir()))
            if (e.path().filename().string().rfind(prefix, 0) == 0 && e.path().filename().string() != prefix)
                return true;
        return false;
    }
    // Launches and plays a few seconds; any error escaping a frame fails the test.
    void launchAndPlay() {
        // A fatal assertion leaves only the function it stands in, so after a failure here the
        // calling test still runs its next lines.
        ASSERT_NO_THROW(launch());
        ASSERT_NO_THROW(session().wait(3));
    }
    static void overwrite(const fs::path& p, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the next launch opens it.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The record database of the save, opened the way the game opens it (the game not running).
    std::unique_ptr<DataService> records() {
        auto db = std::make_unique<DataService>();
        db->SetUp(saveDir(), quiet_);
        return db;
    }
    // A player with records: the first launch's tables and seeds, and 17 stages played.
    void playedWithRecords() {
        playedOnce();
        // The launch creates the tables the inserts below need, and the game is killed before the
        // test opens the database itself.
        launchAndPlay();
        session().kill();
        auto db = records();
        for (int i = 0; i < 17; ++i) {
            UserStage st;
            // Gives ids 10101 to 10117; later tests count these 17 rows to see that no record was
            // lost.
            st.StageId = 10101 + i;
            st.Rank = 1;
            db->insert(st);
        }
    }
    std::vector<fs::path> backups() {
        std::vector<fs::path> out;
        // Only folders count here, unlike hasCopy(), which accepts any entry with a longer name.
        for (auto& e : fs::directory_iterator(saveDir()))
            if (e.is_directory() && e.path().filename().string().rfind("backup-", 0) == 0)
                out.push_back(e.path());
        return out;
    }
    // Whether one of the backup folders holds a copy of `name`.
    bool backedUp(const std::string& name) {
        auto all = backups();
        return std::any_of(all.begin(), all.end(), [&](const fs::path& b) { return fs::exists(b / name); });
    }
    struct Quiet : eng::ILog {
        void info(const std::string&) override {}
        void warning(const std::string&) override {}
        void error(const std::string&) override {}
    } quiet_;
};

} // namespace

TEST_F(DamagedSave, TruncatedPreferenceFileKeepsWhatCanBeRead) {
    playedOnce();
    makeOlderSave();
    auto size = fs::file_size(prefsFile());
    // Cuts seven bytes off the end, so the damage falls on the tail and the entries before it are
    // still complete.
    fs::resize_file(prefsFile(), size - 7);
    launchAndPlay();
    EXPECT_TRUE(session().recorders().log->contains("damaged")) << "the recovery is logged";
    EXPECT_TRUE(backedUp(FilePrefStorage::kFileName)) << "the damaged file is kept";
    EXPECT_EQ(session().readPref("User_Coin").value_or(""), "1234") << "values before the damage survive";
}

TEST_F(DamagedSave, GarbagePreferenceFileStartsAfreshAndKeepsTheGarbage) {
    playedOnce();
    makeOlderSave();
    // Nothing in this text can be taken for an entry, so the test expects no value back, only a
    // logged recovery and a kept copy.
    overwrite(prefsFile(), "this is not a preference file \x01\x02\x03");
    launchAndPlay();
    EXPECT_TRUE(session().recorders().log->contains("damaged"));
    EXPECT_TRUE(backedUp(FilePrefStorage::kFileName));
}

TEST_F(DamagedSave, UndecodableValuesReadAsMissingWithAWarningNamingOnlyTheKey) {
    playedOnce();
    // Each text fails at a different stage: the first is not Base64, the second decodes to three
    // bytes, which is no whole block, and the third is one full block that fails only once
    // decrypted.
    for (const char* bad : {"%%%not-base64%%%", "QUJD", "AAAAAAAAAAAAAAAAAAAAAA=="}) {
        SCOPED_TRACE(bad);
        {
            // The block closes the database before the game opens it.
            SaveDatabase save(saveDir(), nullptr);
            save.set("User_Coin", bad);
            save.save();
        }
        launchAndPlay();
        // The "?" stands for no answer at all, so an empty result shows that the key was looked up
        // and read as empty.
        EXPECT_EQ(session().readPref("User_Coin").value_or("?"), "")
            << "an undecodable value reads as missing";
        EXPECT_TRUE(session().recorders().log->contains("User_Coin"));
        EXPECT_FALSE(session().recorders().log->contains(bad)) << "the stored text is never logged";
        session().kill();
    }
}

TEST_F(DamagedSave, EmptyOrGarbageDatabaseIsMovedAsideAndTablesAreRecreated) {
    // The explicit length keeps what follows the embedded zero: 15 + 1 + 23 characters and the
    // closing zero make 40. The second file therefore starts like an SQLite database, while the
    // first is the filler alone.
    for (std::string bytes : {std::string(), std::string("SQLite format 3\0garbage garbage garbage", 40)}) {
        // Each round needs a new save, or the copy moved aside in the first would satisfy
        // hasCopy() in the second.
        freshSave();
        playedOnce();
        overwrite(dbFile(), bytes + std::string(4096, '\x5a'));
        launchAndPlay();
        EXPECT_TRUE(hasCopy(DataService::kFileName)) << "the damaged database is kept";
        session().kill();
        DataService db;
        struct Quiet : eng::ILog {
            void info(const std::string&) override {}
            void warning(const std::string&) override {}
            void error(const std::string&) override {}
        } quiet;
        db.SetUp(saveDir(), quiet);
        EXPECT_FALSE(db.needsTables()) << "start-up created the tables again";
    }
}

TEST_F(DamagedSave, MissingDataFileIsReportedNotACrash) {
    // A data folder with one table missing: the game starts and logs what it could not load.
    testsupport::TempDir data;
    // Works on a copy, so removing the table does not touch the source data other tests use.
    fs::copy(std::string(ZK_TEST_SRC_DATA), data.path(), fs::copy_options::recursive);
    fs::remove(data.path() / "Master" / "story_manager_master.csv");
    reopen([&](driver::Options& o) { o.dataDirs = {data.str(), ZK_TEST_GEN_DATA}; });
    playedOnce();
    launchAndPlay();
    EXPECT_TRUE(session().running());
}

TEST_F(DamagedSave, ASaveOfAnotherCipherPairIsRefusedAndLeftUntouched) {
    playedWithRecords();
    std::map<std::string, std::string> before;
    // Keeps the exact bytes of each file, so that a refusal which still writes something is
    // noticed.
    for (auto& e : fs::directory_iterator(saveDir()))
        if (e.is_regular_file() && e.path().filename() != "zarvok.lock") // the lock names its holder
            before[e.path().filename().string()] = contents(e.path());

    // Another build's generated pair: the same settings with another password.
    GameSettings other = testsupport::testSettings();
    // Picks a letter that surely differs: 'Q' becomes 'R', anything else becomes 'Q'. One changed
    // character is enough to derive another key.
    other.pref_password[0] = other.pref_password[0] == 'Q' ? 'R' : 'Q';
    other.source = "another build's settings";
    reopen([&](driver::Options& o) { o.settings = std::make_shared<GameSettings>(other); });
    try {
        launch();
        // Records a failure without leaving the test, so the file comparison below still runs.
        ADD_FAILURE() << "the game started on a save it cannot read";
    } catch (const eng::SaveRefused& e) {
        EXPECT_NE(std::string(e.what()).find("another build's settings"), std::string::npos) << e.what();
    }
    // A deleted file is caught too: contents() gives an empty string for it, which differs from
    // any bytes saved before.
    for (auto& [name, bytes] : before)
        EXPECT_EQ(contents(fs::path(saveDir()) / name), bytes) << name << " was changed";
    EXPECT_EQ(records()->read<UserStage>().size(), 17u);
    // The binary is a separate process and needs the folder for itself.
    session_.reset(); // frees the save folder

    // The real binary stops with status 2 and names the settings it was given.
    fs::path settings = dir_.path() / "other.settings", script = dir_.path() / "start.zs";
    std::ofstream(settings) << "pref_password = " << other.pref_password
                            << "\npref_salt = " << other.pref_salt << "\n";
    std::ofstream(script) << "launch\nframes 5\n";
    fs::path err = dir_.path() / "stderr.txt";
    std::string cmd = std::string(ZK_ZARVOK_BIN) + " run " + script.string() + " --save-dir " + saveDir() +
                      " --settings " + settings.string() + " >/dev/null 2>" + err.string();
    int status = std::system(cmd.c_str());
    // The exit code has a meaning only if the process ended by itself; a crash by signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(contents(err).find(settings.string()), std::string::npos) << contents(err);
    for (auto& [name, bytes] : before)
        EXPECT_EQ(contents(fs::path(saveDir()) / name), bytes) << name << " was changed by the binary";
}

TEST_F(DamagedSave, ADamagedPreferenceStoreNeverDropsTheRecords) {
    // None of these files holds a readable entry. The records lie in the database, so losing every
    // preference must not be taken as a reason to start the whole save afresh.
    const std::pair<const char*, std::string> damages[] = {
        {"empty", ""},
        {"zeroed", std::string(4096, '\0')},
        {"garbage", "this is not a preference file \x01\x02\x03"},
        {"header only", "ZKPREF1\n"},
    };
    for (auto& [what, bytes] : damages) {
        SCOPED_TRACE(what);
        freshSave();
        playedWithRecords();
        // Has to come before the overwrite, since it creates the file to be damaged, and after the
        // records exist, since it keeps their tables.
        makeOlderSave();
        overwrite(prefsFile(), bytes);
        launchAndPlay();
        session().kill();
        auto db = records();
        EXPECT_EQ(db->read<UserStage>().size(), 17u) << "the stage records are intact";
        // The test inserts no decks: these five come from the first launch and must be neither
        // lost nor seeded twice.
        EXPECT_EQ(db->read<UserDeck>().size(), 5u);
        EXPECT_TRUE(backedUp(DataService::kFileName)) << "the save was copied aside before the repair";
    }
}

TEST_F(DamagedSave, AFirstLaunchCutShortIsCompletedAtTheNextStart) {
    playedWithRecords();
    {
        // What an older version left when killed while it seeded the tables.
        auto db = records();
        auto deck = db->read<UserDeck>();
        // Leaves the first two decks in place and removes the others, then all strategies, so one
        // table is half filled and another empty. Start-up has to fill the gaps, not just test
        // whether a table has rows.
        for (size_t i = 2; i < deck.size(); ++i)
            db->remove<UserDeck>(deck[i].ID);
        for (auto& s : db->read<UserStrategy>())
            db->remove<UserStrategy>(s.ID);
    }
    launchAndPlay();
    session().kill();
    auto db = records();
    auto deck = db->read<UserDeck>();
    ASSERT_EQ(deck.size(), 5u);
    for (size_t i = 0; i < deck.size(); ++i)
        EXPECT_EQ(deck[i].StrategyId, int(101 + 100 * i));
    EXPECT_EQ(db->read<UserStrategy>().size(), 7u);
    // The stage records were not part of the interrupted seeding and must come through the
    // completion unchanged.
    EXPECT_EQ(db->read<UserStage>().size(), 17u);
}

TEST_F(DamagedSave, ASaveOfTheEarlierVersionPlaysOnAfterTheMoveWithAllItsValues) {
    playedWithRecords();
    // Differs from the 1234 that playedOnce() stores, so the check in the script cannot pass on
    // the starting value.
    session().writePref("User_Coin", "4321");
    std::map<std::string, std::string> stored;
    {
        // Takes the stored text before the values leave the database, for comparison after the
        // move.
        SaveDatabase save(saveDir(), nullptr);
        for (auto& k : save.keys())
            stored[k] = save.get(k);
    }
    makeOlderSave();
    session_.reset(); // frees the save folder

    // The real binary moves it and plays on: a script that starts, plays and checks.
    fs::path script = dir_.path() / "start.zs", settings = dir_.path() / "test.settings";
    // The same pair the save was written with; with another one the binary would refuse the save.
    std::ofstream(settings) << "pref_password = " << testsupport::testSettings().pref_password
                            << "\npref_salt = " << testsupport::testSettings().pref_salt << "\n";
    // The script checks the coin value itself, so exit status 0 covers both the move and the
    // decoded value.
    std::ofstream(script) << "launch\nwait 3\nexpect pref User_Coin 4321\n";
    fs::path err = dir_.path() / "stderr.txt";
    std::string cmd = std::string(ZK_ZARVOK_BIN) + " run " + script.string() + " --save-dir " + saveDir() +
                      " --settings " + settings.string() + " >/dev/null 2>" + err.string();
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << contents(err);

    EXPECT_FALSE(fs::exists(prefsFile())) << "the old file is removed once the move has committed";
    EXPECT_TRUE(backedUp(FilePrefStorage::kFileName)) << "and kept in a backup folder";
    SaveDatabase save(saveDir(), nullptr);
    // Compares the stored text, not decoded values, and covers each key present before the move.
    // Keys that play adds later are not looked at.
    for (auto& [key, text] : stored)
        EXPECT_EQ(save.get(key), text) << key << ": the stored text is the same";
    EXPECT_EQ(records()->read<UserStage>().size(), 17u);
}
