// One game per save folder: a second opener, in this process or another, is refused before it
// touches the folder; a game killed with SIGKILL leaves the folder free.
#include "platform/desktop/SaveLock.h"
#include "persistence/SaveCipher.h"
#include "platform/desktop/FilePrefStorage.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Tests the save folder's lock and the handling of odd files in the folder, partly by constructing
// SaveLock, FilePrefStorage and driver::Session in this process and partly by starting the real
// program as a child. The child tests share one path: settingsFile and writeScript prepare the
// inputs, spawnZarvok starts the program, waitExit returns how it ended, and the checks then read
// its captured output and the folder. Each spawn truncates out.txt and err.txt, so they have to be
// read before the next child starts. They lie beside the save folder, not in it, so snapshots of
// the folder show just what an opener did there.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened gives an empty string and no error, which lets
// waitFor poll for a file that does not exist yet.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every file under `dir` with its contents.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    // `dir` has to exist, since the iterator throws otherwise. Directories are not entered, so two
    // equal snapshots speak of file names and bytes, not of modes or empty folders.
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = readFile(e.path());
    return files;
}

std::string settingsFile(const fs::path& dir) {
    // The same password and salt that the dump test encrypts with, so a child can decrypt values
    // stored from this process.
    const GameSettings& s = testsupport::testSettings();
    fs::path path = dir / "test.settings";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // child is told its path.
    std::ofstream(path) << "pref_password = " << s.pref_password << "\npref_salt = " << s.pref_salt
                        << "\nweb_url = " << s.web_url << "\n";
    return path.string();
}

// Starts the real zarvok with `args`, its output in out/err files under `dir`.
pid_t spawnZarvok(const std::vector<std::string>& args, const fs::path& dir) {
    std::vector<std::string> all{ZK_ZARVOK_BIN};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers lead into the strings owned by `all`, so they are taken only after it has
    // stopped growing; a later insertion could move the strings and leave argv dangling. envp
    // relies on `env` in the same way.
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn finds the end of both arrays by their null pointer.
    argv.push_back(nullptr);
    std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    // Drops the parent's own SDL_ variables, so a driver set in the developer's shell cannot
    // compete with the dummy ones. rfind with position 0 matches only at the start:
    // SDL_VIDEODRIVER=x11 is skipped, MY_SDL_X=1 is kept.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_", 0) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    // Callers check for a positive id before going on, because -1 has a meaning of its own to
    // waitpid: any child.
    return rc == 0 ? pid : -1;
}

// Blocks until the child ends and reaps it, so it is called once per child. An ordinary exit gives
// its code; death by a signal gives 128 plus the signal's number, so SIGKILL (9) reads as 137.
int waitExit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Plays a little and stores a value.
std::string writeScript(const fs::path& dir, const std::string& name, const std::string& tail) {
    fs::path path = dir / name;
    // `tail` comes after the stored value, so it decides how long the game goes on running once
    // Lock_Probe is 7.
    std::ofstream(path) << "launch\nframes 5\nset pref Lock_Probe 7\n" << tail;
    return path.string();
}

// Checks `cond` about every 20 ms, and once more after the deadline so that a change during the
// last sleep still counts. With maxMs 0 it is checked exactly once.
bool waitFor(const std::function<bool()>& cond, int maxMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return cond();
}

} // namespace

