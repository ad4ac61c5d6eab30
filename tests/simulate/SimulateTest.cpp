// The balance simulator on the shipped tables (same seed, same report) and on tiny tables whose
// figures can be worked out by hand.
#include "simulate/SimulateCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>

namespace {

using simulate::Profile;

// A data folder with the tables the simulator reads. Every stage has difficult 50 against a weapon
// of attack 100, so the rate is 200 plus the weapon's level: nothing can fail.
struct Fixture {
    // Keys are paths below Master without the .csv. A test may change or erase an entry, but has
    // to do so before write().
    std::map<std::string, std::string> tables{
        {"arm_master", "arm_id,title,attack,weakType,weakValue,rarity,description\n"
                       "10101,ぼう,100,1,0,F,ただの棒\n"},
        {"gacha_master", "weapon_id,weapon_name,weight,gacha_level\n10101,ぼう,1,1\n"},
        {"strategy_master", "strategy_id,title,text,effectType,value,description,cost,level\n"
                            "101,作戦1,t,21,0,d,-10,1\n201,作戦2,t,21,0,d,-10,1\n301,作戦3,t,21,0,d,-10,1\n"
                            "401,作戦4,t,21,0,d,-10,1\n501,作戦5,t,21,0,d,-10,1\n601,作戦6,t,21,0,d,-10,1\n"
                            "701,作戦7,t,21,0,d,-10,1\n"},
        {"StageMaster/stage_master_1",
         "stage_id,title,world_title,difficult,weakType1,weakTypeRate1,weakType2,weakTypeRate2,weakType3,"
         "weakTypeRate3,weakType4,weakTypeRate4,weakType5,weakTypeRate5,stageCoin,battleCoinRate,description,"
         "bg,bgm\n"
         "10101,一,ちほう,50,0,0,0,0,0,0,0,0,0,0,100,0,d,1,1\n"
         "10102,二,ちほう,50,0,0,0,0,0,0,0,0,0,0,100,0,d,1,1\n"
         "10103,三,ちほう,50,0,0,0,0,0,0,0,0,0,0,100,0,d,1,1\n"},
        {"boss_enemy_master", "id,rank,name,desc\n10103,1,ボス,d\n"},
        {"shop_strategy", "item_id,item_type,strategy_id,cost,rank,star\n"},
        {"shop_item", "item_id,item_type,name,description,cost,rank,star\n1,2,まんじゅう,d,50,1,0\n"
                      "2,2,おやつ,d,60,1,99\n"},
        {"shop_special", "item_id,item_type,story_id,name,description,cost,rank,star\n"},
        {"battle_log_master",
         "id,isFirst,next_id,character_id,description,hit\n1,1,0,2,パンチ,1\n2,1,0,3,しゃべる,0\n"},
    };

