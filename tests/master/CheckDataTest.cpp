/*
 * Runs the data checker over the shipped tables and over a small fixture world, and looks at its
 * return code and report. The fixture is written to a temporary folder as a set of tables that
 * refer to each other; one test shows that it passes, and another breaks one thing at a time and
 * expects the matching line in the report. check() links the two: it runs the checker, compares
 * the return code and hands back the report text. Separate tests cover oversized archive entries
 * and hooks supplied by the caller.
 */
#include "master/CheckData.h"
#include "engine/Resources.h"
#include "persistence/PersistenceTestKit.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

#ifndef ZK_TEST_SRC_DATA
// Used when the build doesn't define the path; it is then relative to the working directory.
#define ZK_TEST_SRC_DATA "data"
#endif

namespace {

TEST(CheckData, TheShippedTablesAreSound) {
    std::ostringstream out;
    int rc = runCheckData({ZK_TEST_SRC_DATA}, out);
    // The report is printed on failure, so a bad table row can be found from the test output
    // alone.
    EXPECT_EQ(rc, 0) << out.str();
}

// A small world whose tables reference each other; each case breaks one thing.
class BrokenData : public ::testing::Test {
  protected:
    kit::TempFolder data;
    void put(const std::string& rel, const std::string& text) {
        kit::writeFile(data.file("Master/" + rel), text);
    }
    void SetUp() override {
        put("worldmap_master.csv", "world_id,title,frame_x,frame_y,star,people\n101,かわら,0,0,6,100\n");
        std::string strategies = "strategy_id,title,text,effectType,value,description,cost,level\n";
        // Gives ids 101, 201 and so on up to 701. The starting deck check asks for 201, and the
        // strategy shop below sells it too.
        for (int f = 1; f <= 7; ++f)
            strategies += std::to_string(f * 100 + 1) + ",s,t,1,10,d,-10,1\n";
        put("strategy_master.csv", strategies);
        // 10101 mod 100 is 1, the bat, so the title has to name a bat.
        put("arm_master.csv",
            "arm_id,title,attack,weakType,weakValue,rarity,description\n10101,バット,18,1,8,F,d\n");
        std::string heads = "story_manager_id,title,subtitle,bg\n";
        // A story needs its header and its own story_master file, so both are made from one list;
        // 2001 is the one the special shop sells.
        for (int id : {101,  102,  103,  104,  105,  106,  107,  108,  109,  110,  111,  112,  113,
                       1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 2001}) {
            heads += std::to_string(id) + ",t,s,1\n";
            put("story_master_" + std::to_string(id) + ".csv",
                "story_id,story_manager_id,name_type,name,text,character_1,effect_1,c1,cname1,cface1,"
                "character_2,"
                "effect_2,c2,cname2,cface2,scene_effect,sound_effect\n1," +
                    std::to_string(id) + ",1,ペルカ,じゃ,0,0,0,,0,0,0,0,,0,0,0\n");
        }
        put("story_manager_master.csv", heads);
        put("boss_enemy_master.csv", "id,rank,name,desc\n10102,1,boss,d\n");
        put("enemy_master.csv", "id,rank,name,desc\n1,1,slime,d\n");
        put("gacha_master.csv", "weapon_id,weapon_name,weight,gacha_level\n10101,バット,100,1\n");
        for (const char* log : {"stage_log_master.csv", "battle_log_master.csv", "rest_log_master.csv"})
            put(log, "id,isFirst,next_id,character_id,description,hit\n1,1,2,2,a,1\n2,0,0,100,b,0\n");
        put("shop_strategy.csv", "item_id,item_type,strategy_id,cost,rank,star\n1,1,201,300,1,15\n");
        put("shop_item.csv",
            "item_id,item_type,name,description,cost,rank,star\n1,2,まんじゅう,d,500,1,10\n");
        put("shop_special.csv",
            "item_id,item_type,story_id,name,description,cost,rank,star\n1,3,2001,n,d,1000,1,25\n");
        put("StageMaster/stage_master_1.csv",
            "stage_id,title,world_title,difficult,weakType1,weakTypeRate1,weakType2,weakTypeRate2,weakType3,"
            "weakTypeRate3,weakType4,weakTypeRate4,weakType5,weakTypeRate5,stageCoin,battleCoinRate,"
            "description,bg,"
            "bgm\n10101,a,w,26,7,100,0,0,0,0,0,0,0,0,40,1,d,8,1\n10102,b,w,27,4,100,0,0,0,0,0,0,0,0,45,1,d,8,"
            "1\n");
        // Each stage gets two lines, the fewest a talk may have, and all four differ because a
        // repeated line is a problem too.
        put("TalkMaster/stage_talk101.csv", "stage_id,character_id,face_id,text\n10101,1,2,いくぞ\n10101,3,1,"
                                            "ねむい\n10102,2,1,はい\n10102,4,2,にゃ\n");
    }
    // A wrong return code is only recorded, so the caller still gets the report and can look for
    // its text.
    std::string check(int expectedRc) {
        std::ostringstream out;
        EXPECT_EQ(runCheckData({data.str()}, out), expectedRc) << out.str();
        return out.str();
    }
};

// The baseline for the cases below: if the untouched fixture already had a problem, their return
// code of 1 would prove nothing.
TEST_F(BrokenData, ASoundFixturePasses) {
    EXPECT_NE(check(0).find("no problems"), std::string::npos);
}

TEST_F(BrokenData, EachProblemIsReportedWithItsFileAndLine) {
    struct Case {
        std::string file, text, expected;
    } cases[] = {
        {"arm_master.csv", "arm_id,title,attack,weakType,weakValue,rarity,description\n10101,bat,x,1,8,F,d\n",
         "Master/arm_master.csv:2: column \"attack\": \"x\" is not an integer"},
        // The picture is the kind (arm_id mod 100): kind 3 is a frying pan, not a bat.
        {"arm_master.csv",
         "arm_id,title,attack,weakType,weakValue,rarity,description\n10101,バット,18,1,8,F,d\n"
         "10103,かたいバット,20,1,8,F,d\n",
         "Master/arm_master.csv:3: weapon 10103 「かたいバット」 shows the picture of a frying pan "
         "(Arm/weapon3)"},
        {"arm_master.csv",
         "arm_id,title,attack,weakType,weakValue,rarity,description\n10111,バット,18,1,8,F,d\n",
         "Master/arm_master.csv:2: arm_id 10111 ends in no weapon kind 01-10"},
        {"enemy_master.csv", "id,rank,name,desc\n1,1,slime,d\n2,1,a,b,c\n",
         "Master/enemy_master.csv:3: can't load: 2,1,a,b,c"},
        {"TalkMaster/stage_talk101.csv", "stage_id,character_id,face_id,text\n10101,1,2,a\n10109,1,1,b\n",
         "Master/TalkMaster/stage_talk101.csv:3: stage_id 10109 names no stage"},
        // Writing: a talk of two to six lines, no line twice, no two weapons ending alike, no 作戦 twice.
        {"TalkMaster/stage_talk101.csv",
         "stage_id,character_id,face_id,text\n10101,1,2,a\n10101,2,1,b\n10102,2,1,c\n",
         "Master/TalkMaster/stage_talk101.csv: stage 10102 talks 1 line (a talk runs two to six)"},
        {"TalkMaster/stage_talk101.csv",
         "stage_id,character_id,face_id,text\n10101,1,2,いくぞ\n10101,2,1,はい\n10102,1,1,いくぞ\n10102,3,1,"
         "ねむ\n",
         "Master/TalkMaster/stage_talk101.csv:4: the line 「いくぞ」 is said at "
         "Master/TalkMaster/stage_talk101.csv:2 too"},
        {"arm_master.csv",
         "arm_id,title,attack,weakType,weakValue,rarity,description\n10101,バット,18,1,8,F,"
         "かたい。よく飛ぶ。\n"
         "10102,ハリセン,20,1,8,F,うるさい。よく飛ぶ。\n",
         "Master/arm_master.csv:3: weapon 10102 ends 「よく飛ぶ」 like Master/arm_master.csv:2"},
        {"strategy_master.csv",
         "strategy_id,title,text,effectType,value,description,cost,level\n101,ねる作戦,t,1,10,d,-10,1\n",
         "Master/strategy_master.csv:2: strategy 101 「ねる作戦」 ends in 作戦"},
        {"boss_enemy_master.csv", "id,rank,name,desc\n10199,1,boss,d\n",
         "Master/boss_enemy_master.csv:2: boss id 10199"},
        {"gacha_master.csv", "weapon_id,weapon_name,weight,gacha_level\n10101,a,1,1\n10999,b,1,1\n",
         "Master/gacha_master.csv:3: weapon_id 10999 names no weapon"},
        {"shop_strategy.csv", "item_id,item_type,strategy_id,cost,rank,star\n1,1,999,300,1,15\n",
         "Master/shop_strategy.csv:2: strategy_id 999 names no strategy"},
        {"strategy_master.csv",
         "strategy_id,title,text,effectType,value,description,cost,level\n101,s,t,1,10,d,-10,1\n",
         "Master/strategy_master.csv: starting deck strategy 201 is missing"},
        {"shop_special.csv",
         "item_id,item_type,story_id,name,description,cost,rank,star\n1,3,2999,n,d,1,1,1\n",
         "Master/shop_special.csv:2: story_id 2999 names no story"},
        {"battle_log_master.csv",
         "id,isFirst,next_id,character_id,description,hit\n1,1,3,2,a,1\n2,0,0,100,b,0\n",
         "Master/battle_log_master.csv:2: next_id 3 names no line"},
        {"rest_log_master.csv", "id,isFirst,next_id,character_id,description,hit\n1,0,0,2,a,1\n",
         "Master/rest_log_master.csv: no starting line"},
        {"story_manager_master.csv", "story_manager_id,title,subtitle,bg\n101,t,s,1\n",
         "Master/story_manager_master.csv: story 102 has no header"},
        {"TalkMaster/stage_talk101.csv", "", ""}, // removed below: a missing talk table
        {"shop_item.csv", "item_id,item_type,name,description,cost,rank\n1,2,まんじゅう,d,500,1\n",
         "Master/shop_item.csv:2: column \"star\": missing from the header"},
        {"StageMaster/stage_master_1.csv",
         "stage_id,title,world_title,difficult,weakType1,weakTypeRate1,weakType2,weakTypeRate2,weakType3,"
         "weakTypeRate3,weakType4,weakTypeRate4,weakType5,weakTypeRate5,stageCoin,battleCoinRate,"
         "description,bg,bgm\n10101,a,w,26,7,100,0,0,0,0,0,0,0,0,-105418,1,d,8,1\n",
         "Master/StageMaster/stage_master_1.csv:2: column \"stageCoin\": -105418 is out of range"},
        {"shop_strategy.csv", "item_id,item_type,strategy_id,cost,rank,star\n1,1,201,-300,1,15\n",
         "Master/shop_strategy.csv:2: column \"cost\": -300 is out of range"},
    };
    // Taken by plain reference because the case for a missing file fills in its expected text
    // inside the loop.
    for (auto& c : cases) {
        std::string path = data.file("Master/" + c.file);
        // Kept so that the fixture is whole again after the case; otherwise later cases would see
        // earlier damage.
        std::string before = kit::readFile(path);
        // A case with no text means that the file itself is taken away, which is reported under
        // the table name without .csv.
        if (c.text.empty()) {
            std::filesystem::remove(path);
            c.expected = "Master/TalkMaster/stage_talk101: no such master table";
        } else {
            put(c.file, c.text);
        }
        std::string out = check(1);
        // Searched as a substring since one change can upset several tables: a strategy list with
        // only 101 lacks the deck's 201 and also leaves the shop's 201 without a strategy.
        EXPECT_NE(out.find(c.expected + ""), std::string::npos) << "expected: " << c.expected << "\n" << out;
        kit::writeFile(path, before);
    }
}

TEST_F(BrokenData, ArchiveEntriesDeclaringAHugeSizeAreProblems) {
    // An archive entry may declare any size; the game would allocate what it declares.
    std::string archive = data.file("Android/bgasset");
    std::filesystem::create_directories(std::filesystem::path(archive).parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(archive.c_str(), &db), SQLITE_OK);
    // bg_1_1 declares the 3 bytes it holds. bg_2_1 declares 2147483648 but holds a blob of only 7,
    // so the declared size alone must get it reported.
    sqlite3_exec(db,
                 "CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB);"
                 "INSERT INTO sqlar VALUES('bg_1_1', 420, 0, 3, x'010203');"
                 "INSERT INTO sqlar VALUES('bg_2_1', 420, 0, 2147483648, x'789c0300000000');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string out = check(1);
    // The cap is 64 * 1024 * 1024 bytes; the declared size is 32 times that.
    EXPECT_NE(out.find("Android/bgasset: entry bg_2_1 declares 2147483648 bytes, more than the 67108864"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("bg_1_1"), std::string::npos) << out;

    // Opening the archive works despite the bad entry: the size is judged per read, so bg_1_1
    // stays readable and just bg_2_1 throws.
    eng::Archive opened(archive);
    EXPECT_EQ(opened.read("bg_1_1")->size(), 3u);
    try {
        opened.read("bg_2_1");
        ADD_FAILURE() << "an entry over the cap must be refused";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bg_2_1 declares 2147483648 bytes"), std::string::npos)
            << e.what();
    }
}

TEST_F(BrokenData, HooksAddTheirProblems) {
    std::ostringstream out;
    // A hook gets a list of strings and the report stream, writes its own lines and returns 1 here
    // for its one problem.
    CheckDataHook pictures = [](const std::vector<std::string>&, std::ostream& o) {
        o << "Resources/Arm/weapon1: missing picture\n";
        return 1;
    };
    // The tables themselves are sound, so the 1 can only come from the hook's return value.
    EXPECT_EQ(runCheckData({data.str()}, out, {pictures}), 1);
    EXPECT_NE(out.str().find("missing picture"), std::string::npos);
}

} // namespace
