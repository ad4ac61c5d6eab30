// Every write point of the save. A shim under SQLite (a VFS that passes everything on to the
// system's own) sees each write and sync of the save database and its WAL. At each one the test
// forks twice:
// - a killed game: the child holds the files exactly as a process killed at that instant leaves
//   them (and, for a power cut, as they stood at each file's last sync), checks that the save
//   opens consistent and, for a sample, relaunches the game on it and plays on;
// - a full or failing disk: the child goes on playing with that write and every later one
//   refused (SQLITE_FULL or SQLITE_IOERR, as the disk would answer); the game must stop with the
//   failure reported, not go on as if it had saved, and the save it leaves must play on.
// Run over a first launch, twelve sorties with purchases and a data reset.
#include "app/core/Autoplay.h"
#include "persistence/DataService.h"
#include "persistence/SaveDatabase.h"
#include "persistence/StoredValues.h"
#include "support/GameFixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// ---- the shim ----------------------------------------------------------------------------------

struct WritePoints {
    std::string watchDir; // only the save files of this folder count
    bool active = false;
    int count = 0;
    std::function<void(int)> onPoint;          // before each write or sync
    std::map<std::string, std::string> synced; // each file as of its last sync
    sqlite3_vfs* base = nullptr;
    // In a child playing on a refused write: what every write, truncation and sync now answers,
    // and how many were refused.
    int refuseWith = SQLITE_OK;
    int refused = 0;
    std::function<void(const std::string&)> onGoingOn; // the game writes on after many refusals
};

WritePoints& points() {
    static WritePoints p;
    return p;
}

struct ShimFile {
    sqlite3_file file;
    sqlite3_file* real;
    std::string* path;
    bool watched;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

enum class Access { Writing, Truncating, Syncing };

// Before each write, truncation or sync of a save file; returns what the call answers instead of
// doing it (SQLITE_OK: it is done).
int point(sqlite3_file* f, Access call) {
    auto* s = reinterpret_cast<ShimFile*>(f);
    WritePoints& p = points();
    if (!s->watched) return SQLITE_OK;
    if (p.refuseWith == SQLITE_OK) {
        if (!p.active) return SQLITE_OK;
        ++p.count;
        if (p.onPoint) p.onPoint(p.count); // may start refusing, in a child
        if (p.refuseWith == SQLITE_OK) return SQLITE_OK;
    }
    // A game that keeps writing long after its save was refused has not stopped.
    if (++p.refused == 200 && p.onGoingOn) p.onGoingOn("");
    if (call == Access::Writing) return p.refuseWith;
    return call == Access::Syncing ? SQLITE_IOERR_FSYNC : SQLITE_IOERR_TRUNCATE;
}

int shimClose(sqlite3_file* f) {
    auto* s = reinterpret_cast<ShimFile*>(f);
    int rc = s->real->pMethods ? s->real->pMethods->xClose(s->real) : SQLITE_OK;
    delete s->path;
    return rc;
}
int shimRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
int shimWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (int refused = point(f, Access::Writing)) return refused;
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (int refused = point(f, Access::Truncating)) return refused;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
    if (int refused = point(f, Access::Syncing)) return refused;
    int rc = real(f)->pMethods->xSync(real(f), flags);
    auto* s = reinterpret_cast<ShimFile*>(f);
    if (rc == SQLITE_OK && s->watched) points().synced[*s->path] = readAll(*s->path);
    return rc;
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int shimLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int shimUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int shimCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int shimDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shimShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), pg, sz, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int shimShmUnmap(sqlite3_file* f, int del) {
    return real(f)->pMethods->xShmUnmap(real(f), del);
}
int shimFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), off, n, out);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), off, p);
}

const sqlite3_io_methods kShimMethods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

bool isSaveFile(const std::string& path) {
    fs::path p(path);
    std::string name = p.filename().string();
    return (name == "mossgate.db" || name == "mossgate.db-wal") &&
           p.parent_path().string() == points().watchDir;
}

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* s = reinterpret_cast<ShimFile*>(f);
    s->real = reinterpret_cast<sqlite3_file*>(s + 1);
    s->path = new std::string(name ? name : "");
    s->watched = isSaveFile(*s->path);
    int rc = points().base->xOpen(points().base, name, s->real, flags, outFlags);
    s->file.pMethods = s->real->pMethods ? &kShimMethods : nullptr;
    if (!s->real->pMethods) {
        delete s->path;
        s->path = nullptr;
    }
    return rc;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncDir) {
    points().synced.erase(name);
    return points().base->xDelete(points().base, name, syncDir);
}

