// zk_assetgen: draws and synthesises every picture and sound of the game from data/Art/.
//
//   zk_assetgen --data DIR --out DIR [--contact-sheet OUT.png] [--only TEXT] [--jobs N]
//               [--stamp FILE] [--no-sounds]
//   zk_assetgen --data DIR --out DIR --check      list what the game asks for but is missing
//   zk_assetgen --data DIR --map-tiles                 print the world map tile positions
//   zk_assetgen --help
#include "cli/Parser.h"
#include "tools/assetcheck/AssetCheck.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/Text.h"
#include "tools/assetgen/art/Geography.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <malloc.h>
#include <string>

int main(int argc, char** argv) {
    // Pictures come and go in large buffers; keeping freed memory in the heap instead of
    // handing it back to the system saves most of the page faults of the next picture.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    zk::art::GenOptions opt;
    bool check = false, mapTiles = false;
    std::string jobs;
    CLI::App app{"Draws and synthesises every picture and sound of the game from the recipes in DIR/Art.",
                 "zk_assetgen"};
    app.add_option("--data", opt.sourceData, "the source data folder (recipes, tables, layouts)")
        ->type_name("DIR")
        ->required();
    app.add_option("--out", opt.outDir, "the generated data folder")->type_name("DIR")->required();
    app.add_option("--contact-sheet", opt.contactSheet,
                   "also write one PNG showing every picture with its name")
        ->type_name("OUT.png");
    app.add_option("--only", opt.only, "make only the names containing TEXT (previews for archive entries)")
        ->type_name("TEXT");
    app.add_option("--jobs", jobs, "worker threads (default 0: one per core)")->type_name("N");
    app.add_option("--stamp", opt.stamp, "touch FILE when done (the build's stamp)")->type_name("FILE");
    app.add_flag(
        "--no-sounds", [&](std::int64_t) { opt.sounds = false; }, "make no sounds");
    app.add_flag("--check", check, "only list what the game asks for but is missing");
    app.add_flag("--map-tiles", mapTiles, "print the world map tile positions the world master holds");
    if (int rc = cli::parseMain(app, argc, argv,
                                [&] {
                                    if (!jobs.empty())
                                        opt.jobs =
                                            static_cast<int>(cli::wholeNumber("--jobs", jobs, 0, 1024));
                                });
        rc >= 0)
        return rc;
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
