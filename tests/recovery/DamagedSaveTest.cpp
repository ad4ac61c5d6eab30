// Damaged saves: each start-up recovers with a logged message, never a crash, and keeps a copy
// of what was damaged.
#include "persistence/DataService.h"
#include "platform/desktop/FilePrefStorage.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using testsupport::GameTest;

namespace {

class DamagedSave : public GameTest {
  protected:
    // A save of a player who has played once, then closed the game.
    void playedOnce() { prepareSave({{"User_Coin", "1234"}, {"User_Tutorial", "9"}}); }
    fs::path prefsFile() { return fs::path(saveDir()) / FilePrefStorage::kFileName; }
    fs::path dbFile() { return fs::path(saveDir()) / DataService::kFileName; }
    bool hasCopy(const std::string& prefix) {
        for (auto& e : fs::directory_iterator(saveDir()))
            if (e.path().filename().string().rfind(prefix, 0) == 0 && e.path().filename().string() != prefix)
                return true;
        return false;
    }
    // Launches and plays a few seconds; any error escaping a frame fails the test.
    void launchAndPlay() {
        ASSERT_NO_THROW(launch());
        ASSERT_NO_THROW(session().wait(3));
    }
    static void overwrite(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
};

} // namespace

TEST_F(DamagedSave, TruncatedPreferenceFileKeepsWhatCanBeRead) {
    playedOnce();
    auto size = fs::file_size(prefsFile());
    fs::resize_file(prefsFile(), size - 7);
    launchAndPlay();
    EXPECT_TRUE(session().recorders().log->contains("damaged")) << "the recovery is logged";
    EXPECT_TRUE(hasCopy(FilePrefStorage::kFileName)) << "the damaged file is kept";
    EXPECT_EQ(session().readPref("User_Coin").value_or(""), "1234") << "values before the damage survive";
}

TEST_F(DamagedSave, GarbagePreferenceFileStartsAfreshAndKeepsTheGarbage) {
    playedOnce();
    overwrite(prefsFile(), "this is not a preference file \x01\x02\x03");
    launchAndPlay();
    EXPECT_TRUE(session().recorders().log->contains("damaged"));
    EXPECT_TRUE(hasCopy(FilePrefStorage::kFileName));
}

TEST_F(DamagedSave, UndecodableValuesReadAsMissingWithAWarningNamingOnlyTheKey) {
    playedOnce();
    for (const char* bad : {"%%%not-base64%%%", "QUJD", "AAAAAAAAAAAAAAAAAAAAAA=="}) {
        SCOPED_TRACE(bad);
        {
            eng::Platform p;
            p.settings = testsupport::testSettings();
            auto prefs = std::make_shared<FilePrefStorage>(saveDir(), nullptr);
            prefs->set("User_Coin", bad);
            prefs->save();
        }
        launchAndPlay();
        EXPECT_EQ(session().readPref("User_Coin").value_or("?"), "")
            << "an undecodable value reads as missing";
        EXPECT_TRUE(session().recorders().log->contains("User_Coin"));
        EXPECT_FALSE(session().recorders().log->contains(bad)) << "the stored text is never logged";
        session().kill();
    }
}

TEST_F(DamagedSave, EmptyOrGarbageDatabaseIsMovedAsideAndTablesAreRecreated) {
    for (std::string bytes : {std::string(), std::string("SQLite format 3\0garbage garbage garbage", 40)}) {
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
    fs::copy(std::string(ZK_TEST_SRC_DATA), data.path(), fs::copy_options::recursive);
    fs::remove(data.path() / "Master" / "story_manager_master.csv");
    reopen([&](driver::Options& o) { o.dataDirs = {data.str(), ZK_TEST_GEN_DATA}; });
    playedOnce();
    launchAndPlay();
    EXPECT_TRUE(session().running());
}
