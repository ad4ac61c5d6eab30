/*
 * Runs the asset check and the asset generator on small data folders written into temporary
 * directories. The check collects the names that tables, a fixed list and layouts ask for, then
 * lists those held by neither the source folder nor the generated one. The generator turns recipes
 * from a data folder into pictures and archives, and its output is passed back through the check.
 * Names are compared as keys, such as Resources/Enemy/enemy_7 for a picture or musicasset:s_1 for
 * an archive entry.
 */
#include "TempDir.h"

#include "tools/assetcheck/AssetCheck.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/Output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace zk::assetcheck;
using zk::testing::TempDir;

namespace {

// A set folds repeated names into one, so its size counts distinct assets however many rows ask
// for the same one.
std::set<std::string> keys(const std::vector<AssetName>& names) {
    std::set<std::string> out;
    for (auto& n : names)
        out.insert(n.key());
    return out;
}

// A small data folder with one row of each table that names pictures or sounds.
void writeFixture(const TempDir& d) {
    // The comment line, the remark after s_1 and the blank line must yield no names; the size
    // comparison in the names test would show them as extras.
    d.write("Art/required.txt", "# fixed names\nStage/get_star\nmusicasset:s_1  # an effect\n\n");
    // The first weapon row ends in CR LF and the second in LF, so both line endings have to be
    // read.
    d.write("Master/arm_master.csv", "arm_id,title,attack,weakType,weakValue,rarity,description\n"
                                     "10103,あついナベ,30,1,0,B,ぐつぐつ\r\n"
                                     "10210,さむいゴルフ,10,2,0,X,ひえひえ\n");
    d.write("Master/enemy_master.csv", "id,rank,name,desc\n7,1,まじめスライム,ぷる\n");
    d.write("Master/boss_enemy_master.csv", "id,rank,name,desc\n10103,1,えんま,どん\n");
    // Only weakType1 is above 0, and its 3 asks for weak3; the zero slots must not ask for a
    // weak0. The bgm cell 2 becomes battle_2.
    d.write("Master/StageMaster/stage_master_1.csv",
            "stage_id,title,world_title,difficult,weakType1,weakTypeRate1,weakType2,weakTypeRate2,weakType3,"
            "weakTypeRate3,weakType4,weakTypeRate4,weakType5,weakTypeRate5,stageCoin,battleCoinRate,"
            "description,bg,"
            "bgm\n"
            "10101,うみ,じごく,50,3,100,0,0,0,0,0,0,0,0,10,1,しお,7,2\n");
    // The picture number is the id without its last two digits: 101 gives strategy_1 and 3002
    // gives strategy_30.
    d.write("Master/strategy_master.csv",
            "strategy_id,title,text,effectType,value,description,cost,level\n101,あ,い,1,5,う,-20,1\n"
            "3002,え,お,30,0,か,-10,2\n");
    d.write("Master/story_manager_master.csv", "story_manager_id,title,subtitle,bg\n101,はじまり,第一話,4\n");
    // A character cell packs character and face: 203 is character 2 with face 3, hence milte0 and
    // milte3, and 501 gives rokuna0 and rokuna1. Character 7 has an empty name, so 702 leaves the
    // bare keys 0 and 2. A cell of 0 asks for nothing.
    d.write("Master/story_master_101.csv",
            "story_id,story_manager_id,name_type,name,text,character_1,effect_1,c1,cname1,cface1,character_2,"
            "effect_2,c2,cname2,cface2,scene_effect,sound_effect\n"
            "1,101,2,ミルテ,はい,203,2,0,,0,501,0,0,,0,0,0\n"
            "2,101,0,,…,0,0,0,,0,702,0,0,,0,0,0\n");
    d.write("Master/TalkMaster/stage_talk101.csv",
            "stage_id,character_id,face_id,text\n10101,5,2,いらっしゃい\n"
            "10101,7,3,ニュースです\n");
    // A plain sprite becomes a key under Resources, while a leading @ names an archive:
    // @worldasset/world_1 is worldasset:world_1. One sprite sits in a widget and the other in a
    // template, so the search has to reach nested objects.
    d.write("Scenes/RootScene.json",
            R"({"name":"RootScene","children":[{"widgets":[{"type":"Image","sprite":"Title/logo"}]},)"
            R"({"templates":{"tile":{"sprite":"@worldasset/world_1"}}}]})");
}

} // namespace