// Installs the shim as SQLite's default once per process.
void installShim() {
    static sqlite3_vfs shim;
    if (points().base) return;
    // Without SQLite's mutexes: a child forked inside a call holds the connection's mutex under
    // its parent's thread id, and a child that plays on would wait for it for ever. The game
    // uses SQLite from its main thread alone.
    sqlite3_shutdown();
    sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    sqlite3_initialize();
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    points().base = base;
    shim = *base;
    shim.zName = "zarvok-write-points";
    shim.szOsFile = int(sizeof(ShimFile)) + base->szOsFile;
    shim.xOpen = shimOpen;
    shim.xDelete = shimDelete;
    sqlite3_vfs_register(&shim, 1);
}

// ---- what a save must hold -----------------------------------------------------------------------

struct Quiet : eng::ILog {
    void info(const std::string&) override {}
    void warning(const std::string&) override {}
    void error(const std::string&) override {}
};

// What the checks report back from the child: the problem (empty when the save is consistent)
// and the two totals that never go back while a player plays (stars, purchases).
struct Verdict {
    std::string problem;
    int stars = 0, purchases = 0;
};

Verdict checkSave(const std::string& dir) {
    Verdict v;
    Quiet quiet;
    auto save = std::make_shared<SaveDatabase>(dir, &quiet);
    if (!save->movedAsidePath().empty()) return {"the database does not open: it was moved aside"};
    eng::Platform p;
    p.settings = std::make_shared<GameSettings>(testsupport::testSettings());
    p.prefs = save;
    eng::Game game(p);
    if (StoredValues::of(game).readEncString("Status_isDBCreate") != "false")
        return v; // no tables yet: a first launch
    DataService db;
    db.SetUp(dir, quiet);
    if (db.needsTables()) return {"the tables are marked created but missing"};
    auto deck = db.read<UserDeck>();
    auto owned = db.read<UserStrategy>();
    auto shop = db.read<UserShop>();
    if (deck.size() != 5) return {std::to_string(deck.size()) + " deck cards"};
    for (int id : {101, 201, 301, 401, 501, 601, 701})
        if (std::none_of(owned.begin(), owned.end(),
                         [&](const UserStrategy& s) { return s.StrategyId == id; }))
            return {"seed strategy " + std::to_string(id) + " missing"};
    int ranks = 0;
    for (auto& s : db.read<UserStage>())
        ranks += s.Rank;
    v.stars = StoredValues::of(game).readEncInt("User_Star", 0);
    if (v.stars != ranks)
        return {"User_Star " + std::to_string(v.stars) + " but the ranks sum to " + std::to_string(ranks)};
    long strategyBuys =
        std::count_if(shop.begin(), shop.end(), [](const UserShop& s) { return s.TypeId == 0; });
    long itemBuys = std::count_if(shop.begin(), shop.end(), [](const UserShop& s) { return s.TypeId == 1; });
    if (long(owned.size()) != 7 + strategyBuys)
        return {std::to_string(owned.size()) + " strategies for " + std::to_string(strategyBuys) + " bought"};
    int maxHp = StoredValues::of(game).readEncInt("User_MaxHP", 100);
    if (maxHp != 100 + 10 * itemBuys)
        return {"User_MaxHP " + std::to_string(maxHp) + " for " + std::to_string(itemBuys) + " items bought"};
    v.purchases = int(shop.size());
    return v;
}

// Relaunches the game on a save and plays on for a while.
std::string playOn(const std::string& dir) {
    try {
        driver::Session session(testsupport::gameOptions(dir));
        session.launch();
        zarvok::Autoplay player(session);
        zarvok::Autoplay::Goal goal;
        goal.kind = zarvok::Autoplay::Goal::Kind::Frames;
        goal.value = 60 * 20;
        player.play(goal);
        session.kill();
    } catch (const std::exception& e) {
        return std::string("the relaunched game does not play on: ") + e.what();
    }
    return checkSave(dir).problem;
}

void writeImage(const std::string& dir, const std::map<std::string, std::string>& files) {
    fs::create_directories(dir);
    for (auto& [name, bytes] : files)
        std::ofstream(fs::path(dir) / name, std::ios::binary) << bytes;
}

// ---- the run -------------------------------------------------------------------------------------

