// zk_assetgen: draws and synthesises every picture and sound of the game from data/Art/.
//
//   zk_assetgen --data DIR --out DIR [--contact-sheet OUT.png] [--only TEXT] [--jobs N]
//               [--stamp FILE] [--no-sounds]
//   zk_assetgen --data DIR --out DIR --check      list what the game asks for but is missing
#include "tools/assetcheck/AssetCheck.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/Text.h"
#include "tools/assetgen/art/Geography.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <malloc.h>
#include <string>

namespace {
void usage() {
    std::fprintf(stderr,
                 "usage: zk_assetgen --data DIR --out DIR [--contact-sheet OUT.png] [--only TEXT]\n"
                 "                   [--jobs N] [--stamp FILE] [--no-sounds] [--check] [--map-tiles]\n");
}
} // namespace

int main(int argc, char** argv) {
    // Pictures come and go in large buffers; keeping freed memory in the heap instead of
    // handing it back to the system saves most of the page faults of the next picture.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    zk::art::GenOptions opt;
    bool check = false, mapTiles = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zk_assetgen: %s needs a value\n", a.c_str());
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--data")
            opt.sourceData = value();
        else if (a == "--out")
            opt.outDir = value();
        else if (a == "--contact-sheet")
            opt.contactSheet = value();
        else if (a == "--only")
            opt.only = value();
        else if (a == "--stamp")
            opt.stamp = value();
        else if (a == "--jobs")
            opt.jobs = std::atoi(value().c_str());
        else if (a == "--no-sounds")
            opt.sounds = false;
        else if (a == "--check")
            check = true;
        else if (a == "--map-tiles")
            mapTiles = true;
        else {
            std::fprintf(stderr, "zk_assetgen: unknown option %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    if (opt.sourceData.empty() || opt.outDir.empty()) {
        usage();
        return 2;
    }
    try {
        if (mapTiles) {
            // Where each prefecture's tile belongs on the 1080 x 1400 region maps, as the world
            // master's frame_x and frame_y (pixels from the picture's centre, y up).
            std::printf("world_id,title,frame_x,frame_y\n");
            for (auto& t : zk::art::mapTilePositions(opt.sourceData, 1080, 1400))
                std::printf("%d,%s,%d,%d\n", t.worldId, t.title.c_str(), t.frameX, t.frameY);
            return 0;
        }
        if (check) {
            auto missing = zk::assetcheck::missingAssets(opt.sourceData, opt.outDir);
            for (auto& m : missing)
                std::printf("missing %s (asked by %s)\n", m.key().c_str(), m.source.c_str());
            std::printf("%zu missing\n", missing.size());
            return missing.empty() ? 0 : 1;
        }
        auto t0 = std::chrono::steady_clock::now();
        auto res = zk::art::generate(opt);
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("zk_assetgen: %zu pictures, %zu sounds, %zu files written in %.1f s\n", res.pictures,
                    res.sounds, res.filesWritten, secs);
        if (opt.only.empty()) {
            // Names the data asks for that no recipe makes: a warning, so that the build goes on.
            auto missing = zk::assetcheck::missingAssets(opt.sourceData, opt.outDir);
            for (auto& m : missing)
                std::fprintf(stderr, "zk_assetgen: warning: no recipe makes %s (asked by %s)\n",
                             m.key().c_str(), m.source.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zk_assetgen: %s\n", e.what());
        zk::art::closeFonts();
        return 1;
    }
    zk::art::closeFonts();
    return 0;
}