TEST(AssetCheck, NamesComeFromTablesFixedListAndLayouts) {
    TempDir d;
    writeFixture(d);
    auto names = keys(requiredAssets(d.path()));
    std::set<std::string> expected = {
        "Resources/Stage/get_star", "musicasset:s_1",
        // weapons: picture by the last two digits, attribute icon and aura, rarity B -> bronze, X -> gold
        "Resources/Arm/weapon3", "Resources/Arm/weapon10", "Resources/Weak/weak1", "Resources/Weak/weak2",
        "Resources/Arm/weapon_aura1", "Resources/Arm/weapon_aura2", "Resources/Arm/rarity_small_4",
        "Resources/Arm/rarity_big_4", "Resources/Arm/weapon_bg_bronze", "Resources/Arm/weapon_flame_bronze",
        "Resources/Arm/rarity_small_6", "Resources/Arm/rarity_big_6", "Resources/Arm/weapon_bg_gold",
        "Resources/Arm/weapon_flame_gold",
        // enemies and the boss (by stage id)
        "Resources/Enemy/enemy_7", "Resources/Enemy/enemy_10103",
        // stage: weakness icon, sea scenery (no front layer), battle music, the region picture
        "Resources/Weak/weak3", "bgasset:bg_002_2", "bgasset:bg_001_3", "musicasset:battle_2",
        "worldasset:world_1",
        // strategies: family picture, level badge only above level 1
        "Resources/strategy/strategy_1", "Resources/strategy/strategy_30", "Resources/level2",
        // story: background, milte's body and face 3, rokuna (the story player's spelling), the TV
        "storyresourceassetbundle:bg_4", "storyresourceassetbundle:milte0", "storyresourceassetbundle:milte3",
        "storyresourceassetbundle:rokuna0", "storyresourceassetbundle:rokuna1", "storyresourceassetbundle:0",
        "storyresourceassetbundle:2",
        // talk icons: "rokona" in the character table, nothing for the TV
        "Resources/Talk/rokona_icon_2", "Resources/Talk/_icon_3",
        // layouts
        "Resources/Title/logo"};
    for (auto& e : expected)
        EXPECT_TRUE(names.count(e)) << "missing " << e;
    EXPECT_EQ(names.count("bgasset:bg_000_1"), 0u);
    // The loop above looks up each expected key, so equal sizes then leave no room for an unlisted
    // one.
    EXPECT_EQ(names.size(), expected.size()) << "unexpected extra names";
}

TEST(AssetCheck, MissingListsWhatNeitherFolderHolds) {
    TempDir d, gen;
    writeFixture(d);
    // The source folder holds one picture itself; the generated folder holds the rest of a few.
    d.write("Resources/Title/logo.png", "png");
    gen.write("Resources/Stage/get_star.png", "png");
    std::vector<zk::art::ArchiveEntry> sounds(2);
    sounds[0].name = "s_1";
    sounds[0].data = {1, 2, 3};
    sounds[1].name = "battle_2";
    sounds[1].data = {4};
    // Entries carry bare names; the archive's file name supplies the part before the colon, which
    // makes s_1 the key musicasset:s_1.
    zk::art::writeSqlar(gen.path() / "Android" / "musicasset", sounds);
    auto missing = keys(missingAssets(d.path(), gen.path()));
    EXPECT_FALSE(missing.count("Resources/Title/logo"));
    EXPECT_FALSE(missing.count("Resources/Stage/get_star"));
    EXPECT_FALSE(missing.count("musicasset:s_1"));
    EXPECT_FALSE(missing.count("musicasset:battle_2"));
    EXPECT_TRUE(missing.count("worldasset:world_1")); // archive file absent
    EXPECT_TRUE(missing.count("Resources/Enemy/enemy_7"));
    auto all = missingAssets(d.path(), gen.path());
    auto it = std::find_if(all.begin(), all.end(),
                           [](auto& a) { return a.name == "enemy_7" || a.name == "Enemy/enemy_7"; });
    // Stops the test here if nothing was found, because the next line dereferences the iterator.
    ASSERT_NE(it, all.end());
    EXPECT_EQ(it->source, "Master/enemy_master line 2");
}

TEST(AssetCheck, BrokenTablesAreReportedWithFileAndLine) {
    TempDir d;
    writeFixture(d);
    d.write("Master/enemy_master.csv", "id,rank,name,desc\n7,1,a,b\nseven,1,c,d\n");
    try {
        requiredAssets(d.path());
        FAIL() << "accepted a non-numeric id";
    } catch (const std::runtime_error& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("enemy_master.csv line 3"), std::string::npos) << m;
        EXPECT_NE(m.find("'id'"), std::string::npos) << m;
    }
    // Restores a valid table first, so that the cut-off JSON is what makes the next call throw.
    d.write("Master/enemy_master.csv", "id,rank,name,desc\n7,1,a,b\n");
    d.write("Scenes/Bad.json", "{\"sprite\": ");
    EXPECT_THROW(requiredAssets(d.path()), std::runtime_error);
}

