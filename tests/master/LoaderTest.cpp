/*
 * Checks how CSV text becomes records in the master tables, and which faults are skipped, logged
 * or thrown. The first tests hand text straight to loadText with a made-up file name, so they need
 * neither a game nor a disk. The fixture tests near the end write real files into a temporary data
 * folder and load them by resource path through a game. Expected line numbers count physical lines
 * from 1, blank ones included, so adding a line to a sample text shifts the numbers expected
 * further down.
 */
#include "master/ArmMaster.h"
#include "master/BattleLogMaster.h"
#include "master/StageMaster.h"
#include "master/TalkMaster.h"
#include "master/WorldMaster.h"
#include "persistence/PersistenceTestKit.h"

#include <gtest/gtest.h>

namespace {

const char* kArmHeader = "arm_id,title,attack,weakType,weakValue,rarity,description";

// The records are returned by value because the table that holds them ends with this call. An
// exception from loadText passes straight through to the test.
std::vector<ArmMaster> loadArms(const std::string& text, kit::CapturingLog* log = nullptr) {
    ArmTable base;
    base.loadText(text, "Master/arm_master.csv", log);
    return base.all();
}

TEST(MasterLoader, LineEndsAndTrailingBlankLinesDoNotChangeTheRecords) {
    std::string rows[] = {"10101,あついバット,18,1,8,F,ポカポカする。",
                          "10102,あついハリセン,20,1,8.5,E,いい音がする。"};
    // This base form ends without a line break, so the variants below add their own endings. The
    // last variant puts a UTF-8 byte order mark and two blank lines before the header and mixes LF
    // with CRLF, so the header need not be on the first line.
    std::string lf = std::string(kArmHeader) + "\n" + rows[0] + "\n" + rows[1];
    std::vector<std::string> variants = {
        lf,
        lf + "\n",
        lf + "\n\n\n  \n",
        std::string(kArmHeader) + "\r\n" + rows[0] + "\r\n" + rows[1] + "\r\n",
        "\xEF\xBB\xBF\n\n" + lf + "\r\n\r\n",
    };
    for (auto& text : variants) {
        auto arms = loadArms(text);
        ASSERT_EQ(arms.size(), 2u) << text;
        EXPECT_EQ(arms[0].arm_id, 10101);
        EXPECT_EQ(arms[0].title, "あついバット");
        EXPECT_EQ(arms[1].description, "いい音がする。");
        EXPECT_EQ(arms[1].rarity, "E");
    }
}

TEST(MasterLoader, FillsFloatFieldsSoTheWeaponBonusIsRead) {
    auto arms = loadArms(std::string(kArmHeader) + "\n10101,a,18,1,8.5,F,d\n10102,b,20,2,12,S,d");
    ASSERT_EQ(arms.size(), 2u);
    // 8.5 and 12 have exact binary forms, so comparing floats with == is sound here.
    EXPECT_EQ(arms[0].weakValue, 8.5f);
    EXPECT_EQ(arms[1].weakValue, 12.0f);
}

TEST(MasterLoader, SkipsOneCellLinesSilentlyAndWrongCountsWithAWarning) {
    kit::CapturingLog log;
    ArmTable base;
    base.loadText(std::string(kArmHeader) +
                      "\n10101,a,18,1,8,F,d\nno comma here\n\n10102,b,20,1,8,F,d,extra\n10103,c,22,1,8,F,d",
                  "Master/arm_master.csv", &log);
    ASSERT_EQ(base.all().size(), 2u);
    EXPECT_EQ(base.all()[1].arm_id, 10103);
    EXPECT_EQ(log.lines, std::vector<std::string>{"warning: can't load: 10102,b,20,1,8,F,d,extra"});
    ASSERT_EQ(base.skipped().size(), 1u);
    EXPECT_EQ(base.skipped()[0].line, 5);
    EXPECT_EQ(base.recordLines(), (std::vector<int>{2, 6}));
}

TEST(MasterLoader, CellsKeepTheirSpacesButIntegersMayBeSurroundedByThem) {
    // The closing comma matters: it makes an empty seventh cell, so the row has as many cells as
    // the header and is not skipped. The empty cell is fine for a text column, while an empty
    // integer cell is an error.
    auto arms = loadArms(std::string(kArmHeader) + "\n12 , spaced title ,  7,1,8,F,");
    ASSERT_EQ(arms.size(), 1u);
    EXPECT_EQ(arms[0].arm_id, 12);
    EXPECT_EQ(arms[0].attack, 7);
    EXPECT_EQ(arms[0].title, " spaced title ");
    EXPECT_EQ(arms[0].description, "");
}

TEST(MasterLoader, AHeaderOnlyTableIsEmptyAndColumnOrderIsFree) {
    EXPECT_TRUE(loadArms(kArmHeader).empty());
    WorldTable worlds;
    worlds.loadText("people,star,world_id,title,frame_y,frame_x\n38000,9,101,さんずのかわら,-460,-250", "w",
                    nullptr);
    ASSERT_EQ(worlds.all().size(), 1u);
    EXPECT_EQ(worlds.all()[0].world_id, 101);
    EXPECT_EQ(worlds.all()[0].frame_x, -250);
    // The header has no user_star column, yet the load succeeds and the field keeps 0. The 9 under
    // star must not end up in it.
    EXPECT_EQ(worlds.all()[0].user_star, 0);
}

TEST(MasterLoader, BadCellsAndUnknownColumnsFailWithFileLineAndColumn) {
    struct Case {
        std::string text;
        std::string message;
        size_t recordsBefore;
    } cases[] = {
        {std::string(kArmHeader) + "\n1,a,,1,8,F,d",
         "Master/arm_master.csv:2: column \"attack\": \"\" is not an integer", 0},
        {std::string(kArmHeader) + "\n1,a,5,1,8,F,d\n\n2,b,x5,1,8,F,d",
         "Master/arm_master.csv:4: column \"attack\": \"x5\" is not an integer", 1},
        {std::string(kArmHeader) + "\n1,a,5,1,eight,F,d", "Master/arm_master.csv:2: column \"weakValue\"", 0},
        {std::string(kArmHeader) + "\n1,a,99999999999,1,8,F,d", "Master/arm_master.csv:2: column \"attack\"",
         0},
        {"arm_id,Title\n1,a", "Master/arm_master.csv:2: column \"Title\": the record type has no field", 0},
        {"\n\narm_id,arm_id\n1,2",
         "Master/arm_master.csv:4: column \"arm_id\": the header names this column twice", 0},
        // A header with a stray comma: the unnamed column is named by its place.
        {"arm_id,,title\n1,2,a", "Master/arm_master.csv:2: column 2 (no name): the record type has no field",
         0},
        // A whole column missing would leave every record's field at 0.
        {"arm_id,title,attack,weakValue,rarity,description\n1,a,5,8,F,d",
         "Master/arm_master.csv:2: column \"weakType\": missing from the header", 0},
        // Values outside a column's range.
        {std::string(kArmHeader) + "\n1,a,5,1,8,F,d\n2,b,5,21,8,F,d",
         "Master/arm_master.csv:3: column \"weakType\": 21 is out of range (1 to 20)", 1},
        {std::string(kArmHeader) + "\n1,a,-5,1,8,F,d",
         "Master/arm_master.csv:2: column \"attack\": -5 is out of range", 0},
    };
    for (auto& c : cases) {
        ArmTable base;
        try {
            base.loadText(c.text, "Master/arm_master.csv", nullptr);
            // Reached just when loadText did not throw. ADD_FAILURE records the failure and lets
            // the loop go on to the next case.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const MasterLoadError& e) {
            // rfind with position 0 can match at the very start and nowhere else, so a result of 0
            // means the message begins with the expected text. Some cases give a shortened message
            // and leave the rest open.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
            EXPECT_EQ(e.file, "Master/arm_master.csv");
        }
        // A failed load does not empty the table. In the second case record 1 was read before "x5"
        // failed, so one record remains.
        EXPECT_EQ(base.all().size(), c.recordsBefore);
    }
    // An unknown column in a table without records is no error: nothing asks for that field.
    EXPECT_TRUE(loadArms("arm_id,nonsense").empty());
}

// A damaged file may have a header of many thousand distinct names; comparing every pair of these
// takes far longer than the test is allowed to run. The repeated column is still found, by place.
TEST(MasterLoader, AVeryWideHeaderStillNamesItsRepeatedColumn) {
    const size_t n = 500000;
    std::string header, record;
    for (size_t i = 0; i < n; ++i) {
        header += "c" + std::to_string(i) + ",";
        record += "1,";
    }
    // The record gets the same number of cells as the header; otherwise it would be skipped for
    // its count and nothing would be thrown.
    header += "c17";
    record += "1";
    ArmTable base;
    try {
        base.loadText(header + "\n" + record, "Master/arm_master.csv", nullptr);
        ADD_FAILURE() << "a repeated column must fail";
    } catch (const MasterLoadError& e) {
        EXPECT_EQ(e.column, "c17");
        // Column numbers start at 1. The names c0 to c499999 fill columns 1 to 500000, so the
        // second c17 is column 500001, and that place is reported rather than the first one,
        // column 18.
        EXPECT_EQ(e.columnNumber, int(n) + 1);
    }
}

// Field names are case-sensitive, and integer text follows the same rule as in a table: spaces
// around it are accepted, a fraction is not. Faults at this level are raised as MasterFieldError.
TEST(MasterLoader, SetFieldFillsByExactName) {
    StageMaster s;
    s.setField("weakType3", " 4 ");
    s.setField("title", "石積みの河原");
    EXPECT_EQ(s.weakType3, 4);
    EXPECT_EQ(s.title, "石積みの河原");
    EXPECT_THROW(s.setField("WeakType3", "4"), MasterFieldError);
    EXPECT_THROW(s.setField("bg", "1.5"), MasterFieldError);
    TalkMaster t;
    t.load({{"stage_id", "10101"}, {"character_id", "7"}, {"face_id", "1"}, {"text", "速報です"}});
    EXPECT_EQ(t.character_id, 7);
    EXPECT_EQ(t.text, "速報です");
}

class MasterFromData : public ::testing::Test {
  protected:
    // Both folders are declared before the game, so the game is destroyed first, while the folders
    // it was given still exist.
    kit::TempFolder save, data;
    std::unique_ptr<kit::TestGame> g;
    void SetUp() override {
        g = std::make_unique<kit::TestGame>(save.str(), std::vector<std::string>{data.str()});
    }
};

TEST_F(MasterFromData, ResourcePathsNameFilesUnderTheDataFolder) {
    kit::writeFile(
        data.file("Master/StageMaster/stage_master_1.csv"),
        "stage_id,title,world_title,difficult,weakType1,weakTypeRate1,weakType2,weakTypeRate2,weakType3,"
        "weakTypeRate3,weakType4,weakTypeRate4,weakType5,weakTypeRate5,stageCoin,battleCoinRate,"
        "description,bg,bgm\n10101,河原,じごく,26,7,100,3,60,0,0,0,0,0,0,40,1,説明,8,1\n");
    StageTable stages;
    // The resource path carries no extension; the loader finds the .csv file of that name under
    // the data folder.
    stages.loadMaster(*g->game, "Master/StageMaster/stage_master_1");
    ASSERT_EQ(stages.all().size(), 1u);
    EXPECT_EQ(stages.all()[0].weakTypeRate2, 60);
    try {
        stages.loadMaster(*g->game, "Master/StageMaster/stage_master_9");
        ADD_FAILURE() << "a missing table must fail";
    } catch (const MasterLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Master/StageMaster/stage_master_9"), std::string::npos);
    }
}

TEST_F(MasterFromData, StageValuesTheGameCannotUseStopTheLoad) {
    // A negative coin reward would take coins away at every win, a difficulty of 0 divides by zero.
    const std::string header =
        "stage_id,title,world_title,difficult,weakType1,weakTypeRate1,weakType2,weakTypeRate2,weakType3,"
        "weakTypeRate3,weakType4,weakTypeRate4,weakType5,weakTypeRate5,stageCoin,battleCoinRate,"
        "description,bg,bgm\n10101,河原,じごく,26,7,100,3,60,0,0,0,0,0,0,40,1,説明,8,1\n";
    struct Case {
        std::string row, message;
    } cases[] = {
        {"10102,b,w,26,7,100,0,0,0,0,0,0,0,0,-105418,1,d,8,1",
         "column \"stageCoin\": -105418 is out of range"},
        {"10102,b,w,0,7,100,0,0,0,0,0,0,0,0,40,1,d,8,1", "column \"difficult\": 0 is out of range"},
        {"10102,b,w,26,7,100,0,0,0,0,0,0,0,0,40,-1,d,8,1", "column \"battleCoinRate\": -1 is out of range"},
        {"10102,b,w,26,7,101,0,0,0,0,0,0,0,0,40,1,d,8,1", "column \"weakTypeRate1\": 101 is out of range"},
        {"10102,b,w,26,21,100,0,0,0,0,0,0,0,0,40,1,d,8,1", "column \"weakType1\": 21 is out of range"},
    };
    for (auto& c : cases) {
        // The file is overwritten in each round and read into a new table, so no case sees the
        // data of the one before.
        kit::writeFile(data.file("Master/StageMaster/stage_master_1.csv"), header + c.row + "\n");
        StageTable stages;
        try {
            stages.loadMaster(*g->game, "Master/StageMaster/stage_master_1");
            ADD_FAILURE() << "no error for: " << c.row;
        } catch (const MasterLoadError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Master/StageMaster/stage_master_1.csv:3: " + c.message, 0),
                      0u)
                << e.what();
            EXPECT_EQ(e.line, 3);
        }
    }
}

TEST_F(MasterFromData, WrongCellCountsAreLoggedToTheGame) {
    kit::writeFile(
        data.file("Master/battle_log_master.csv"),
        "id,isFirst,next_id,character_id,description,hit\n1,1,2,2,パンチ！,1\n2,0,0,100,oops,1,1\n");
    BattleLogTable logs;
    logs.loadMaster(*g->game, "Master/battle_log_master");
    EXPECT_EQ(logs.all().size(), 1u);
    // The second row has seven cells against six columns. Here no log is passed in, and the
    // warning must reach the log of the game itself.
    EXPECT_TRUE(g->log->contains("warning: can't load: 2,0,0,100,oops,1,1"));
}

} // namespace
