#include "TempDir.h"

#include "tools/assetcheck/Loudness.h"
#include "tools/assetgen/Audio.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Output.h"
#include "tools/assetgen/Recipe.h"
#include "tools/assetgen/SoundFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace zk::art;
using zk::testing::TempDir;

TEST(Drawing, CoverageOfFilledShapesMatchesTheirArea) {
    Canvas c(200, 200);
    Path rect;
    rect.rect(10.5f, 20.25f, 50, 30);
    Path circle;
    circle.circle({120, 120}, 40);
    for (auto& [path, area] : {std::pair{rect, 1500.0}, std::pair{circle, 3.14159265 * 1600}}) {
        Mask m = c.maskOf(path);
        double sum = 0;
        for (float v : m.a)
            sum += v;
        EXPECT_NEAR(sum, area, area * 0.01);
    }
}

TEST(Drawing, OverlappingContoursOfEitherDirectionUnite) {
    Canvas c(100, 100);
    Path p;
    p.polygon({{10, 10}, {60, 10}, {60, 60}, {10, 60}});
    p.polygon({{40, 40}, {40, 90}, {90, 90}, {90, 40}}); // the other way round
    Mask m = c.maskOf(p);
    EXPECT_FLOAT_EQ(m.at(50, 50), 1.0f); // the overlap is filled, not cancelled
    EXPECT_FLOAT_EQ(m.at(20, 20), 1.0f);
    EXPECT_FLOAT_EQ(m.at(80, 20), 0.0f);
}

TEST(Drawing, VerticalGradientRunsFromTopToBottomColour) {
    Canvas c(10, 101);
    Path p;
    p.rect(0, 0, 10, 101);
    c.fill(p, Paint::vertical(hex("#ff0000"), hex("#0000ff")));
    auto px = c.rgba8();
    EXPECT_GT(px[0], 250);                          // top row red
    EXPECT_GT(px[(size_t(100) * 10) * 4 + 2], 250); // bottom row blue
    EXPECT_NEAR(px[(size_t(50) * 10) * 4], 128, 4); // half way
}

TEST(Files, PngRoundTripsAndIsByteStable) {
    Canvas c(16, 8);
    Path p;
    p.circle({8, 4}, 3);
    c.fill(p, hex("#12345680"));
    auto rgba = c.rgba8();
    auto a = encodePng(rgba, 16, 8), b = encodePng(rgba, 16, 8);
    EXPECT_EQ(a, b);
    int w = 0, h = 0;
    EXPECT_EQ(decodePng(a, w, h), rgba);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    EXPECT_THROW(decodePng(std::vector<uint8_t>{1, 2, 3}, w, h), std::runtime_error);
}

TEST(Files, SqlarIsStandardDeterministicAndReadable) {
    TempDir dir;
    std::vector<uint8_t> repetitive(5000, 'a'), random(64);
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = uint8_t(i * 97 + 13);
    std::vector<ArchiveEntry> entries = {{"s_3", repetitive}, {"SE/s_3", random}};
    auto file = dir.path() / "Android" / "musicasset";
    writeSqlar(file, entries);
    auto first = readFile(file);
    writeSqlar(file, entries);
    EXPECT_EQ(readFile(file), first);

    std::vector<uint8_t> out;
    ASSERT_TRUE(readSqlarEntry(file, "s_3", out));
    EXPECT_EQ(out, repetitive);
    ASSERT_TRUE(readSqlarEntry(file, "SE/s_3", out));
    EXPECT_EQ(out, random);
    EXPECT_FALSE(readSqlarEntry(file, "s_4", out));
    EXPECT_EQ(listSqlar(file), (std::vector<std::string>{"SE/s_3", "s_3"}));

    // The table is the one `sqlite3 -A` reads: compressed only when smaller, mtime 0.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name, mode, mtime, sz, length(data) FROM sqlar ORDER BY name",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 1), 0100644);
    EXPECT_EQ(sqlite3_column_int(st, 2), 0);
    EXPECT_EQ(sqlite3_column_int(st, 3), sqlite3_column_int(st, 4)); // random data stays stored
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_LT(sqlite3_column_int(st, 4), sqlite3_column_int(st, 3)); // repetitive data is packed
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(Files, WavHeaderDescribesTheSamples) {
    std::vector<float> s(2205 * 2, 0.25f);
    auto wav = encodeWav(s, 22050, 2);
    WavInfo info = readWavInfo(wav);
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.frames, 2205u);
    EXPECT_THROW(readWavInfo(std::vector<uint8_t>(10, 0)), std::runtime_error);
}