TEST(SaveLock, ASecondOpenerInTheSameProcessIsRefusedUntilTheFirstLetsGo) {
    testsupport::TempDir dir;
    std::string save = (dir.path() / "save").string();
    {
        // Kept behind a pointer so that it can be released in the middle of the block. The folder
        // does not exist yet, so this also needs the lock to cope with a fresh path.
        auto first = std::make_unique<SaveLock>(save);
        try {
            SaveLock second(save);
            ADD_FAILURE() << "a second lock on one folder was granted";
        } catch (const SaveFolderInUse& e) {
            EXPECT_EQ(e.folder(), save);
            // Both openers live in this process, so the holder reported is the test itself.
            EXPECT_EQ(e.holderPid(), ::getpid());
            EXPECT_NE(std::string(e.what()).find("another Zarvok is already using the save folder " + save),
                      std::string::npos)
                << e.what();
        }
        // The refusal has to come out of the constructor, before anything is launched.
        EXPECT_THROW(driver::Session{testsupport::gameOptions(save)}, SaveFolderInUse);
        first.reset();
        EXPECT_NO_THROW(SaveLock again(save));
    }

    // A session holds the folder across its kills and launches, and lets go when it ends.
    auto session = std::make_unique<driver::Session>(testsupport::gameOptions(save));
    session->launch();
    session->writePref("Lock_Probe", "1");
    // The lock belongs to the session and not to the launched game: after this kill and the launch
    // below, another session must still be refused.
    session->kill();
    session->launch();
    EXPECT_EQ(session->readPref("Lock_Probe").value_or("missing"), "1");
    EXPECT_THROW(driver::Session{testsupport::gameOptions(save)}, SaveFolderInUse);
    session.reset();
    EXPECT_NO_THROW(driver::Session{testsupport::gameOptions(save)});

    // A folder that cannot be made is an error of its own, not "in use".
    std::ofstream(dir.path() / "plain-file") << "x";
    // A regular file stands where a parent directory is needed, so creating this folder must fail.
    std::string impossible = (dir.path() / "plain-file" / "save").string();
    try {
        SaveLock bad(impossible);
        ADD_FAILURE() << "a lock under a plain file was granted";
    } catch (const SaveFolderInUse&) {
        // The narrower type is caught first, so a wrong "in use" answer ends here even if it also
        // counts as a runtime_error.
        ADD_FAILURE() << "a folder that cannot be made was reported as in use";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(impossible), std::string::npos) << e.what();
    }
}

// A separate process is needed because SIGKILL runs no destructor or handler: the lock has to
// disappear with the process itself.
TEST(SaveLock, AGameKilledWithSigkillLeavesTheFolderFree) {
    testsupport::TempDir dir;
    fs::path save = dir.path() / "save";
    // Far more frames than the test lasts, so the child is still running when it is killed.
    std::string script = writeScript(dir.path(), "long.zs", "frames 100000000\n");
    pid_t pid = spawnZarvok(
        {"run", script, "--save-dir", save.string(), "--settings", settingsFile(dir.path())}, dir.path());
    // Stops here on a failed start, since kill with an id of -1 would signal every process this
    // user may signal.
    ASSERT_GT(pid, 0) << "cannot start " << ZK_ZARVOK_BIN;
    // The holder writes its process id once it has the lock.
    bool held =
        waitFor([&] { return readFile(save / SaveLock::kFileName) == std::to_string(pid) + "\n"; }, 60000);
    // FAIL leaves the test at once, so the child is killed and reaped first; otherwise it would
    // run on after the test.
    if (!held) {
        ::kill(pid, SIGKILL);
        waitExit(pid);
        FAIL() << "the game never took its save folder: " << readFile(dir.path() / "err.txt");
    }
    try {
        SaveLock mine(save.string());
        ADD_FAILURE() << "the folder of a running game was granted to another opener";
    } catch (const SaveFolderInUse& e) {
        EXPECT_EQ(e.holderPid(), pid);
    }
    EXPECT_THROW(driver::Session{testsupport::gameOptions(save.string())}, SaveFolderInUse);

    ::kill(pid, SIGKILL);
    // kill only sends the signal. Waiting makes sure the process is gone before the folder is
    // opened again, and 137 shows that it died by the signal and did not finish by itself.
    EXPECT_EQ(waitExit(pid), 128 + SIGKILL);
    driver::Session after(testsupport::gameOptions(save.string()));
    after.launch();
    EXPECT_TRUE(after.running());
}

