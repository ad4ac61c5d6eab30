// The sortie's rules that need no screen: the success rate and its display, the draw levels,
// the sortie lengths, weapon card rarities, the deck grid's families and the notification time.
#include "engine/Clock.h"
#include "sortie/DeckSelectionPanel.h"
#include "sortie/OwnedStrategyGrid.h"
#include "sortie/SortieNotification.h"
#include "sortie/StrategyLogic.h"
#include "sortie/WeaponCard.h"
#include "sortie/WeaponDraw.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Calls the static rules of the sortie directly with hand-made values, so no game is launched and
// no save is needed. The success rate is driven by a table whose rows hold the inputs and the
// expected numbers and texts, with stageOf building the stage for a row. The draw is checked in
// parts, first the level for a rank and a roll, then the candidates of a level, and last the whole
// draw with seeded generators. The remaining tests compare single results at the edges where a
// rule changes.
StrategyLogic::Stage stageOf(int difficult, std::array<int, 5> weak, std::array<float, 5> rate) {
    StrategyLogic::Stage s;
    s.difficult = difficult;
    s.weak = weak;
    s.weakRate = rate;
    return s;
}

// Rows are filled by position, so the order of the fields is part of the table: first the
// arguments in the order successRate takes them, then the expected results.
struct RateCase {
    const char* what;
    int attack, weakType;
    float weakValue;
    int armLv;
    StrategyLogic::Stage stage;
    int effectType, value;
    float tweet;
    int tutorial;
    // percent is base plus plus, except at tutorial step 2, where the sortie is sent with 100
    // whatever is displayed.
    float base, plus, percent;
    const char* percentText;
    bool showsPlus;
    // Compared just when showsPlus is true, so rows without a plus leave it empty.
    const char* plusText;
};

// Has to stand before kRates, whose rows copy it while they are initialised. Its one weakness is
// attribute 7 at 100 %, and an attack of 30 against 60 gives an even 50.
const StrategyLogic::Stage kPlain = stageOf(60, {7, 0, 0, 0, 0}, {100, 0, 0, 0, 0});

// The base is attack * 100 / difficulty plus weapon level, weapon attribute and share bonus; the
// strategy goes into plus. First row: 30 * 100 / 60 + 3 = 53, and a flat 5 makes 58. Second row:
// the weapon's 20 at 50 % adds 10 to 50. Sixth row: the strategy's 12 at 50 % gives a plus of 6.
const RateCase kRates[] = {
    {"flat +5 shown apart from a base of 53", 30, 1, 0, 3, kPlain, 21, 5, 0, 4, 53, 5, 58, "53%", true,
     "+5%"},
    {"weapon attribute on the second weak slot at 50 %", 30, 4, 20, 0,
     stageOf(60, {7, 4, 0, 0, 0}, {100, 50, 0, 0, 0}), 21, 0, 0, 4, 60, 0, 60, "60%", false, ""},
    {"attribute strategy the stage lacks gives nothing", 30, 1, 0, 0, kPlain, 3, 12, 0, 4, 50, 0, 50, "50%",
     false, ""},
    {"flat -3 shows its own minus sign", 30, 1, 0, 0, kPlain, 4001, -3, 0, 4, 50, -3, 47, "50%", true, "-3%"},
    {"half a point is added but not shown", 30, 1, 0, 0, stageOf(60, {7, 0, 0, 0, 0}, {50, 0, 0, 0, 0}), 7, 1,
     0, 4, 50, 0.5f, 50.5f, "50%", false, ""},
    {"attribute strategy scaled by its slot's rate", 30, 1, 0, 0,
     stageOf(60, {2, 7, 0, 0, 0}, {100, 50, 0, 0, 0}), 7, 12, 0, 4, 50, 6, 56, "50%", true, "+6%"},
    {"share bonus joins the base", 30, 1, 0, 0, kPlain, 21, 0, 10, 4, 60, 0, 60, "60%", false, ""},
    {"tutorial step 2 shows 70 and sends 100", 30, 1, 0, 3, kPlain, 21, 5, 0, 2, 70, 5, 100, "70%", true,
     "+5%"},
    {"base rounded toward zero to one decimal", 35, 1, 0, 0, stageOf(61, {0, 0, 0, 0, 0}, {}), 21, 0, 0, 4,
     35.0f * 100.0f / 61.0f, 0, 35.0f * 100.0f / 61.0f, "57.3%", false, ""},
};

} // namespace

TEST(successRate, FollowsTheTableOfCases) {
    for (const RateCase& c : kRates) {
        // Names the failing row, as the loop's checks share the same lines.
        SCOPED_TRACE(c.what);
        auto r = StrategyLogic::successRate(c.attack, c.weakType, c.weakValue, c.armLv, c.stage, c.effectType,
                                            c.value, c.tweet, c.tutorial);
        EXPECT_FLOAT_EQ(r.base, c.base);
        EXPECT_FLOAT_EQ(r.plus, c.plus);
        EXPECT_FLOAT_EQ(r.percent, c.percent);
        // The label is made from the base, not from percent, so the strategy's part is not counted
        // twice on screen.
        EXPECT_EQ(StrategyLogic::percentLabel(r.base), c.percentText);
        EXPECT_EQ(StrategyLogic::showsPlus(r.plus), c.showsPlus);
        if (c.showsPlus) {
            EXPECT_EQ(StrategyLogic::plusLabel(r.plus), c.plusText);
        }
    }
}

