// Copies of the save: the rolling backups of each start, and `zarvok save export` / `import`
// through the real binary, with every file import must refuse leaving the save as it was.
#include "persistence/SaveBackup.h"
#include "persistence/DataService.h"
#include "persistence/SaveDatabase.h"
#include "support/GameFixture.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::GameTest;

namespace {

// Builds up a save with a test session, then runs the command-line binary on the same folder and
// compares exit codes, messages, values and raw bytes. Session and binary take turns: zarvok()
// drops the session, runs the command and normally opens a new session, so a reference from
// session() must not be kept across that call. The refusal test takes a snapshot of the folder
// with saveFiles() and compares it again after each import.
class SaveCopies : public GameTest {
  protected:
    // A file that can't be opened gives an empty string, not an error, so two missing files would
    // compare equal.
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Launches, plays a little, and closes the game as a kill would.
    void startOnce() {
        // The session object outlives the kill, so a test can still call writePref on it to
        // prepare the next start.
        launch();
        session().wait(2);
        session().kill();
    }
    struct Result {
        // Stays -1 when the binary ends by a signal, which matches no exit code a test expects.
        int status = -1;
        std::string out, err;
    };
    // The real binary on this save folder, with the tests' cipher pair (or `settings`); the
    // game of the test must not be running.
    Result zarvok(const std::string& args, const std::string& settings = "", bool reopenAfter = true) {
        fs::path file = settings.empty() ? dir_.path() / "test.settings" : fs::path(settings);
        // The stream is a temporary: it closes at the end of the statement, so the settings are on
        // disk before the binary starts.
        if (settings.empty())
            std::ofstream(file) << "pref_password = " << testsupport::testSettings().pref_password
                                << "\npref_salt = " << testsupport::testSettings().pref_salt << "\n";
        fs::path out = dir_.path() / "stdout.txt", err = dir_.path() / "stderr.txt";
        // A shell splits this string, so args may hold several words, and the paths in it must
        // hold no spaces or shell characters.
        std::string cmd = std::string(ZK_ZARVOK_BIN) + " " + args + " --save-dir " + saveDir() +
                          " --settings " + file.string() + " >" + out.string() + " 2>" + err.string();
        session_.reset(); // frees the save folder
        int status = std::system(cmd.c_str());
        // Without this, session_ stays empty and session() and coins() can't be used. Callers pass
        // false when the test itself holds the folder's lock.
        if (reopenAfter) reopen([](driver::Options&) {});
        Result r;
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = contents(out);
        r.err = contents(err);
        return r;
    }
    std::string coins() { return session().readPref("User_Coin").value_or("?"); }
    // The save's files as they are (the lock file names its holder and is left out).
    std::map<std::string, std::string> saveFiles() {
        // Keyed by relative path, so comparing two maps shows added, removed and changed files
        // alike. Empty folders don't appear.
        std::map<std::string, std::string> out;
        for (auto& e : fs::recursive_directory_iterator(saveDir()))
            if (e.is_regular_file() && e.path().filename() != "zarvok.lock" &&
                e.path().filename() != "zarvok.log")
                out[fs::relative(e.path(), saveDir()).string()] = contents(e.path());
        return out;
    }
};

} // namespace

TEST_F(SaveCopies, EachStartKeepsABackupOfTheSaveAndOnlyTheNewestThreeDifferentOnes) {
    startOnce();
    EXPECT_TRUE(SaveBackup::rollingBackups(saveDir()).empty()) << "a first launch has nothing to keep yet";
    // Each value is written before a start, so the five starts copy saves with 100, 200, 300, 400
    // and 500 coins. With three kept, 300, 400 and 500 remain.
    for (int coins = 100; coins <= 500; coins += 100) {
        session().writePref("User_Coin", std::to_string(coins));
        startOnce();
    }
    auto kept = SaveBackup::rollingBackups(saveDir());
    ASSERT_EQ(kept.size(), size_t(SaveBackup::kKept));
    startOnce(); // the save as the last start left it: no new copy
    EXPECT_EQ(SaveBackup::rollingBackups(saveDir()), kept);

    struct stat st {};
    ASSERT_EQ(::stat((fs::path(saveDir()) / SaveBackup::kFolderName).c_str(), &st), 0);
    // st_mode also carries the file type: a folder reads 040700, and the mask leaves 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Each is a whole save file of its start: the newest holds the 500 coins written before it.
    for (auto& file : kept) {
        SCOPED_TRACE(file);
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_NO_THROW(SaveBackup::readFile(file));
    }
    // The save holds 500 coins at this point, so reading 300 afterwards can only come from the
    // imported copy.
    auto r = zarvok("save import " + kept.front());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(coins(), "300") << "the oldest copy kept is the save of the third of the five starts";

    // A link planted in place of the folder is refused, and the game plays on without a copy.
    fs::remove_all(fs::path(saveDir()) / SaveBackup::kFolderName);
    // The link's target starts empty, so any file found there at the end was written through the
    // link.
    fs::create_directory(dir_.path() / "elsewhere");
    fs::create_directory_symlink(dir_.path() / "elsewhere", fs::path(saveDir()) / SaveBackup::kFolderName);
    session().writePref("User_Coin", "7");
    startOnce();
    launch();
    EXPECT_TRUE(session().recorders().log->contains("no backup this time"));
    session().kill();
    EXPECT_TRUE(fs::is_empty(dir_.path() / "elsewhere"));
}