TEST(AssetCheck, RowsWithAWrongCellCountAreSkippedLikeTheGameDoes) {
    TempDir d;
    auto f = d.write("Master/enemy_master.csv", "id,rank,name,desc\n1,1,a,b\n2,1,a,b,extra\n\n3,1,c,d\n");
    MasterTable t = readMasterTable(f, "Master/enemy_master");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.integer(1, "id"), 3);
    EXPECT_EQ(t.lines[1], 5);
}

// ---- the generator on a tiny recipe set ----

namespace {
// Covers three kinds of picture recipe: a plain file, an entry in the bgasset archive, and a
// pattern. The pattern's {id} is filled from the required names, so Enemy/enemy_3 gives id 3,
// which $id hands to the drawing.
void writeTinyRecipes(const TempDir& d) {
    d.write("Art/required.txt", "Enemy/enemy_3\n");
    d.write("Art/pictures/a.txt", "picture UI/dot 8 8\n"
                                  "  circle 4 4 3 #ff0000\n"
                                  "picture bg_1 16 8 archive=bgasset\n"
                                  "  rect 0 0 16 8 v(#000000,#ffffff)\n"
                                  "picture Enemy/enemy_{id} 40 40\n"
                                  "  draw creature id=$id\n");
    d.write("Art/sounds.txt", "sound s_1 len=0.1\n  tone at=0 dur=0.05 f=880\n");
}
} // namespace

TEST(Generator, MakesEveryNameDeterministicallyAndTheCheckPasses) {
    TempDir d, out1, out2;
    writeTinyRecipes(d);
    zk::art::GenOptions opt;
    opt.sourceData = d.path();
    opt.outDir = out1.path();
    opt.jobs = 2;
    auto res = zk::art::generate(opt);
    EXPECT_EQ(res.pictures, 3u); // the pattern made the one enemy the data asks for
    EXPECT_EQ(res.sounds, 1u);
    // This data folder has no tables or layouts, so the check rests on required.txt alone and asks
    // just for Enemy/enemy_3.
    EXPECT_TRUE(missingAssets(d.path(), out1.path()).empty());
    opt.outDir = out2.path();
    // The second run uses one job instead of two and another folder; equal bytes show that neither
    // affects the output.
    opt.jobs = 1;
    zk::art::generate(opt);
    for (auto rel :
         {"Resources/UI/dot.png", "Resources/Enemy/enemy_3.png", "Android/bgasset", "Android/musicasset"})
        EXPECT_EQ(zk::art::readFile(out1.path() / rel), zk::art::readFile(out2.path() / rel)) << rel;
}

TEST(Generator, RemovesPicturesNoRecipeMakesAnyMore) {
    TempDir d, out;
    writeTinyRecipes(d);
    zk::art::GenOptions opt;
    opt.sourceData = d.path();
    opt.outDir = out.path();
    zk::art::generate(opt);
    // Put there by the test and not by a run of the generator, so the clean-up must tell its own
    // old pictures from files it did not make.
    out.write("Resources/Mine/keep.png", "someone else's file");
    // Replaces the whole recipe file: UI/dot loses its recipe and UI/other gains one. The enemy
    // pattern stays because required.txt still asks for enemy_3.
    d.write("Art/pictures/a.txt", "picture UI/other 8 8\n  circle 4 4 3 #00ff00\n"
                                  "picture Enemy/enemy_{id} 40 40\n  draw creature id=$id\n");
    zk::art::generate(opt);
    EXPECT_FALSE(std::filesystem::exists(out.path() / "Resources/UI/dot.png"));
    EXPECT_TRUE(std::filesystem::exists(out.path() / "Resources/UI/other.png"));
    EXPECT_TRUE(std::filesystem::exists(out.path() / "Resources/Mine/keep.png"));
}

TEST(Generator, ABrokenRecipeChangesNothingAlreadyGenerated) {
    TempDir d, out;
    writeTinyRecipes(d);
    zk::art::GenOptions opt;
    opt.sourceData = d.path();
    opt.outDir = out.path();
    zk::art::generate(opt);
    auto before = zk::art::readFile(out.path() / "Android/musicasset");
    // Added beside the valid a.txt, so one bad recipe has to stop the whole run. The bad colour is
    // on the second line, hence b.txt:2 in the message.
    d.write("Art/pictures/b.txt", "picture UI/broken 8 8\n  rect 0 0 8 8 #nothex\n");
    try {
        zk::art::generate(opt);
        FAIL() << "accepted a bad colour";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("b.txt:2"), std::string::npos) << e.what();
    }
    EXPECT_EQ(zk::art::readFile(out.path() / "Android/musicasset"), before);
    EXPECT_FALSE(std::filesystem::exists(out.path() / "Resources/UI/broken.png"));
    // UI/dot still has its recipe in a.txt, and the failed run must leave the picture from the
    // first run in place.
    EXPECT_TRUE(std::filesystem::exists(out.path() / "Resources/UI/dot.png"));
}