namespace {
Pcm music(const std::string& params) {
    Recipes r;
    parseRecipeText("music m " + params + "\n", "test.txt", r);
    return renderSound(r.sounds.at(0));
}
} // namespace

TEST(Sounds, LoopSectionRepeatsExactlyAfterTheEndPoint) {
    // Odd loop points on purpose: the end point must land on the loop point's sample.
    Pcm p = music("style=battle key=A3 mode=minor chords=1,6 bpm=150 seed=3 loop=1.337 end=9.871 tail=1.5");
    long L = std::lround(1.337 * p.rate), E = std::lround(9.871 * p.rate);
    ASSERT_GE(p.samples.size(), size_t(E + p.rate));
    for (long i = 0; i < p.rate; ++i)
        ASSERT_EQ(p.samples[size_t(E + i)], p.samples[size_t(L + i)]) << i;
    float peak = 0;
    for (float v : p.samples)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.5f); // not silence
    EXPECT_LE(peak, 1.0f);
}

TEST(Sounds, WholeTrackLoopsWrapAroundWithoutAJump) {
    Pcm p = music("style=cheerful key=C4 chords=1,5,6,4 bpm=120 seed=5 length=8");
    ASSERT_EQ(p.samples.size(), size_t(8 * p.rate));
    // Voices ringing over the end continue at the start, so the step across the wrap is no
    // larger than the steps inside the track.
    float wrapStep = std::fabs(p.samples.front() - p.samples.back()), maxStep = 0;
    for (size_t i = 1; i < p.samples.size(); ++i)
        maxStep = std::max(maxStep, std::fabs(p.samples[i] - p.samples[i - 1]));
    EXPECT_LE(wrapStep, maxStep);
}

TEST(Sounds, EffectLengthAndBadParametersAreChecked) {
    Recipes r;
    parseRecipeText("sound s len=0.25\n  tone at=0 dur=0.1 wave=square f=A5 to=880\n", "test.txt", r);
    Pcm p = renderSound(r.sounds[0]);
    EXPECT_EQ(p.samples.size(), size_t(0.25 * p.rate));
    Recipes bad;
    parseRecipeText("sound s len=0.25\n  tone at=0 wave=wobble\n", "fx.txt", bad);
    try {
        renderSound(bad.sounds[0]);
        FAIL() << "accepted an unknown wave";
    } catch (const RecipeError& e) {
        EXPECT_NE(std::string(e.what()).find("fx.txt:2: unknown wave 'wobble'"), std::string::npos);
    }
}

namespace {
std::vector<float> sine(double hz, double dbfs, double seconds, int rate) {
    std::vector<float> s(size_t(seconds * rate));
    double a = std::pow(10.0, dbfs / 20);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = float(a * std::sin(2 * M_PI * hz * double(i) / rate));
    return s;
}

// Energy of the difference of two stretches over the energy of the first, in dB.
double differenceDb(const std::vector<float>& s, size_t a, size_t b, size_t n) {
    double e = 0, d = 0;
    for (size_t i = 0; i < n; ++i) {
        e += double(s[a + i]) * s[a + i];
        d += double(s[a + i] - s[b + i]) * (s[a + i] - s[b + i]);
    }
    return 10 * std::log10(std::max(d, 1e-12) / std::max(e, 1e-12));
}
} // namespace

TEST(Loudness, ReferenceSineReadsItsLevelAndPeak) {
    // EBU Tech 3341: a 997 Hz sine in one channel at -20 dBFS reads -23 LUFS; its true peak is
    // its amplitude. At the game's 22 kHz the K-weighting is the same filter, re-derived.
    for (int rate : {48000, 22050}) {
        auto l = zk::assetcheck::measureLoudness(sine(997, -20, 5, rate), 1, rate);
        EXPECT_NEAR(l.integrated, -23.0, 0.1) << rate;
        EXPECT_NEAR(l.truePeak, -20.0, 0.2) << rate;
    }
    auto silent = zk::assetcheck::measureLoudness(std::vector<float>(22050, 0.0f), 1, 22050);
    EXPECT_FALSE(std::isfinite(silent.integrated));
}