TEST(SaveLock, ZarvokOnAFolderAnotherProcessHoldsExitsTwoAndLeavesTheSaveUntouched) {
    testsupport::TempDir dir;
    fs::path save = dir.path() / "save";
    std::string settings = settingsFile(dir.path());
    {
        // Makes a real save first, so that the snapshots have content to compare. User_Coin,
        // looked for in the dump below, is not set here and so has to come from the game itself.
        // The block's end frees the folder for the lock taken next.
        driver::Session s(testsupport::gameOptions(save.string()));
        s.launch();
        s.frames(30);
        s.writePref("Lock_Probe", "3");
        s.kill();
    }
    std::string script = writeScript(dir.path(), "short.zs", "frames 5\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"a scenario run", {"run", script, "--save-dir", save.string(), "--settings", settings}},
        {"the window",
         {"--save-dir", save.string(), "--settings", settings, "--mute", "--quit-after-frames", "5"}},
    };
    {
        // This test process is the other game.
        SaveLock held(save.string());
        // Taken after the lock, because the lock file with this process's id belongs to the state
        // that must not change. A refused opener that wrote its own id there would show up as a
        // difference.
        auto before = snapshot(save);
        for (auto& c : cases) {
            pid_t pid = spawnZarvok(c.args, dir.path());
            ASSERT_GT(pid, 0) << "cannot start " << ZK_ZARVOK_BIN;
            // Waiting comes before the checks, so the error file is complete and the child can no
            // longer write to the folder.
            EXPECT_EQ(waitExit(pid), SaveLock::kExitInUse) << c.what;
            std::string err = readFile(dir.path() / "err.txt");
            EXPECT_NE(err.find("another Zarvok is already using the save folder " + save.string()),
                      std::string::npos)
                << c.what << ": " << err;
            // The child is not told this id in its arguments; it has to find out who holds the
            // folder.
            EXPECT_NE(err.find("process " + std::to_string(::getpid())), std::string::npos)
                << c.what << ": " << err;
            EXPECT_EQ(snapshot(save), before) << c.what << " touched the save folder";
        }

        // Reading tools work beside a running game and leave it alone too.
        pid_t pid =
            spawnZarvok({"prefs", "dump", "--save-dir", save.string(), "--settings", settings}, dir.path());
        ASSERT_GT(pid, 0);
        // `held` is still in scope, so success here means that the dump does not need the lock.
        EXPECT_EQ(waitExit(pid), 0) << readFile(dir.path() / "err.txt");
        EXPECT_NE(readFile(dir.path() / "out.txt").find("User_Coin"), std::string::npos)
            << readFile(dir.path() / "out.txt");
        EXPECT_EQ(snapshot(save), before) << "prefs dump touched the save folder";
    }

    // Once the folder is free the same script runs and saves.
    pid_t pid = spawnZarvok(cases[0].args, dir.path());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitExit(pid), 0) << readFile(dir.path() / "err.txt");
    driver::Session s(testsupport::gameOptions(save.string()));
    // 7 from the script has replaced the 3 stored at the start, so the run both got the folder and
    // saved to it.
    EXPECT_EQ(s.readPref("Lock_Probe").value_or("missing"), "7");
}

