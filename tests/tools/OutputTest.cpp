#include "TempDir.h"

#include "tools/assetgen/Audio.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Output.h"
#include "tools/assetgen/Recipe.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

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
