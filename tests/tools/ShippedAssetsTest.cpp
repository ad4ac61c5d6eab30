// The pictures and sounds the build generated for the shipped data (zk_assets runs first).
#include "tools/assetcheck/AssetCheck.h"
#include "tools/assetgen/Output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace zk::assetcheck;

namespace {
const std::filesystem::path kSrc = ZK_TEST_SRC_DATA;
const std::filesystem::path kGen = ZK_TEST_GEN_DATA;

std::vector<int16_t> samplesOf(const std::vector<uint8_t>& wav) {
    // Skip to the data chunk; readWavInfo has checked the format.
    size_t p = 12;
    while (p + 8 <= wav.size() && std::memcmp(wav.data() + p, "data", 4) != 0)
        p += 8 + (wav[p + 4] | wav[p + 5] << 8 | wav[p + 6] << 16 | size_t(wav[p + 7]) << 24);
    std::vector<int16_t> s((wav.size() - p - 8) / 2);
    std::memcpy(s.data(), wav.data() + p + 8, s.size() * 2);
    return s;
}
} // namespace

TEST(ShippedAssets, EveryPictureAndSoundTheGameAsksForExists) {
    auto missing = missingAssets(kSrc, kGen);
    std::string list;
    for (auto& m : missing)
        list += m.key() + " (" + m.source + ")\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing:\n" << list;
}

TEST(ShippedAssets, SoundsAreSixteenBitPcmAtAPlayableRate) {
    auto file = kGen / "Android" / "musicasset";
    auto names = zk::art::listSqlar(file);
    ASSERT_FALSE(names.empty());
    for (auto& n : names) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(zk::art::readSqlarEntry(file, n, bytes)) << n;
        auto info = zk::art::readWavInfo(bytes);
        EXPECT_EQ(info.bitsPerSample, 16) << n;
        EXPECT_TRUE(info.sampleRate == 22050 || info.sampleRate == 44100) << n;
        EXPECT_TRUE(info.channels == 1 || info.channels == 2) << n;
        EXPECT_GT(info.frames, 0u) << n;
    }
}

TEST(ShippedAssets, MusicWithLoopPointsIsLongEnoughAndJoinsSeamlessly) {
    // The loop table of the music player: track, loop point, end point (seconds).
    struct Loop {
        const char* id;
        double loop, end;
    } table[] = {{"b_2", 24.195, 98.07},      {"b_4", 0.123, 24.101},      {"b_14", 7.635, 82.053},
                 {"battle_2", 6.613, 83.046}, {"battle_3", 6.085, 68.844}, {"battle_4", 10.997, 98.769},
                 {"battle_5", 3.335, 126.58}, {"boss_1", 6.579, 83.39}};
    auto file = kGen / "Android" / "musicasset";
    for (auto& t : table) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(zk::art::readSqlarEntry(file, t.id, bytes)) << t.id;
        auto info = zk::art::readWavInfo(bytes);
        ASSERT_EQ(info.channels, 1) << t.id;
        // Past the end point by more than a frame, so an overshooting jump still finds music.
        EXPECT_GE(info.seconds(), t.end + 0.5) << t.id;
        auto s = samplesOf(bytes);
        long L = std::lround(t.loop * info.sampleRate), E = std::lround(t.end * info.sampleRate);
        long span = std::min<long>(long(s.size()) - E, info.sampleRate / 2);
        for (long i = 0; i < span; ++i)
            ASSERT_EQ(s[size_t(E + i)], s[size_t(L + i)]) << t.id << " sample " << i;
    }
}

TEST(ShippedAssets, ArchivesHoldPngPictures) {
    for (const char* archive : {"bgasset", "worldasset", "storyresourceassetbundle"}) {
        auto file = kGen / "Android" / archive;
        auto names = zk::art::listSqlar(file);
        ASSERT_FALSE(names.empty()) << archive;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(zk::art::readSqlarEntry(file, names.front(), bytes));
        int w = 0, h = 0;
        EXPECT_FALSE(zk::art::decodePng(bytes, w, h).empty()) << archive << ":" << names.front();
    }
}