class WritePointRun {
  public:
    WritePointRun(std::string saveDir, std::string scratch, int checkEvery, int relaunchEvery)
        : saveDir_(std::move(saveDir)), scratch_(std::move(scratch)), checkEvery_(checkEvery),
          sampleEvery_(relaunchEvery) {
        installShim();
        points().watchDir = saveDir_;
        points().count = 0;
        points().synced.clear();
        points().onPoint = [this](int n) { visit(n); };
    }
    ~WritePointRun() {
        points().active = false;
        points().onPoint = nullptr;
    }
    // Write points of the phase that follows are checked as part of it (for the messages).
    void phase(std::string name, bool monotonic) {
        phase_ = std::move(name);
        monotonic_ = monotonic;
        lastStars_ = lastPurchases_ = 0;
        points().active = true;
    }
    void pause() { points().active = false; }
    // Runs a part of the play. In a child whose writes are refused, this is where the game's
    // report of the failure arrives (or, when the part ends without one, does not).
    void play(const std::function<void()>& part) {
        try {
            part();
        } catch (const std::exception& e) {
            if (refusedChild_) finishRefused(e.what());
            throw;
        }
        if (refusedChild_) finishRefused("");
    }

    int total = 0, consistent = 0, relaunched = 0;
    int refusals = 0, reported = 0;
    std::vector<std::string> failures;

  private:
    // The game in a child that went on playing with its writes refused from write point n
    // reported `error` ("" for nothing): the failure must have stopped it with the disk's answer
    // (the window shows it on its error screen), and the files it leaves must play on.
    [[noreturn]] void finishRefused(const std::string& error) {
        points().refuseWith = SQLITE_OK;
        points().onGoingOn = nullptr;
        std::string problem;
        if (error.empty())
            problem = " the refused write was never reported: the game went on as if it had saved";
        else if (error.find("disk is full") == std::string::npos &&
                 error.find("disk I/O error") == std::string::npos)
            problem = " the refused write was reported as something else: " + error;
        if (problem.empty() && refusedRelaunch_) {
            std::map<std::string, std::string> files;
            for (const char* name : {"mossgate.db", "mossgate.db-wal"}) {
                std::string path = (fs::path(saveDir_) / name).string();
                if (fs::exists(path)) files[name] = readAll(path);
            }
            std::string dir = scratch_ + "/refused-" + std::to_string(refusedAt_);
            writeImage(dir, files);
            problem = checkSave(dir).problem;
            if (problem.empty()) problem = playOn(dir);
            if (!problem.empty()) problem = " after the refusal: " + problem;
        }
        std::string report = "reported" + problem;
        ssize_t ignored = ::write(refusedReport_, report.data(), report.size());
        (void)ignored;
        ::_exit(0);
    }

    // What the child `pid` wrote into the pipe before it ended (the parent's end of the pipe is
    // pipeFd[0]; both ends are closed here).
    static std::string reportOf(pid_t pid, int pipeFd[2]) {
        ::close(pipeFd[1]);
        std::string report;
        char buf[512];
        ssize_t got;
        while ((got = ::read(pipeFd[0], buf, sizeof buf)) > 0)
            report.append(buf, size_t(got));
        ::close(pipeFd[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return report;
    }

    // Forks a child that plays on from write point n with that write and every later one
    // refused; returns its report.
    std::string refuse(int n, bool relaunch) {
        int pipeFd[2];
        if (::pipe(pipeFd) != 0) return "reported";
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFd[0]);
            refusedChild_ = true;
            refusedAt_ = n;
            refusedRelaunch_ = relaunch;
            refusedReport_ = pipeFd[1];
            points().active = false;
            // A full disk, or one that fails: the two answers a game gets from a disk it cannot write.
            points().refuseWith = n % 2 ? SQLITE_FULL : SQLITE_IOERR_WRITE;
            points().onGoingOn = [this](const std::string& e) { finishRefused(e); };
            return {}; // back into the write, which is now refused
        }
        std::string report = reportOf(pid, pipeFd);
        return report.empty() ? std::string("reported? the child did not finish") : report;
    }