// The files of a save folder are its owner's alone, and a link planted in the folder sends no
// write, truncation or read elsewhere: the game stops, naming the link.
TEST(SaveFiles, TheFolderIsPrivateAndLinksPlantedInItAreRefused) {
    testsupport::TempDir dir;
    std::string settings = settingsFile(dir.path());
    std::string script = writeScript(dir.path(), "short.zs", "frames 5\n");
    // lstat describes a link itself and not its target. The mask drops the file type and keeps the
    // permission bits along with setuid, setgid and sticky.
    auto mode = [](const fs::path& p) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        return st.st_mode & 07777;
    };
    auto run = [&](const fs::path& save) {
        return std::vector<std::string>{"run", script, "--save-dir", save.string(), "--settings", settings};
    };
    auto window = [&](const fs::path& save) {
        return std::vector<std::string>{"--save-dir", save.string(),         "--settings", settings,
                                        "--mute",     "--quit-after-frames", "5"};
    };

    // A fresh folder, and one left world-readable by an older version, end up 0700 and 0600.
    fs::path save = dir.path() / "save";
    for (int pass = 0; pass < 2; ++pass) {
        // Both ways of starting run before the modes are read, so a file that only one of them
        // opens is there as well.
        for (auto& args : {run(save), window(save)}) {
            pid_t pid = spawnZarvok(args, dir.path());
            ASSERT_GT(pid, 0);
            ASSERT_EQ(waitExit(pid), 0) << readFile(dir.path() / "err.txt");
        }
        EXPECT_EQ(mode(save), 0700u) << "pass " << pass;
        for (const char* name : {"zarvok.lock", "mossgate.db", "zarvok.log"})
            EXPECT_EQ(mode(save / name), 0600u) << name << ", pass " << pass;
        // Loosens the modes at the end of a pass; after pass 0 this is the state that pass 1 has
        // to tighten.
        fs::permissions(save, fs::perms(0755));
        for (const char* name : {"zarvok.lock", "mossgate.db", "zarvok.log"})
            fs::permissions(save / name, fs::perms(0644));
    }

    // The window stops on an error screen once it runs frames, so the database is tried by a script.
    struct Case {
        // `link` is the file name to replace by a link; the two flags choose which ways of
        // starting have to stop at it.
        const char* link;
        bool run, window;
    } cases[] = {{"zarvok.lock", true, true},
                 {"mossgate.db", true, false},
                 {"zarvok.log", false, true},
                 {FilePrefStorage::kFileName, true, false}};
    for (auto& c : cases) {
        fs::path folder = dir.path() / (std::string("links-") + c.link);
        // Made by hand, because the link has to be in place before the game first sees the folder.
        fs::create_directories(folder);
        fs::path outside = dir.path() / (std::string("outside-") + c.link);
        // Known content in an existing target: following the link would succeed, and a write or
        // truncation would show.
        std::ofstream(outside) << "not the game's\n";
        fs::create_symlink(outside, folder / c.link);
        std::vector<std::vector<std::string>> runs;
        if (c.run) runs.push_back(run(folder));
        if (c.window) runs.push_back(window(folder));
        for (auto& args : runs) {
            pid_t pid = spawnZarvok(args, dir.path());
            ASSERT_GT(pid, 0);
            EXPECT_NE(waitExit(pid), 0) << c.link;
            std::string err = readFile(dir.path() / "err.txt");
            EXPECT_NE(err.find((folder / c.link).string() + " is a link"), std::string::npos)
                << c.link << ": " << err;
            EXPECT_EQ(readFile(outside), "not the game's\n") << c.link << " was followed";
            // Replacing the link with a fresh file would also spare the outside file, so the link
            // itself is checked too.
            EXPECT_TRUE(fs::is_symlink(folder / c.link)) << c.link;
        }
    }
}