TEST_F(SaveCopies, AnExportedSaveComesBackWhole) {
    prepareSave({{"User_Coin", "1234"}});
    startOnce();
    fs::path file = dir_.path() / "kept.zsave";
    auto r = zarvok("save export " + file.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(file.string()), std::string::npos) << r.out;

    // The value and the deck records are both made to differ from the export, so an import that
    // restores only one of them fails.
    session().writePref("User_Coin", "5");
    {
        DataService db;
        struct : eng::ILog {
            void info(const std::string&) override {}
            void warning(const std::string&) override {}
            void error(const std::string&) override {}
        } quiet;
        db.SetUp(saveDir(), quiet);
        for (auto& card : db.read<UserDeck>())
            db.remove<UserDeck>(card.ID);
    }
    // Read after the edits and before the import: these are the bytes the backup folder must hold.
    auto replaced = contents(fs::path(saveDir()) / SaveDatabase::kFileName);
    r = zarvok("save import " + file.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(coins(), "1234");
    launch();
    EXPECT_EQ(session().dumpDb("UserDeck").empty(), false) << "the records came back with the values";
    session().kill();
    // The save it replaced is kept in a backup-<time> folder, named in the message.
    auto at = r.out.find("copied to ");
    ASSERT_NE(at, std::string::npos) << r.out;
    // 10 is the length of "copied to ". With the phrase at 40 and the line ending at 90, the path
    // starts at 50 and is 90 - 40 - 10 = 40 characters long.
    fs::path copy = r.out.substr(at + 10, r.out.find('\n', at) - at - 10);
    EXPECT_EQ(contents(copy / SaveDatabase::kFileName), replaced);
}

TEST_F(SaveCopies, ImportRefusesWhatIsNotAWholeSaveFileOfThisGameAndPairAndChangesNothing) {
    prepareSave({{"User_Coin", "1234"}});
    startOnce();
    fs::path good = dir_.path() / "good.zsave";
    ASSERT_EQ(zarvok("save export " + good.string()).status, 0);
    // Taken after the export, so nothing the export does to the folder counts as a change by
    // import.
    auto before = saveFiles();

    auto write = [&](const std::string& name, const std::string& bytes) {
        fs::path p = dir_.path() / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    };
    auto withSql = [&](const std::string& name, const std::string& sql) {
        fs::path p = dir_.path() / name;
        // Starting from a good export leaves the given SQL as the only difference, so a refusal
        // can be put down to it.
        fs::copy_file(good, p, fs::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        return p.string();
    };
    // One changed letter inside a stored value: the file's structure is sound.
    std::string flipped = contents(good);
    {
        SaveBackup::Loaded loaded = SaveBackup::readFile(good.string());
        std::string value = loaded.storedTexts().front();
        auto at = flipped.find(value);
        ASSERT_NE(at, std::string::npos);
        // An 'A' becomes 'B' and anything else becomes 'A', so the byte always changes while the
        // length stays. The value needs at least four characters.
        flipped[at + 3] = flipped[at + 3] == 'A' ? 'B' : 'A';
    }
    std::string fifo = (dir_.path() / "fifo").string();
    // Nothing ever writes to this FIFO, so an import that opened it with a plain blocking read
    // would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::path otherSettings = dir_.path() / "other.settings";
    std::string password = testsupport::testSettings().pref_password;
    // The replacement always differs from the first character, and the salt is kept, so the
    // password alone makes this another pair.
    password[0] = password[0] == 'Q' ? 'R' : 'Q';
    std::ofstream(otherSettings) << "pref_password = " << password
                                 << "\npref_salt = " << testsupport::testSettings().pref_salt << "\n";

    struct Case {
        std::string what, file;
        // 1 where the file itself is refused, 2 where the file is good but the cipher pair doesn't
        // match.
        int status;
        std::string message;
        std::string settings = "";
    };
    // The files are made here, before the first import runs. The cut file keeps its first 5000
    // bytes, which include SQLite's 100-byte header, so it is expected to fail as damaged and not
    // as a foreign format.
    const Case cases[] = {
        {"not a database", write("text.zsave", "my save, honest\n"), 1, "not a SQLite database"},
        {"another program's database", withSql("other.db", "PRAGMA application_id = 7"), 1,
         "another program's database"},
        {"cut short", write("short.zsave", contents(good).substr(0, 5000)), 1, "is damaged"},
        {"a changed value", write("flipped.zsave", flipped), 1, "do not match the digest"},
        {"a newer format", withSql("newer.zsave", "PRAGMA user_version = 2"), 1, "newer Zarvok"},
        {"a FIFO", fifo, 1, "it is a FIFO"},
        {"a folder", dir_.path().string(), 1, "it is a folder"},
        {"missing", (dir_.path() / "nothing.zsave").string(), 1, "No such file"},
        {"another cipher pair", good.string(), 2, "another pair", otherSettings.string()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = zarvok("save import " + c.file, c.settings);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("not changed"), std::string::npos) << r.err;
        EXPECT_EQ(saveFiles(), before);
    }

    // A game holding the folder: import waits for no one.
    session_.reset();
    // Opened without O_CREAT: the lock file must already be there from the earlier sessions.
    int fd = ::open((fs::path(saveDir()) / "zarvok.lock").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    auto r = zarvok("save import " + good.string(), "", false);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("already using the save folder"), std::string::npos) << r.err;
    EXPECT_EQ(saveFiles(), before);
    r = zarvok("save export " + (dir_.path() / "beside.zsave").string(), "", false);
    EXPECT_EQ(r.status, 0) << "export only reads, beside a running game: " << r.err;
    ::close(fd);
}