    void visit(int n) {
        if (n % checkEvery_ != 0) return;
        ++total;
        bool relaunch = sampleEvery_ > 0 && n % sampleEvery_ == 0;
        int pipeFd[2];
        if (::pipe(pipeFd) != 0) return;
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFd[0]);
            points().active = false;
            std::string report = child(n, relaunch);
            ssize_t ignored = ::write(pipeFd[1], report.data(), report.size());
            (void)ignored;
            ::_exit(0);
        }
        std::string report = reportOf(pid, pipeFd);
        if (relaunch) ++relaunched;
        // "stars purchases problem…"
        std::istringstream in(report);
        int stars = -1, purchases = -1;
        in >> stars >> purchases;
        std::string problem;
        std::getline(in, problem);
        if (report.empty()) problem = " the check did not finish";
        if (problem.empty() || problem == " ") {
            if (monotonic_ && (stars < lastStars_ || purchases < lastPurchases_))
                problem = " went back from " + std::to_string(lastStars_) + " stars, " +
                          std::to_string(lastPurchases_) + " purchases";
            lastStars_ = std::max(lastStars_, stars);
            lastPurchases_ = std::max(lastPurchases_, purchases);
        }
        if (problem.empty() || problem == " ")
            ++consistent;
        else if (failures.size() < 20)
            failures.push_back(phase_ + ", write point " + std::to_string(n) + ":" + problem);

        std::string refusal = refuse(n, relaunch);
        if (refusedChild_) return; // the child plays on from here
        ++refusals;
        if (refusal == "reported")
            ++reported;
        else if (failures.size() < 20)
            failures.push_back(phase_ + ", write point " + std::to_string(n) + " refused:" +
                               refusal.substr(std::min(refusal.size(), std::string("reported").size())));
    }

    // In the forked child: the save files as they stand now are what a kill leaves.
    std::string child(int n, bool relaunch) {
        std::map<std::string, std::string> killed, powerCut;
        for (const char* name : {"mossgate.db", "mossgate.db-wal"}) {
            std::string path = (fs::path(saveDir_) / name).string();
            if (fs::exists(path)) killed[name] = readAll(path);
            if (auto it = points().synced.find(path); it != points().synced.end())
                powerCut[name] = it->second;
        }
        std::string killDir = scratch_ + "/kill-" + std::to_string(n),
                    powerDir = scratch_ + "/power-" + std::to_string(n);
        writeImage(killDir, killed);
        writeImage(powerDir, powerCut);
        Verdict v = checkSave(killDir);
        std::string problem = v.problem;
        if (problem.empty()) {
            Verdict power = checkSave(powerDir);
            if (!power.problem.empty()) problem = "after a power cut: " + power.problem;
        }
        if (problem.empty() && relaunch) problem = playOn(killDir);
        std::error_code ec;
        fs::remove_all(killDir, ec);
        fs::remove_all(powerDir, ec);
        return std::to_string(v.stars) + " " + std::to_string(v.purchases) + " " + problem;
    }

    std::string saveDir_, scratch_;
    int checkEvery_, sampleEvery_;
    std::string phase_;
    bool monotonic_ = true;
    int lastStars_ = 0, lastPurchases_ = 0;
    bool refusedChild_ = false, refusedRelaunch_ = false;
    int refusedAt_ = 0, refusedReport_ = -1;
};

} // namespace

TEST(WritePoints, EveryWritePointOfAPlayLeavesAConsistentSaveThatPlaysOn) {
    // Every write point is checked and every 40th relaunched and played on; under the sanitizers,
    // where all of it runs several times slower, a fixed sample of every 16th and every 320th.
#ifdef ZK_TEST_SANITIZED
    const int checkEvery = 16, relaunchEvery = 320;
#else
    const int checkEvery = 1, relaunchEvery = 40;
#endif
    testsupport::TempDir dir;
    std::string save = (dir.path() / "save").string(), scratch = (dir.path() / "images").string();
    fs::create_directories(save);
    WritePointRun run(save, scratch, checkEvery, relaunchEvery);
    {
        driver::Session session(testsupport::gameOptions(save));
        run.phase("first launch", true);
        run.play([&] {
            session.launch();
            session.wait(2);
        });
        run.pause();
        session.writePref("User_Coin", "3000"); // enough for a few purchases on the way

        run.phase("twelve sorties", true);
        zarvok::Autoplay player(session);
        run.play([&] {
            zarvok::Autoplay::Goal goal;
            goal.kind = zarvok::Autoplay::Goal::Kind::Sorties;
            goal.value = 12;
            player.play(goal);
        });
        EXPECT_GE(player.stats().purchases, 3) << player.summary();
        run.pause();
        session.kill();

        // The data reset, from the title.
        session.writePref("SceneState", "0");
        session.launch();
        session.wait(1);
        session.tap("RootScene:Canvas/Title/ResetButton");
        run.phase("data reset", false);
        run.play([&] {
            session.tap("RootScene:Canvas/Dialog/Window/DoubleUI/RightButton");
            session.wait(1);
        });
        run.pause();
        session.kill();
    }
    for (auto& f : run.failures)
        ADD_FAILURE() << f;
    std::printf("%d of %d write points consistent (%d relaunched and played on%s)\n", run.consistent,
                run.total, run.relaunched, checkEvery > 1 ? "; a fixed sample of the write points" : "");
    std::printf("%d of %d refused writes (a full or failing disk) reported, the game stopped\n", run.reported,
                run.refusals);
    EXPECT_EQ(run.consistent, run.total);
    EXPECT_EQ(run.reported, run.refusals);
    EXPECT_GT(run.total, 50);
}