TEST(successRate, WeaponBonusTakesTheFirstMatchingSlotOnly) {
    // Attribute 4 stands in two slots. The first, at 50 %, makes 10 of 20; taking the best slot
    // would give 20 and adding both 30.
    auto stage = stageOf(60, {7, 4, 4, 0, 0}, {100, 50, 100, 0, 0});
    EXPECT_FLOAT_EQ(StrategyLogic::weaponCalcWeak(4, 20, stage), 10);
    EXPECT_FLOAT_EQ(StrategyLogic::weaponCalcWeak(5, 20, stage), 0);
}

TEST(successRate, RateTextRoundsTowardZeroAndDropsTrailingZeros) {
    // Each value is chosen so that another rounding would show: to the nearest, 57.26 would give
    // 57.3, and rounding down would turn -2.35 into -2.4.
    EXPECT_EQ(StrategyLogic::percentLabel(57.26f), "57.2%");
    EXPECT_EQ(StrategyLogic::percentLabel(60.0f), "60%");
    EXPECT_EQ(StrategyLogic::percentLabel(-2.35f), "-2.3%");
    EXPECT_EQ(StrategyLogic::percentLabel(0.04f), "0%");
    EXPECT_DOUBLE_EQ(StrategyLogic::toRoundDown(-0.99, 0), 0);
    EXPECT_EQ(StrategyLogic::plusLabel(2.5f), "+2.5%");
    // -0.9 truncates to 0: no plus text; -1 shows.
    EXPECT_FALSE(StrategyLogic::showsPlus(-0.9f));
    EXPECT_TRUE(StrategyLogic::showsPlus(-1.0f));
}

// Up to stage 10204 a sortie takes one minute whatever the strategy, as 4001 and 3001 show. From
// 10205 on the strategy decides: 4001 takes 6 minutes, 3001 takes 2.
TEST(sortieLength, DependsOnTheStrategyAfterTheFirstAreas) {
    struct Case {
        int strategy, stage, minutes;
    } cases[] = {{4001, 10204, 1}, {4001, 10205, 6}, {101, 10301, 3}, {3001, 10301, 2},
                 {3002, 10301, 1}, {4002, 30101, 9}, {3001, 10101, 1}};
    for (auto c : cases)
        EXPECT_EQ(DeckSelectionPanel::sortieMinutes(c.strategy, c.stage), c.minutes)
            << c.strategy << " " << c.stage;
}

TEST(sortieLength, CostTextCarriesItsSign) {
    EXPECT_EQ(DeckSelectionPanel::costText(-20), "やるき-20pt");
    // A minus comes with the number itself, a plus has to be added, and zero gets neither.
    EXPECT_EQ(DeckSelectionPanel::costText(10), "やるき+10pt");
    EXPECT_EQ(DeckSelectionPanel::costText(0), "やるき0pt");
}

// r runs from 0 to 99. Rank 1 stays at level 1; rank 2 draws level 2 below 90 and level 1 from
// there; rank 3 draws level 2 just from 36 to 89. Rank 0 gives level 0.
TEST(WeaponDraw, LevelBoundariesByRank) {
    struct Case {
        int rank, r, level;
    } cases[] = {{1, 0, 1}, {1, 99, 1}, {0, 50, 0}, {2, 0, 2},  {2, 89, 2}, {2, 90, 1}, {2, 99, 1},
                 {3, 0, 1}, {3, 35, 1}, {3, 36, 2}, {3, 89, 2}, {3, 90, 1}, {3, 99, 1}, {5, 36, 2}};
    for (auto c : cases)
        EXPECT_EQ(WeaponDraw::drawLevel(c.rank, c.r), c.level) << "rank " << c.rank << " r " << c.r;
}