    // Files of the same name are overwritten, but one whose entry was erased after an earlier
    // write stays in the folder.
    std::string write() {
        for (auto& [name, text] : tables) {
            // A key may hold a folder: StageMaster/stage_master_1 becomes
            // Master/StageMaster/stage_master_1.csv, so the parent is created for every file.
            std::filesystem::path p = dir.path() / "Master" / (name + ".csv");
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << text;
        }
        return dir.str();
    }
    testsupport::TempDir dir;
};

// Plays one profile through region 1 only, so profiles[0] and regions.at(0) of the result are the
// ones asked for. maxSorties is how often a player tries one stage before counting as stuck.
simulate::Report runOn(const std::string& data, Profile profile, int players, int maxSorties = 300) {
    simulate::Options o;
    o.players = players;
    o.profiles = {profile};
    o.lastRegion = 1;
    o.maxSortiesPerStage = maxSorties;
    return simulate::run(simulate::loadTables({data}, 1), o);
}

// Runs the command inside the test process with string streams in place of the terminal. out and
// err are replaced on each call, not appended to, so they hold the last run alone.
int command(const std::vector<std::string>& args, std::string& out, std::string& err,
            const std::vector<std::string>& dirs = {ZK_TEST_SRC_DATA}) {
    std::ostringstream o, e;
    int rc = simulate::runCommand(args, dirs, o, e);
    out = o.str();
    err = e.str();
    return rc;
}

TEST(Simulate, SameSeedSameReportAndCurve) {
    testsupport::TempDir tmp;
    std::string csvA = (tmp.path() / "a.csv").string(), csvB = (tmp.path() / "b.csv").string();
    std::string a, b, c, err;
    ASSERT_EQ(command({"--players", "20", "--seed", "5", "--regions", "1-2", "--csv", csvA}, a, err), 0)
        << err;
    ASSERT_EQ(command({"--players", "20", "--seed", "5", "--regions", "1-2", "--csv", csvB}, b, err), 0)
        << err;
    ASSERT_EQ(command({"--players", "20", "--seed", "6", "--regions", "1-2"}, c, err), 0) << err;
    // The report names the CSV file it wrote, and a.csv and b.csv differ, so the comparison stops
    // before that phrase. Where the phrase is absent, find gives npos and substr keeps the whole
    // text.
    auto strip = [](std::string s) { return s.substr(0, s.find("per-stage curve written")); };
    EXPECT_EQ(strip(a), strip(b));
    // The run for c had no --csv, so a is compared without its note on the file; with it the two
    // would differ whatever the seed did.
    EXPECT_NE(strip(a), c);

    auto slurp = [](const std::string& f) {
        std::ifstream in(f);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string curve = slurp(csvA);
    EXPECT_EQ(curve, slurp(csvB));
    // rfind from position 0 finds the text only at the very start, so this checks the header line.
    // The searches below begin with a newline to pin a match to the start of a row.
    EXPECT_EQ(curve.rfind("strategy,region,stage_id,boss,", 0), 0u);
    EXPECT_NE(curve.find("\ncasual,1,10101,"), std::string::npos);
    EXPECT_NE(curve.find("\nengaged,2,"), std::string::npos);
    EXPECT_NE(a.find("じごく"), std::string::npos); // the region's name from its table
}

TEST(Simulate, CertainStagesAddUpByHand) {
    Fixture f;
    std::string data = f.write();
    const int n = 10;
    simulate::Report r = runOn(data, Profile::Casual, n);
    ASSERT_EQ(r.profiles.size(), 1u);
    const simulate::RegionRow& region = r.profiles[0].regions.at(0);
    EXPECT_EQ(region.players, n);
    EXPECT_EQ(region.stuck, 0);
    EXPECT_EQ(region.sorties, 3 * n); // one sortie a stage, the boss stage included
    EXPECT_EQ(region.failures, 0);
    EXPECT_EQ(region.firstTry, 3 * n);
    EXPECT_EQ(region.bossSorties, n);
    EXPECT_EQ(region.bossWins, n);
    // Two tutorial sorties at 100, then 200 + weapon level 2 (the third draw of the only weapon).
    EXPECT_NEAR(region.rateSum / region.sorties, (100 + 100 + 202) / 3.0, 1e-4);
    // 100 coins × 0.7..1.2 a sortie, no coin rate, no shop: the purse is what was earned.
    EXPECT_GE(region.earned, 210.0 * n);
    // Three sorties at 70 to 120 coins make 210 to 360 for one player, so 2100 to 3600 for the
    // ten.
    EXPECT_LE(region.earned, 360.0 * n);
    EXPECT_DOUBLE_EQ(region.held, region.earned);
    EXPECT_EQ(region.rests, 0);
    // 30 s, 30 s while still in the game, then a 1-minute sortie seen at the next visit 4 h later.
    EXPECT_NEAR(region.seconds / n, 60 + 4 * 3600, 1e-6);

    // The 50-karma item becomes payable after the first result; the 99-star one never.
    const auto& shop = r.profiles[0].shop;
    ASSERT_EQ(shop.size(), 2u);
    // One entry for each player: the stage after which the item could first be paid for. The
    // poorest first result is 100 × 0.7 = 70 coins, enough for the cost of 50. It would also cover
    // the second item's 60, so that list is empty because of the stars alone.
    EXPECT_EQ(shop[0].stageIds, std::vector<int>(n, 10101));
    EXPECT_TRUE(shop[1].stageIds.empty());
    std::ostringstream text;
    simulate::printReport(r, simulate::loadTables({data}, 1), text);
    EXPECT_NE(text.str().find("item 2 (おやつ) needs 99 stars; regions 1-1 hold only 9"), std::string::npos);
}

TEST(Simulate, EngagedPlayerBuysWhatItCanPayFor) {
    Fixture f;
    // A single item on sale keeps the sums plain: one purchase by each of the five players, 250
    // coins in all.
    f.tables["shop_item"] = "item_id,item_type,name,description,cost,rank,star\n1,2,まんじゅう,d,50,1,0\n";
    // The shop opens after story 104 (stage 10204): give the region enough stages to get there.
    std::string stages = f.tables["StageMaster/stage_master_1"].substr(
        0, f.tables["StageMaster/stage_master_1"].find('\n') + 1);
    // The header line kept above is followed by eight new rows. 10205 comes after 10204, which
    // leaves a stage to play once the shop is open.
    for (int id : {10101, 10102, 10103, 10201, 10202, 10203, 10204, 10205})
        stages += std::to_string(id) + ",s,ちほう,50,0,0,0,0,0,0,0,0,0,0,100,0,d,1,1\n";
    f.tables["StageMaster/stage_master_1"] = stages;
    simulate::Report r = runOn(f.write(), Profile::Engaged, 5);
    const simulate::RegionRow& region = r.profiles[0].regions.at(0);
    EXPECT_EQ(region.failures, 0);
    EXPECT_EQ(region.bought, 5);
    EXPECT_DOUBLE_EQ(region.spent, 50.0 * 5);
    EXPECT_DOUBLE_EQ(region.held, region.earned - region.spent);
    EXPECT_EQ(r.profiles[0].shop[0].boughtBy, 5);
}

TEST(Simulate, AStageThatCannotBeWonIsReported) {
    Fixture f;
    std::string s = "strategy_id,title,text,effectType,value,description,cost,level\n";
    // The seven ids are those of the fixture, so whichever strategy a player picks carries the
    // same -500 and none is left to win with.
    for (int id : {101, 201, 301, 401, 501, 601, 701})
        s += std::to_string(id) + ",だめ,t,21,-500,d,0,1\n"; // a rate far below 0 after the tutorial
    f.tables["strategy_master"] = s;
    std::string data = f.write();
    // With a cap of 25 tries instead of 300 the players give up early: 2 + 25 = 27 sorties each,
    // 81 for the three.
    simulate::Report r = runOn(data, Profile::Casual, 3, 25);
    const simulate::RegionRow& region = r.profiles[0].regions.at(0);
    EXPECT_EQ(region.stuck, 3);
    EXPECT_EQ(region.stuckStage, 10103);
    EXPECT_EQ(region.players, 0);
    EXPECT_EQ(region.sorties, 3 * (2 + 25)); // two tutorial wins, then 25 tries at the third stage
    std::ostringstream text;
    simulate::printReport(r, simulate::loadTables({data}, 1), text);
    EXPECT_NE(text.str().find("casual: 3 of 3 players cannot finish region 1 (stuck at stage 10103)"),
              std::string::npos)
        << text.str();
}

TEST(Simulate, WrongCommandLinesAndTablesGiveAClearErrorAndExit2) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A range such as 4-1 is made of valid numbers and refused for its order, while 1-x fails on a
    // part that is not a number, hence the two messages.
    const Case cases[] = {
        {{"--players", "0"}, "--players needs a whole number from 1 to 100000, got \"0\""},
        {{"--players", "ten"}, "--players needs a whole number"},
        {{"--players"}, "--players needs a value"},
        {{"--seed", "-3"}, "--seed needs a whole number of 0 or more"},
        {{"--strategy", "lazy"}, "--strategy needs casual, engaged or all, got \"lazy\""},
        {{"--regions", "4-1"}, "--regions needs a range like 1-4"},
        {{"--regions", "1-x"}, "--regions needs a region or a range like 1-4"},
        {{"--fast"}, "unknown argument \"--fast\""},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(command(c.args, out, err), 2) << c.args[0];
        EXPECT_EQ(err.rfind("zarvok simulate: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_TRUE(out.empty()) << out;
    }

    Fixture f;
    f.tables.erase("gacha_master");
    std::string out, err;
    EXPECT_EQ(command({"--regions", "1"}, out, err, {f.write()}), 2);
    EXPECT_NE(err.find("Master/gacha_master"), std::string::npos) << err;
    // f.dir.str() is the folder written just above, so gacha_master is still missing as well;
    // asking for region 2 must nevertheless name its own stage table.
    EXPECT_EQ(command({"--regions", "1-2"}, out, err, {f.dir.str()}), 2);
    EXPECT_NE(err.find("stage_master_2"), std::string::npos) << err;
}

TEST(Simulate, TheGameCommandRunsIt) {
    // Runs the built program itself; no --data-dir is given, so exit status 0 also shows that it
    // finds its tables unaided.
    std::string cmd = std::string(ZK_ZARVOK_BIN) + " simulate --players 3 --regions 1 >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    cmd = std::string(ZK_ZARVOK_BIN) + " simulate --players x 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
}

} // namespace

// The shipped tables hold the balance curve that data/balance.md sets out, for 200 players of each
// kind: casual players win most of the first region at the first try and struggle in the last,
// engaged players stay ahead of them where it counts.
TEST(Simulate, TheShippedTablesHoldTheBalanceCurve) {
    simulate::Options o;
    o.players = 200;
    // A fixed seed gives the same figures on every run, so a limit is crossed only when the tables
    // or the simulator change.
    o.seed = 1;
    simulate::Report r = simulate::run(simulate::loadTables({ZK_TEST_SRC_DATA}, 4), o);
    ASSERT_EQ(r.profiles.size(), 2u);
    // Regions count from 1 and the list from 0, hence n - 1. The written return type matters:
    // without it the lambda would return a copy of the row.
    auto region = [&](Profile p, int n) -> const simulate::RegionRow& {
        for (const auto& pr : r.profiles)
            if (pr.profile == p) return pr.regions.at(n - 1);
        throw std::logic_error("profile not played");
    };
    // Share of the cleared stages that were won at the first sortie, in percent; giving 0 when
    // nothing was cleared avoids a division by zero.
    auto firstTry = [&](Profile p, int n) {
        const auto& row = region(p, n);
        return row.cleared ? 100.0 * row.firstTry / row.cleared : 0.0;
    };
    auto meanRate = [&](Profile p, int n) {
        const auto& row = region(p, n);
        return row.sorties ? row.rateSum / row.sorties : 0.0;
    };
    // Both ends of a limit are allowed. The last two rows compare the kinds: in region 1 engaged
    // players may be up to 10 points behind, in region 4 they must lead by at least 20, so 70
    // against 45 passes and 60 against 45 does not.
    struct Limit {
        const char* what;
        double value, min, max;
    } limits[] = {
        {"casual, region 1, first try %", firstTry(Profile::Casual, 1), 80, 100},
        {"casual, region 4, first try %", firstTry(Profile::Casual, 4), 0, 65},
        {"engaged, region 1, first try %", firstTry(Profile::Engaged, 1), 85, 100},
        {"engaged, region 2, first try %", firstTry(Profile::Engaged, 2), 70, 100},
        {"engaged, region 3, first try %", firstTry(Profile::Engaged, 3), 65, 100},
        {"engaged, region 4, first try %", firstTry(Profile::Engaged, 4), 60, 90},
        {"engaged, region 2, mean rate", meanRate(Profile::Engaged, 2), 85, 130},
        {"engaged, region 4, mean rate", meanRate(Profile::Engaged, 4), 60, 95},
        {"engaged minus casual, region 1, points",
         firstTry(Profile::Engaged, 1) - firstTry(Profile::Casual, 1), -10, 100},
        {"engaged minus casual, region 4, points",
         firstTry(Profile::Engaged, 4) - firstTry(Profile::Casual, 4), 20, 100},
    };
    for (const auto& l : limits) {
        EXPECT_GE(l.value, l.min) << l.what;
        EXPECT_LE(l.value, l.max) << l.what;
    }
    for (const auto& pr : r.profiles)
        for (const auto& row : pr.regions)
            EXPECT_EQ(row.stuck, 0) << simulate::profileName(pr.profile) << " stuck in region " << row.region;
}
