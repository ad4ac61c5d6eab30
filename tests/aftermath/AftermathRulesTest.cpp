// The result and rest rules on their own: outcome rolls, stars, the rate text, coins, the next
// stage across areas and regions, weakness slots, motivation, and the rest gauge colours.
#include "aftermath/RestScreen.h"
#include "aftermath/ResultScreen.h"
#include "master/StageMaster.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

// A roll wins when it is not above the rate, and a rate above 10 first gains 10 points. Exactly 10
// gains nothing, so 11 loses, while 10.1 counts as 20.1 and wins with 20 but not 21. At the top,
// 89 reaches 99 and wins with 99; 88.9 stops at 98.9 and loses.
TEST(ResultRules, OutcomeRollGetsTenPointsAboveTen) {
    struct Case {
        float rate;
        int roll;
        bool win;
    };
    const Case cases[] = {
        {10.0f, 0, true},   {10.0f, 10, true}, {10.0f, 11, false}, {10.1f, 20, true}, {10.1f, 21, false},
        {0.0f, 0, true},    {0.0f, 1, false},  {89.5f, 99, true},  {89.0f, 99, true}, {88.9f, 99, false},
        {100.0f, 99, true}, {50.0f, 60, true}, {50.0f, 61, false},
    };
    // The streamed rate and roll name the failing row, since the expectation itself is the same
    // line for each case.
    for (const Case& c : cases)
        EXPECT_EQ(ResultScreen::isSuccess(c.rate, c.roll), c.win) << c.rate << " against " << c.roll;
}

// Both limits belong to the higher grade: 90 already earns three stars and 60 two. Even a rate of
// 0 keeps one.
TEST(ResultRules, StarsByRate) {
    EXPECT_EQ(ResultScreen::starsFor(95), 3);
    EXPECT_EQ(ResultScreen::starsFor(90), 3);
    EXPECT_EQ(ResultScreen::starsFor(89.9f), 2);
    EXPECT_EQ(ResultScreen::starsFor(60), 2);
    EXPECT_EQ(ResultScreen::starsFor(59.9f), 1);
    EXPECT_EQ(ResultScreen::starsFor(0), 1);
}

TEST(ResultRules, RateIsCutDownToOneDecimalInShortestForm) {
    EXPECT_EQ(ResultScreen::rateText(60.0f), "60");
    EXPECT_EQ(ResultScreen::rateText(57.25f), "57.2");
    EXPECT_EQ(ResultScreen::rateText(57.29f), "57.2");
    EXPECT_EQ(ResultScreen::rateText(10.1f), "10.1");
    EXPECT_EQ(ResultScreen::rateText(100.0f), "100");
    // The negative value shows that digits are cut towards zero; rounding down in the strict sense
    // would give -3.3.
    EXPECT_DOUBLE_EQ(ResultScreen::toRoundDown(-3.27, 1), -3.2);
}

TEST(ResultRules, StageCoinsByStrategy) {
    // 100 × 0.75 = 75 before the strategy.
    EXPECT_EQ(ResultScreen::stageCoins(100, 0.75f, 101), 75);
    // The next four results fit factors of 0, 1.2, 1.5 and 2 on the 75 coins. For 7002 that is
    // 112.5, and the half coin is dropped.
    EXPECT_EQ(ResultScreen::stageCoins(100, 0.75f, 5001), 0);
    EXPECT_EQ(ResultScreen::stageCoins(100, 0.75f, 7001), 90);
    EXPECT_EQ(ResultScreen::stageCoins(100, 0.75f, 7002), 112);
    EXPECT_EQ(ResultScreen::stageCoins(100, 0.75f, 7003), 150);
    EXPECT_EQ(ResultScreen::stageCoins(45, 1.2f, 101), 54);
    // Cut to an integer: 45 × 0.75 = 33.75.
    EXPECT_EQ(ResultScreen::stageCoins(45, 0.75f, 101), 33);
}

// Builds a stage with just an id and its weakness slots, filled from the first on. The list may
// hold five values at most, as there are five field pointers to write through.
StageMaster stage(int id, std::initializer_list<int> weak = {}) {
    StageMaster s;
    s.stage_id = id;
    int* f[5] = {&s.weakType1, &s.weakType2, &s.weakType3, &s.weakType4, &s.weakType5};
    int i = 0;
    for (int w : weak)
        *f[i++] = w;
    return s;
}

