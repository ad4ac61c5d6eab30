// The encrypted preference store: a read and a write through StoredValues (cached derivation, the
// save database underneath, a changed value committed every time) beside the raw AES + Base64 of
// the same value, alone and with its bytes written and synced to a file the simplest way, and
// beside the naive form that derives key and IV afresh for every value. Also the burst of twenty
// writes that one frame may ask for (each a set and a save), against the 16.7 ms of a frame.
#include "engine/Game.h"
#include "persistence/GameSettings.h"
#include "persistence/SaveCipher.h"
#include "persistence/SaveDatabase.h"
#include "persistence/StoredValues.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A fixed pair for measuring only (never the build's).
GameSettings benchSettings() {
    GameSettings s;
    s.pref_password = std::string(100, 'b');
    for (int i = 0; i < 100; ++i)
        s.pref_password[size_t(i)] = char('!' + (i * 7) % 90);
    Bytes salt(1024);
    for (size_t i = 0; i < salt.size(); ++i)
        salt[i] = std::uint8_t(i * 97 + 13);
    s.pref_salt = Base64::encode(salt);
    return s;
}

struct BenchGame {
    BenchGame() {
        char tmpl[] = "/tmp/zarvok-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        eng::Platform p;
        p.prefs = std::make_shared<SaveDatabase>(dir, nullptr);
        p.settings = std::make_shared<GameSettings>(benchSettings());
        game = std::make_unique<eng::Game>(std::move(p));
        active = std::make_unique<eng::Game::Activation>(*game);
    }
    ~BenchGame() {
        active.reset();
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The cipher of the bench's pair, derived once.
    AesCipher cipher() const {
        const GameSettings& s = GameSettings::of(*game);
        return SaveCipher::deriveKeys(s.pref_password, Base64::decode(s.pref_salt));
    }
    std::string dir;
    std::unique_ptr<eng::Game> game;
    std::unique_ptr<eng::Game::Activation> active;
};

const char* kValue = "638725824000000000"; // a time stamp, the longest value the game writes

// The derivation as a per-value implementation would run it: the key, then the IV again from a
// restarted derivation.
AesCipher naiveDerive(const GameSettings& s) {
    Bytes salt = Base64::decode(s.pref_salt);
    AesCipher c;
    PKCS5_PBKDF2_HMAC(s.pref_password.data(), int(s.pref_password.size()), salt.data(), int(salt.size()),
                      1000, EVP_sha1(), 32, c.key.data());
    PKCS5_PBKDF2_HMAC(s.pref_password.data(), int(s.pref_password.size()), salt.data(), int(salt.size()),
                      1000, EVP_sha1(), 16, c.iv.data());
    return c;
}

// A value that differs at every call (an unchanged value is not written at all).
std::string changing(long n) {
    return std::string(kValue).substr(0, 12) + std::to_string(100000 + n % 900000);
}

void BM_StoredValues_WriteEnc(benchmark::State& state) {
    BenchGame g;
    long n = 0;
    for (auto _ : state)
        StoredValues::of(*g.game).writeEnc("Battle_FinishTime", changing(n++));
}
BENCHMARK(BM_StoredValues_WriteEnc)->Unit(benchmark::kMicrosecond);

// The reference of the write above: the same encryption, and the stored line (key and text)
// appended to a file and synced to the disk, the simplest store that keeps every write, as the
// save's commit appends to its write-ahead log and syncs it.
void BM_Raw_AesBase64_AppendSyncedFile(benchmark::State& state) {
    BenchGame g;
    AesCipher c = g.cipher();
    int fd = ::open((g.dir + "/raw.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    long n = 0;
    for (auto _ : state) {
        std::string line = "Battle_FinishTime\t" +
                           Base64::encode(SaveCipher::encrypt(Utf8Text::toBytes(changing(n++)), c)) + "\n";
        if (::write(fd, line.data(), line.size()) != ssize_t(line.size()) || ::fdatasync(fd) != 0)
            state.SkipWithError("cannot write the reference file");
    }
    ::close(fd);
}
BENCHMARK(BM_Raw_AesBase64_AppendSyncedFile)->Unit(benchmark::kMicrosecond);

void BM_StoredValues_ReadEnc(benchmark::State& state) {
    BenchGame g;
    StoredValues::of(*g.game).writeEnc("Battle_FinishTime", std::string(kValue));
    for (auto _ : state)
        benchmark::DoNotOptimize(StoredValues::of(*g.game).readEncLong("Battle_FinishTime", 0));
}
BENCHMARK(BM_StoredValues_ReadEnc);

void BM_Raw_AesBase64_Encrypt(benchmark::State& state) {
    BenchGame g;
    AesCipher c = g.cipher();
    for (auto _ : state)
        benchmark::DoNotOptimize(Base64::encode(SaveCipher::encrypt(Utf8Text::toBytes(kValue), c)));
}
BENCHMARK(BM_Raw_AesBase64_Encrypt);

void BM_Raw_AesBase64_Decrypt(benchmark::State& state) {
    BenchGame g;
    AesCipher c = g.cipher();
    std::string stored = Base64::encode(SaveCipher::encrypt(Utf8Text::toBytes(kValue), c));
    for (auto _ : state)
        benchmark::DoNotOptimize(Utf8Text::fromBytes(SaveCipher::decrypt(Base64::decode(stored), c)));
}
BENCHMARK(BM_Raw_AesBase64_Decrypt);

void BM_Naive_DerivePerValue_Write(benchmark::State& state) {
    BenchGame g;
    eng::IPrefStorage& prefs = g.game->prefs();
    long n = 0;
    for (auto _ : state) {
        AesCipher c = naiveDerive(GameSettings::of(*g.game));
        prefs.set("Battle_FinishTime",
                  Base64::encode(SaveCipher::encrypt(Utf8Text::toBytes(changing(n++)), c)));
        prefs.save();
    }
}
BENCHMARK(BM_Naive_DerivePerValue_Write)->Unit(benchmark::kMicrosecond);

void BM_Naive_DerivePerValue_Read(benchmark::State& state) {
    BenchGame g;
    StoredValues::of(*g.game).writeEnc("Battle_FinishTime", std::string(kValue));
    eng::IPrefStorage& prefs = g.game->prefs();
    for (auto _ : state) {
        AesCipher c = naiveDerive(GameSettings::of(*g.game));
        benchmark::DoNotOptimize(
            Utf8Text::fromBytes(SaveCipher::decrypt(Base64::decode(prefs.get("Battle_FinishTime")), c)));
    }
}
BENCHMARK(BM_Naive_DerivePerValue_Read)->Unit(benchmark::kMicrosecond);

// Twenty encrypted writes in one frame, each saved at once (a result screen's worth and more).
void BM_FrameBurst_20_WriteEnc(benchmark::State& state) {
    BenchGame g;
    static const char* keys[] = {"User_Coin",      "User_HP",    "User_MaxHP", "User_Star",
                                 "User_Rank",      "SceneState", "isRest",     "Battle_Power",
                                 "Battle_GetCoin", "Battle_BGM", "BossHP",     "Select_Strategy",
                                 "Strategy_Cost",  "Active_Arm", "Tweet_Arm",  "Tweet_Coin",
                                 "Load_StoryId",   "Story_Must", "Open_Area",  "Open_Stage"};
    int n = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const char* k : keys)
            StoredValues::of(*g.game).writeEnc(k, n++);
    }
    double perBurst = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    // Share of a 60 Hz frame that one burst takes (wall time, the disk writes included).
    state.counters["frame_pct"] = perBurst / (1.0 / 60.0) * 100.0;
}
BENCHMARK(BM_FrameBurst_20_WriteEnc)->Unit(benchmark::kMicrosecond);

void BM_SaveDatabase_SetSave(benchmark::State& state) {
    BenchGame g;
    eng::IPrefStorage& prefs = g.game->prefs();
    int n = 0;
    for (auto _ : state) {
        prefs.set("User_Coin", "mM1j0X1j4ZsW0tW0p3n0Yg==" + std::to_string(n++ % 1000));
        prefs.save();
    }
}
BENCHMARK(BM_SaveDatabase_SetSave)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
