// A persisted preference write: set + save through the save database, through the older journal
// (read now only to move an old save), and a bare SQLite upsert in WAL mode with the save's
// durability (synchronous=FULL) as the reference, in one run. Every write stores a changed value.
#include "persistence/SaveDatabase.h"
#include "platform/desktop/FilePrefStorage.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

namespace {

std::string tempFolder(const char* name) {
    auto p =
        std::filesystem::temp_directory_path() / ("zarvok-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

// Changes a stored value and saves it, once per iteration, through a fresh storage of its kind.
template <class Storage> void writeChangedValues(benchmark::State& state, const char* name) {
    std::string dir = tempFolder(name);
    {
        Storage prefs(dir, nullptr);
        int i = 0;
        for (auto _ : state) {
            prefs.set("User_Coin", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" + std::to_string(i++ % 1000));
            prefs.save();
        }
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(dir);
}

void BM_JournalWrite(benchmark::State& state) {
    writeChangedValues<FilePrefStorage>(state, "journal");
}
BENCHMARK(BM_JournalWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveDatabaseWrite(benchmark::State& state) {
    writeChangedValues<SaveDatabase>(state, "save");
}
BENCHMARK(BM_SaveDatabaseWrite)->Unit(benchmark::kMicrosecond);

void BM_SqliteWalWrite(benchmark::State& state) {
    std::string dir = tempFolder("wal");
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/bench.db").c_str(), &db);
    sqlite3_exec(
        db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE kv(k TEXT PRIMARY KEY, v TEXT)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES('User_Coin', ?1)", -1, &st, nullptr);
    int i = 0;
    for (auto _ : state) {
        std::string v = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" + std::to_string(i++ % 1000);
        sqlite3_bind_text(st, 1, v.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteWalWrite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
