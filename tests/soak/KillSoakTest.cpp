// Kills the real game process (SIGKILL) at random moments of scripted play, hundreds of times,
// and checks after each kill that the save opens and holds consistent values.
#include "persistence/DataService.h"
#include "persistence/SaveDatabase.h"
#include "persistence/StoredValues.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program. spawn passes it on, so the game runs with the
// test's own environment.
extern char** environ;

namespace {

struct NullLog : eng::ILog {
    std::vector<std::string> warnings;
    void info(const std::string&) override {}
    void warning(const std::string& t) override { warnings.push_back(t); }
    void error(const std::string& t) override { warnings.push_back(t); }
};

// The game process and the check in this process need the same password and salt, or the counter
// the game stored could not be read back.
std::string settingsFile(const testsupport::TempDir& dir) {
    const GameSettings& s = testsupport::testSettings();
    std::string path = (dir.path() / "test.settings").string();
    std::ofstream(path) << "pref_password = " << s.pref_password << "\npref_salt = " << s.pref_salt
                        << "\nweb_url = " << s.web_url << "\n";
    return path;
}

// A script that plays on and counts up a value from `from`, a few frames apart.
std::string writeScript(const testsupport::TempDir& dir, int from) {
    std::string path = (dir.path() / "soak.zs").string();
    std::ofstream out(path);
    out << "launch\n";
    // Each value is followed by 3 frames, so the 400 steps take 1200 frames; from 1 they count 1
    // to 400, and the next script goes on after the highest value seen.
    for (int i = from; i < from + 400; ++i)
        out << "set pref Soak_Counter " << i << "\nframes 3\n";
    return path;
}

pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // argv only points into args, which therefore has to stay alive and unchanged until
    // posix_spawn returns. The list must end with a null pointer.
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

} // namespace

TEST(KillSoak, EveryKillLeavesASaveThatOpensAndNeverGoesBack) {
    int kills = 200;
    // Text that is not a number reads as 0 and is raised to 1, so at least one kill is made.
    if (const char* n = std::getenv("ZARVOK_SOAK_KILLS")) kills = std::max(1, std::atoi(n));
    testsupport::TempDir dir;
    std::string save = (dir.path() / "save").string();
    std::string settings = settingsFile(dir);
    // How long the game takes to start here (an instrumented build starts far slower): the kills
    // fall from the first milliseconds up to a quarter second of play after that.
    int startMs = 0;
    {
        std::string path = (dir.path() / "start.zs").string();
        std::ofstream(path) << "launch\nframes 1\n";
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = spawn({ZK_ZARVOK_BIN, "run", path, "--save-dir", save, "--settings", settings});
        ASSERT_GT(pid, 0) << "cannot start " << ZK_ZARVOK_BIN;
        int status = 0;
        ::waitpid(pid, &status, 0);
        startMs = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    // The seed is fixed, but the waits still depend on startMs: a start of 120 ms gives waits of 5
    // to 370 ms.
    std::mt19937 rng(20261223);
    int last = 0, survived = 0, progressed = 0;
    for (int k = 0; k < kills; ++k) {
        std::string script = writeScript(dir, last + 1);
        pid_t pid = spawn({ZK_ZARVOK_BIN, "run", script, "--save-dir", save, "--settings", settings});
        ASSERT_GT(pid, 0) << "cannot start " << ZK_ZARVOK_BIN;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(5, startMs + 250)(rng)));
        ::kill(pid, SIGKILL);
        // Besides reaping the child, waitpid returns only once it has ended, so the killed process
        // no longer holds the save when it is opened below.
        int status = 0;
        ::waitpid(pid, &status, 0);

        // The save opens as the game would open it.
        bool ok = true;
        NullLog log;
        eng::Platform p;
        p.settings = std::make_shared<GameSettings>(testsupport::testSettings());
        std::shared_ptr<SaveDatabase> prefs;
        try {
            prefs = std::make_shared<SaveDatabase>(save, &log);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "kill " << k << ": the save does not open: " << e.what();
            // Without a save there is no counter to go on from, so the soak stops; survived then
            // stays below kills and the final check fails too.
            break;
        }
        // A non-empty path means that the constructor set the old save aside instead of throwing,
        // so opening without an exception is not enough to pass.
        if (!prefs->movedAsidePath().empty()) {
            ADD_FAILURE() << "kill " << k << ": " << (log.warnings.empty() ? "damaged" : log.warnings[0]);
            ok = false;
        }
        p.prefs = prefs;
        eng::Game game(p);
        std::string text = StoredValues::of(game).readEncString("Soak_Counter");
        // An empty text means the counter was never stored, as when the kill came before the first
        // write.
        int value = text.empty() ? 0 : std::atoi(text.c_str());
        if (value < last) {
            ADD_FAILURE() << "kill " << k << ": a stored value went back from " << last << " to " << value;
            ok = false;
        }
        // Compared before last moves up. last keeps the highest value ever read, so a loss is
        // measured against it and the next script starts above it.
        if (value > last) ++progressed;
        last = std::max(last, value);

        // The record tables open on a connection of their own as well.
        DataService db;
        try {
            db.SetUp(save, log);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "kill " << k << ": the database does not open: " << e.what();
            ok = false;
        }
        if (ok) ++survived;
    }
    std::printf("kill soak: %d of %d kills survived, the counter advanced in %d runs (reached %d; "
                "start-up %d ms)\n",
                survived, kills, progressed, last, startMs);
    EXPECT_EQ(survived, kills);
    // With 200 kills, 51 runs or more must have advanced the counter.
    EXPECT_GT(progressed, kills / 4) << "the kills came too early to test anything";
}