TEST(ResultRules, NextStageWithinAreaThenNextAreaThenNextRegion) {
    // The gaps matter: with no 10104 in the list, 10103 leads to 10201, and with no area after
    // 10503 the region changes. 20101 is not in this list, so the first stage of the next region
    // is expected without being looked up.
    std::vector<StageMaster> region1 = {stage(10101), stage(10102), stage(10103),
                                        stage(10201), stage(10202), stage(10503)};
    EXPECT_EQ(ResultScreen::nextStageOf(10101, region1), 10102);
    EXPECT_EQ(ResultScreen::nextStageOf(10103, region1), 10201);
    EXPECT_EQ(ResultScreen::nextStageOf(10503, region1), 20101);
    std::vector<StageMaster> region2 = {stage(20101), stage(20803)};
    EXPECT_EQ(ResultScreen::nextStageOf(20803, region2), 30101);
}

TEST(ResultRules, WeaknessInTwoSlotsFindsTheFirst) {
    // 4 stands in slots 0 and 2 and 9 in slots 1 and 4; slots count from 0.
    StageMaster s = stage(10301, {4, 9, 4, 0, 9});
    EXPECT_EQ(ResultScreen::weakSlot(s, 4), 0);
    EXPECT_EQ(ResultScreen::weakSlot(s, 9), 1);
    EXPECT_EQ(ResultScreen::weakSlot(s, 7), std::nullopt);
    // A strategy without a weakness (effect 0) never matches an empty slot.
    EXPECT_EQ(ResultScreen::weakSlot(s, 0), std::nullopt);
}

TEST(ResultRules, MotivationByCostAndTheRecoveryStrategies) {
    EXPECT_EQ(ResultScreen::motivationAfter(100, 100, -10, 101, true), 90);
    // With 6001 the cost of 20 turns into a gain when the last argument is true, 50 to 70; when it
    // is false it is paid as usual, 50 to 30.
    EXPECT_EQ(ResultScreen::motivationAfter(50, 100, -20, 6001, true), 70);
    EXPECT_EQ(ResultScreen::motivationAfter(50, 100, -20, 6001, false), 30);
    // The same strategy and cost end at 170 under a ceiling of 200, but stop at 100 under a
    // ceiling of 100.
    EXPECT_EQ(ResultScreen::motivationAfter(50, 200, -30, 6002, true), 170);
    EXPECT_EQ(ResultScreen::motivationAfter(50, 100, -30, 6002, true), 100);
    // There is no lower bound here.
    EXPECT_EQ(ResultScreen::motivationAfter(5, 100, -20, 101, false), -15);
}

TEST(RestRules, RecoveryWithShareAndCeiling) {
    EXPECT_EQ(RestScreen::recovered(0, 100, 70, true), 100);
    EXPECT_EQ(RestScreen::recovered(0, 100, 70, false), 70);
    EXPECT_EQ(RestScreen::recovered(90, 100, 70, false), 100);
    // The 70 is added as points, not as a percentage of the ceiling: 30 + 70 = 100, where 70 % of
    // 150 would have given 135. The case before it would reach 160 and is held at 100.
    EXPECT_EQ(RestScreen::recovered(30, 150, 70, false), 100);
}

// Green needs more than 50 percent and yellow more than 20, after the fraction is dropped. So 76
// of 150 is still yellow, and 30 of 150, exactly 20, is red.
TEST(RestRules, GaugeColoursByIntegerPercent) {
    struct Case {
        int value, ceiling;
        const char* picture;
        const char* label;
    };
    const Case cases[] = {
        {100, 150, "gauge_green", "<color=#65C987>100</color>/150"}, // 66 %
        {76, 150, "gauge_yellow", "<color=#FFE650>76</color>/150"},  // 50.6 % -> 50 in integers
        {75, 150, "gauge_yellow", "<color=#FFE650>75</color>/150"},  // exactly 50
        {51, 100, "gauge_green", "<color=#65C987>51</color>/100"},
        {50, 100, "gauge_yellow", "<color=#FFE650>50</color>/100"},
        {21, 100, "gauge_yellow", "<color=#FFE650>21</color>/100"},
        {30, 150, "gauge_red", "<color=#FF3636>30</color>/150"}, // exactly 20
        {20, 150, "gauge_red", "<color=#FF3636>20</color>/150"}, // 13 %
        {0, 100, "gauge_red", "<color=#FF3636>0</color>/100"},
    };
    for (const Case& c : cases) {
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(RestScreen::barPicture(c.value, c.ceiling), c.picture) << c.value << "/" << c.ceiling;
        EXPECT_EQ(RestScreen::label(c.value, c.ceiling), c.label);
    }
}

} // namespace