TEST(Sounds, ShippedFormMeetsItsTargetUnderTheCeiling) {
    // A track far too loud (square waves at full scale) and a short effect far too quiet: both
    // land within 1 LU of their targets, neither passes -1 dBTP, each in its own format.
    Pcm loud = music("style=battle key=E4 mode=minor chords=1,4,6,5 bpm=150 seed=2 loop=1.5 end=9.5");
    for (float& v : loud.samples)
        v = std::clamp(v * 4, -1.0f, 1.0f);
    Recipes r;
    parseRecipeText("sound s_7 len=0.08 gain=0.05\n  tone at=0 dur=0.012 wave=noise f=11000 lp=5000 r=0.02\n",
                    "fx.txt", r);
    struct Case {
        std::string name;
        Pcm pcm;
        const char* format;
        double target;
    } cases[] = {{"battle_9", loud, "ogg", -16}, {"s_7", renderSound(r.sounds[0]), "wav", -18}};
    for (auto& c : cases) {
        ShippedSound s = shipSound(c.name, c.pcm);
        auto d = zk::assetcheck::decodeSound(s.bytes);
        EXPECT_EQ(d.format, c.format) << c.name;
        auto l = zk::assetcheck::measureLoudness(d.samples, d.channels, d.rate);
        EXPECT_NEAR(l.integrated, c.target, 1.0) << c.name;
        EXPECT_LE(l.truePeak, -1.0) << c.name;
        EXPECT_GE(d.seconds(), 0.5) << c.name; // effects are padded to one gating block and more
        auto j = zk::assetcheck::judgeSound(c.name, s.bytes);
        EXPECT_EQ(j.problem, "") << c.name;
    }
}

TEST(Sounds, OggKeepsTheLoopJoinAndTheExactLength) {
    Pcm p =
        music("style=boss key=D3 mode=minor chords=1,6,7,5 bpm=165 seed=31 loop=1.337 end=9.871 tail=1.5");
    ShippedSound s = shipSound("boss_9", p);
    auto d = zk::assetcheck::decodeSound(s.bytes);
    ASSERT_EQ(d.format, "ogg");
    EXPECT_EQ(d.samples.size(), p.samples.size()); // the last granule position is the length
    size_t L = size_t(std::lround(1.337 * d.rate)), E = size_t(std::lround(9.871 * d.rate));
    // After the end point the decoded track plays what follows the loop point, to within the
    // codec's noise; a stretch one beat off differs as much as the music itself.
    EXPECT_LT(differenceDb(d.samples, L, E, size_t(d.rate / 2)), -20);
    EXPECT_GT(differenceDb(d.samples, L, E - size_t(d.rate / 5), size_t(d.rate / 2)), -6);
    EXPECT_EQ(shipSound("boss_9", p).bytes, s.bytes); // deterministic
}

TEST(Loudness, ArchiveCheckNamesSoundsOffTargetOrInTheWrongFormat) {
    TempDir dir;
    Recipes r;
    parseRecipeText("sound s_1 len=0.3\n  tone at=0 dur=0.2 wave=tri f=660 vol=0.5\n", "fx.txt", r);
    Pcm fx = renderSound(r.sounds[0]);
    std::vector<ArchiveEntry> entries = {
        {"s_1", shipSound("s_1", fx).bytes},
        {"s_2", encodeWav(sine(1000, -1, 1, 22050), 22050, 1)}, // about -4 LUFS: far too loud
        {"b_1", shipSound("s_1", fx).bytes},                    // music must be Ogg
        {"s_3", {'n', 'o', 'p', 'e'}},
    };
    auto file = dir.path() / "musicasset";
    writeSqlar(file, entries);
    auto levels = zk::assetcheck::measureSoundArchive(file);
    ASSERT_EQ(levels.size(), 4u);
    std::map<std::string, std::string> problem;
    for (auto& l : levels)
        problem[l.name] = l.problem;
    EXPECT_EQ(problem["s_1"], "");
    EXPECT_NE(problem["s_2"].find("not within 1.0 LU of -18.0 LUFS"), std::string::npos) << problem["s_2"];
    EXPECT_EQ(problem["b_1"], "music must be Ogg Vorbis, not wav");
    EXPECT_EQ(problem["s_3"], "neither WAV nor Ogg Vorbis");
    EXPECT_THROW(zk::assetcheck::measureSoundArchive(dir.path() / "absent"), std::runtime_error);
}
