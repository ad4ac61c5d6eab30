// The pictures and sounds the build generated for the shipped data (zk_assets runs first).
#include "platform/desktop/WavLength.h"
#include "tools/assetcheck/AssetCheck.h"
#include "tools/assetcheck/Loudness.h"
#include "tools/assetgen/Output.h"
#include "tools/assetgen/art/Geography.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace zk::assetcheck;

namespace {
const std::filesystem::path kSrc = ZK_TEST_SRC_DATA;
const std::filesystem::path kGen = ZK_TEST_GEN_DATA;
} // namespace

TEST(ShippedAssets, EveryPictureAndSoundTheGameAsksForExists) {
    auto missing = missingAssets(kSrc, kGen);
    std::string list;
    for (auto& m : missing)
        list += m.key() + " (" + m.source + ")\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing:\n" << list;
}

TEST(ShippedAssets, SoundsAreInTheirFormatsAtTheirLoudnessWithinTheBudget) {
    // Music as Ogg Vorbis, effects as WAV, each within 1 LU of its target and under -1 dBTP,
    // and the whole archive under 8 MB.
    auto file = kGen / "Android" / "musicasset";
    auto levels = measureSoundArchive(file);
    ASSERT_GE(levels.size(), 30u);
    for (auto& l : levels) {
        EXPECT_EQ(l.problem, "") << l.name;
        EXPECT_EQ(l.format, isMusicName(l.name) ? "ogg" : "wav") << l.name;
    }
    EXPECT_LT(std::filesystem::file_size(file), kSoundArchiveBudgetBytes);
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
        auto d = decodeSound(bytes);
        ASSERT_EQ(d.channels, 1) << t.id;
        // The length the players read from the stream's last page is the decoded length.
        EXPECT_DOUBLE_EQ(desktop::soundLength(bytes), d.seconds()) << t.id;
        // Past the end point by more than a frame, so an overshooting jump still finds music.
        EXPECT_GE(d.seconds(), t.end + 0.5) << t.id;
        // What follows the end point is what follows the loop point, to within the codec's noise.
        size_t L = size_t(std::lround(t.loop * d.rate)), E = size_t(std::lround(t.end * d.rate));
        size_t span = std::min(d.samples.size() - E, size_t(d.rate / 2));
        double e = 0, diff = 0;
        for (size_t i = 0; i < span; ++i) {
            e += double(d.samples[L + i]) * d.samples[L + i];
            diff += double(d.samples[E + i] - d.samples[L + i]) * (d.samples[E + i] - d.samples[L + i]);
        }
        EXPECT_LT(10 * std::log10(std::max(diff, 1e-12) / e), -20) << t.id;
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

TEST(ShippedAssets, MapTilesSitOnTheirPrefecturesAndNoPrefectureIsCutOff) {
    // The region maps are 1080 x 1400; tiles are placed from the world master (pixels from the
    // centre, y up). Every prefecture of regions 2 to 9 is on its region's map, whole.
    const float W = 1080, H = 1400;
    std::filesystem::path file;
    ASSERT_TRUE(findMasterFile(kSrc, "worldmap_master", file));
    auto t = readMasterTable(file, "Master/worldmap_master");
    int prefectures = 0;
    for (int region = 2; region <= 9; ++region) {
        auto L = zk::art::regionLayout(kSrc, region, W, H);
        for (auto* p : L.members) {
            std::vector<zk::art::Vec2> ring;
            for (auto q : p->rings.front()) {
                auto at = L.toPicture(p, q);
                EXPECT_TRUE(at.x >= 0 && at.x <= W && at.y >= 0 && at.y <= H) << p->name << " cut off";
                ring.push_back(at);
            }
            for (size_t i = 0; i < t.rows.size(); ++i)
                if (t.rows[i].at("title") == p->name) {
                    zk::art::Vec2 tile{W / 2 + float(t.integer(i, "frame_x")),
                                       H / 2 - float(t.integer(i, "frame_y"))};
                    EXPECT_TRUE(zk::art::insideRing(ring, tile)) << p->name << " tile off its prefecture";
                    EXPECT_EQ(t.integer(i, "world_id") / 100, region) << p->name;
                    ++prefectures;
                }
        }
    }
    EXPECT_EQ(prefectures, 47);
}

TEST(ShippedAssets, CardsBadgesAndFramesLieWholeInTheirPictures) {
    // A shape whose outline runs past its picture's edge is drawn cut there (a weapon card with
    // its corners cut, a badge flat on top): the pictures' outermost pixels stay clear.
    std::vector<std::string> names{"UI/new", "UI/select_frame", "Shop/pick_frame", "World/marker_face"};
    for (const char* frame : {"normal", "bronze", "silver", "gold"}) {
        names.push_back(std::string("Arm/weapon_flame_") + frame);
        names.push_back(std::string("Arm/weapon_bg_") + frame);
    }
    for (int level = 1; level <= 9; ++level)
        names.push_back("level" + std::to_string(level));
    for (const std::string& name : names) {
        std::ifstream in(kGen / "Resources" / (name + ".png"), std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int w = 0, h = 0;
        auto rgba = zk::art::decodePng(bytes, w, h);
        ASSERT_EQ(rgba.size(), static_cast<size_t>(w) * h * 4) << name;
        int solid = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && rgba[(y * w + x) * 4 + 3] > 16) ++solid;
        EXPECT_EQ(solid, 0) << name << ": pixels drawn on the picture's edge";
    }
}