// The older version's preference file: a FIFO in its place is refused without waiting for a
// writer, and its temporary file, whatever was planted there, is never written through.
TEST(SaveFiles, TheOlderPreferenceFileAndItsTemporaryAreNeverFollowed) {
    testsupport::TempDir dir;
    std::string settings = settingsFile(dir.path());
    std::string script = writeScript(dir.path(), "short.zs", "frames 5\n");
    fs::path fifoSave = dir.path() / "fifo";
    fs::create_directories(fifoSave);
    // A plain open for reading blocks on a FIFO until a writer comes, and none does here, so a
    // game that waited would hang waitExit below.
    ASSERT_EQ(::mkfifo((fifoSave / FilePrefStorage::kFileName).c_str(), 0600), 0);
    pid_t pid =
        spawnZarvok({"run", script, "--save-dir", fifoSave.string(), "--settings", settings}, dir.path());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitExit(pid), 1);
    EXPECT_NE(readFile(dir.path() / "err.txt").find("it is a FIFO"), std::string::npos)
        << readFile(dir.path() / "err.txt");

    fs::path save = dir.path() / "save", outside = dir.path() / "outside";
    std::ofstream(outside) << "not the game's\n";
    fs::create_directories(save);
    // Planted before the storage is constructed, at the name its first save writes to.
    fs::create_symlink(outside, save / (std::string(FilePrefStorage::kFileName) + ".tmp"));
    {
        FilePrefStorage prefs(save.string(), nullptr);
        prefs.set("User_Coin", "1");
        prefs.save(); // a new file is written whole under the temporary name
        prefs.compact();
    }
    EXPECT_EQ(readFile(outside), "not the game's\n");
    // A new object has to read the value from disk, so the save went through although its
    // temporary name was taken.
    EXPECT_EQ(FilePrefStorage(save.string(), nullptr).get("User_Coin"), "1");
}

// `zarvok prefs dump` never reports a damaged or missing save as a success.
TEST(PrefsDumpTool, ADamagedOrMissingSaveIsNeverASuccess) {
    testsupport::TempDir dir;
    std::string settings = settingsFile(dir.path());
    auto dump = [&](const fs::path& save) {
        pid_t pid =
            spawnZarvok({"prefs", "dump", "--save-dir", save.string(), "--settings", settings}, dir.path());
        // -1 for a failed start equals neither status expected below, so it cannot pass for a
        // result of the dump.
        return pid > 0 ? waitExit(pid) : -1;
    };

    fs::path missing = dir.path() / "never-saved";
    EXPECT_EQ(dump(missing), 1);
    EXPECT_NE(readFile(dir.path() / "err.txt").find("no save folder at " + missing.string()),
              std::string::npos)
        << readFile(dir.path() / "err.txt");
    EXPECT_FALSE(fs::exists(missing)) << "the dump created the folder";

    // Two values stored the game's way, then the second one's record damaged.
    fs::path save = dir.path() / "save";
    const GameSettings& s = testsupport::testSettings();
    // Text to bytes, encrypted, then Base64. The dump has to undo all three steps to print 1234.
    auto enc = [&](const std::string& text) {
        return Base64::encode(
            SaveCipher::encrypt(Utf8Text::toBytes(text), s.pref_password, Base64::decode(s.pref_salt)));
    };
    {
        FilePrefStorage prefs(save.string(), nullptr);
        // Each value gets a save of its own, User_HP last, so that damage near the end of the file
        // falls on its record and not on User_Coin's.
        prefs.set("User_Coin", enc("1234"));
        prefs.save();
        prefs.set("User_HP", enc("40"));
        prefs.save();
    }
    // The intact file must dump well first, so that the later failure can be put down to the
    // changed byte.
    EXPECT_EQ(dump(save), 0) << readFile(dir.path() / "err.txt");
    EXPECT_NE(readFile(dir.path() / "out.txt").find("User_Coin 1234\n"), std::string::npos);
    EXPECT_NE(readFile(dir.path() / "out.txt").find("User_HP 40\n"), std::string::npos);
    fs::path journal = save / FilePrefStorage::kFileName;
    std::string bytes = readFile(journal);
    // Flips one bit of the sixth byte from the end. XOR always changes the byte and keeps the
    // file's length: 'A' (0x41) would become 'a' (0x61).
    bytes[bytes.size() - 6] ^= 0x20;
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(dump(save), 1);
    std::string err = readFile(dir.path() / "err.txt");
    EXPECT_NE(err.find("is damaged at byte"), std::string::npos) << err;
    // Compared with the damaged bytes, not the earlier good ones: the dump must leave the file as
    // it found it.
    EXPECT_EQ(readFile(journal), bytes) << "the dump repaired or moved the file";
}