TEST(WeaponDraw, CandidatesAreThePoolOfTheLevelAndAnEmptyPoolFallsBackToPoolOne) {
    auto row = [](int id, int level) {
        GachaMaster g;
        g.weapon_id = id;
        g.gacha_level = level;
        return g;
    };
    std::vector<GachaMaster> pool{row(7, 2), row(1, 1), row(9, 2), row(2, 1)};
    // Candidates keep the order of the pool's rows, so the same generator state picks the same
    // weapon.
    EXPECT_EQ(WeaponDraw::drawCandidates(pool, 2), (std::vector<int>{7, 9}));
    EXPECT_EQ(WeaponDraw::drawCandidates(pool, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(WeaponDraw::drawCandidates(pool, 3), (std::vector<int>{1, 2}));
    // When level 1 itself has no rows there is nothing left to fall back to, and the list stays
    // empty.
    EXPECT_TRUE(WeaponDraw::drawCandidates({row(7, 2)}, 1).empty());
}

TEST(WeaponDraw, EveryWeaponOfThePoolDrawnCanComeUpAtEveryRank) {
    // A fresh generator per draw seeded with successive tick counts, as the screen makes one.
    std::vector<GachaMaster> pool;
    for (int i = 0; i < 200; ++i) {
        GachaMaster g;
        g.weapon_id = 1000 + i;
        // 120 weapons at level 1 and 80 at level 2, the two counts expected below.
        g.gacha_level = i < 120 ? 1 : 2;
        pool.push_back(g);
    }
    for (int rank : {1, 2, 3}) {
        std::set<int> seen[3];
        // The seeds are fixed, so the result repeats from run to run. The rarest case is level 1
        // at rank 2, 10 rolls in 100: some 4000 draws for 120 weapons.
        for (std::uint64_t tick = 0; tick < 40000; ++tick) {
            eng::Random rng(tick);
            WeaponDraw::Pick p = WeaponDraw::draw(rank, pool, rng);
            // Also guards the next line, where the level is the index into seen.
            ASSERT_TRUE(p.level == 1 || p.level == 2);
            seen[p.level].insert(p.armId);
        }
        EXPECT_EQ(seen[1].size(), 120u) << "rank " << rank;
        // Rank 1 draws from level 1 alone, so its second set stays empty.
        if (rank > 1) {
            EXPECT_EQ(seen[2].size(), 80u) << "rank " << rank;
        }
    }
}

TEST(WeaponDraw, ShareTextsAndButtonTextsByTutorialStep) {
    EXPECT_EQ(WeaponDraw::shareText("あついバット", "石積みの河原"),
              "『あついバット』で石積みの河原の侵略を開始！ #Zarvok ");
    EXPECT_EQ(WeaponDraw::tweetText("バット", 2), "<color=#FF9F27>バット</color>をツイッターで自慢する！");
    // From step 3 the text promises the bonus in a second line; up to step 2 it just offers to
    // show the weapon off.
    EXPECT_EQ(WeaponDraw::tweetText("バット", 3),
              "<color=#FF9F27>バット</color>を自慢すると\n<color=#F75148>侵略成功率10%UP！</color>");
}

TEST(WeaponCard, RarityLettersAndFrames) {
    EXPECT_EQ(WeaponCard::reality("F"), 0);
    EXPECT_EQ(WeaponCard::reality("C"), 3);
    EXPECT_EQ(WeaponCard::reality("S"), 6);
    // A letter outside the known ones, or none, gets the same 6 as S, so such a card is framed in
    // gold.
    EXPECT_EQ(WeaponCard::reality("X"), 6);
    EXPECT_EQ(WeaponCard::reality(""), 6);
    EXPECT_STREQ(WeaponCard::rankPath(WeaponCard::rankOf(WeaponCard::reality("C"))), "normal");
    EXPECT_STREQ(WeaponCard::rankPath(WeaponCard::rankOf(WeaponCard::reality("B"))), "bronze");
    EXPECT_STREQ(WeaponCard::rankPath(WeaponCard::rankOf(WeaponCard::reality("A"))), "silver");
    EXPECT_STREQ(WeaponCard::rankPath(WeaponCard::rankOf(WeaponCard::reality("Q"))), "gold");
}

// The family is the id without its last two digits: 201 and 202 leave 202, and 301 to 303 leave
// 303.
TEST(DeckGrid, KeepsTheHighestLevelOfEachFamily) {
    std::vector<UserStrategy> owned;
    for (int id : {101, 201, 202, 301, 302, 303, 401}) {
        UserStrategy s;
        s.StrategyId = id;
        owned.push_back(s);
    }
    std::vector<int> ids;
    for (auto& s : OwnedStrategyGrid::highestLevels(owned))
        ids.push_back(s.StrategyId);
    EXPECT_EQ(ids, (std::vector<int>{101, 202, 303, 401}));
    // At five to a row, 6 tiles make two rows and stay at the least height, while 15 make three
    // and exceed it.
    EXPECT_FLOAT_EQ(OwnedStrategyGrid::contentHeight(6), 750);
    EXPECT_FLOAT_EQ(OwnedStrategyGrid::contentHeight(15), 1000);
}

TEST(Notification, EndAtNoonInTokyoIsThreeOClockUtc) {
    const std::int64_t offset = 9 * 3600;
    const std::int64_t threeUtc = 1'798'772'400; // 2027-01-01 03:00:00 UTC
    // Local ticks carry the offset, so unixSeconds must be given the same offset to take off
    // again. With another one the notification would be out by the difference.
    std::int64_t noonLocal = eng::unixSecondsToLocalTicks(threeUtc, offset);
    EXPECT_EQ(SortieNotification::unixSeconds(noonLocal, offset), threeUtc);
    // One tick short of the next second; rounding to the nearest would give a second too many.
    EXPECT_EQ(SortieNotification::unixSeconds(noonLocal + eng::kTicksPerSecond - 1, offset),
              threeUtc); // fraction dropped
    EXPECT_EQ(SortieNotification::attackText("えんまの法廷"),
              "ミルテたちがえんまの法廷の侵略から帰ってきたよ！");
    EXPECT_EQ(SortieNotification::restText(), "スズネのやる気が回復したよ！");
}
