// The enemy's hit points and delayed damage, the boss's mirror in BossHP, the critical cut-in's
// timing, the party's attack choreography and the collection record of enemies met.
#include "BattleFixture.h"

#include "battle/AttackEffect.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLog.h"
#include "battle/CriticalCutIn.h"
#include "engine/Widgets.h"
#include "persistence/DataService.h"
#include "shell/SystemBase.h"

namespace battletest {
namespace {

class EnemyPartyTest : public BattleTest {
  protected:
    // An ordinary enemy standing in a fight with `hp` hit points.
    void fightWith(int hp) {
        startNew({.stage = 10102, .seconds = 600});
        manager().setEncounter(3);
        advanceUntil([&] { return manager().state == BattleScreen::Battle; }, 5, "the fight");
        enemy().hp = enemy().hpMax = hp;
        log().state = BattleLog::None; // no attacks of its own
    }
    void hit(int type) { enemy().startDamage(type); }
};

TEST_F(EnemyPartyTest, DamageLandsThirtyFramesAfterTheHitByItsType) {
    struct Case {
        int type, hp, after;
    };
    for (Case c : {Case{0, 5, 4}, Case{1, 5, 3}, Case{2, 5, 0}, Case{1, 1, -1}}) {
        SCOPED_TRACE(c.type);
        freshGame();
        fightWith(c.hp);
        hit(c.type);
        session().frames(29);
        EXPECT_EQ(enemy().hp, c.hp);
        EXPECT_EQ(enemy()._state, BattleEnemy::Damage);
        session().frames(1);
        EXPECT_EQ(enemy().hp, c.after);
        EXPECT_EQ(enemy().node().color(), (eng::Color{1, 1, 1, 1}));
        session().wait(0.35);
        EXPECT_NEAR(enemy().gauge->node().localScale().x, static_cast<float>(c.after) / c.hp, 1e-4);
    }
    // The last case fell below zero: the manager takes it as beaten.
    session().frames(1);
    EXPECT_EQ(manager().state, BattleScreen::Win);
    EXPECT_TRUE(logHas("♦てきをたおした！"));
}

TEST_F(EnemyPartyTest, TwoHitsTenFramesApartTakeOnePoint) {
    fightWith(2);
    hit(0);
    session().frames(10);
    hit(0);
    session().frames(40);
    EXPECT_EQ(enemy().hp, 1);
    EXPECT_EQ(manager().state, BattleScreen::Battle);
}

TEST_F(EnemyPartyTest, EveryChangeOfTheBossesHitPointsIsMirroredInBossHP) {
    startNew({.stage = 10103, .seconds = 600});
    advanceUntil([&] { return manager().state == BattleScreen::Battle; }, 5, "the boss");
    log().state = BattleLog::None;
    EXPECT_TRUE(session().find("BattleScene:Canvas/BattleView/HUD/BossHP")->activeSelf());
    EXPECT_FALSE(enemy().gauge->node().activeSelf());
    hit(0);
    session().frames(30);
    EXPECT_EQ(prefInt("BossHP"), 26);
    hit(1);
    session().frames(30);
    EXPECT_EQ(prefInt("BossHP"), 24);
    hit(2);
    session().frames(30);
    EXPECT_EQ(prefInt("BossHP"), 0);
}

TEST_F(EnemyPartyTest, NormalAttackJumpsStrikesAndComesHome) {
    fightWith(5);
    member(2).attachCharacter(2, false);
    session().wait(0.5);
    EXPECT_NEAR(member(2).node().position().x, -1.0f, 1e-3);
    EXPECT_TRUE(manager().attackEffect->node().activeSelf());
    EXPECT_EQ(effectCount("s_6"), 1);
    session().wait(0.35);
    EXPECT_FALSE(manager().attackEffect->node().activeSelf());
    EXPECT_EQ(enemy()._state, BattleEnemy::Damage);
    session().wait(0.5);
    eng::Vec3 home = BattleCharacter::homeOf(2);
    EXPECT_NEAR(member(2).node().position().x, home.x, 1e-3);
    EXPECT_NEAR(member(2).node().position().y, home.y, 1e-3);
    EXPECT_EQ(enemy().hp, 4);
}

TEST_F(EnemyPartyTest, CriticalCutInShowsTenFramesThenTheStrikeTakesTwoPoints) {
    fightWith(5);
    auto& fx = *manager().criticalEffect;
    manager().startCriticalAnimation(3);
    EXPECT_EQ(fx.cutIn->sprite(), "suzune_cutin/cutin1");
    EXPECT_EQ(effectCount("s_8"), 1);
    // Frame 1 goes at once (the clock starts at the given time), frames 2-4 and 6-10 stay 0.07 s
    // (5 frames at 60 per second), frame 5 holds 0.28 s (17 frames), and 0.07 s after frame 10 the
    // flash begins.
    std::vector<std::pair<int, int>> shown; // (frame index, first update it showed)
    int update = 0;
    while (fx.state == CriticalCutIn::CutIn && update < 200) {
        session().frames(1);
        ++update;
        int idx = fx.cutInIndex;
        if (shown.empty() || shown.back().first != idx) shown.push_back({idx, update});
    }
    ASSERT_EQ(shown.size(), 9u); // frames 2 to 10
    EXPECT_EQ(shown[0], (std::pair<int, int>{2, 1}));
    EXPECT_EQ(shown[3].first, 5);
    EXPECT_EQ(shown[4].second - shown[3].second, 17);
    EXPECT_EQ(shown[1].second - shown[0].second, 5);
    EXPECT_EQ(update, 1 + 3 * 5 + 17 + 5 * 5);
    EXPECT_EQ(effectCount("s_9"), 1);
    EXPECT_FALSE(fx.cutIn->node().activeSelf());
    EXPECT_TRUE(manager().flash->activeSelf());
    // Speed flash 0.3 s, jump 0.5 s, strike 0.3 s, shake 0.4 s, then 2 points 30 frames later.
    session().wait(0.3 + 0.5 + 0.05);
    EXPECT_TRUE(fx.effect->node().activeSelf());
    session().wait(0.3 + 0.4 + 0.5 + 0.1);
    EXPECT_FALSE(fx.node().activeSelf());
    EXPECT_EQ(enemy().hp, 3);
}

TEST_F(EnemyPartyTest, EnemyAttackHopsAndThePartyFlinchesOneAndAHalfSecondsLater) {
    fightWith(5);
    manager().startAttackEnemyAnimation();
    session().wait(0.55);
    EXPECT_TRUE(enemy().attackEffect->node().activeSelf());
    session().wait(1.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(member(i).state, BattleCharacter::Damage);
    EXPECT_GE(effectCount("s_11"), 1);
    session().wait(0.6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(member(i).state, BattleCharacter::Stand);
        EXPECT_EQ(member(i).node().color(), (eng::Color{1, 1, 1, 1}));
    }
    EXPECT_FALSE(enemy().attackEffect->node().activeSelf());
}

// What of the enemy a player sees: the picture and its small bar, drawn at their own alpha
// under every group fade above them.
float seenAlpha(const eng::Node& n) {
    return n.activeInHierarchy() ? n.effectiveAlpha() : 0.0f;
}

TEST_F(EnemyPartyTest, TheSmallBarGoesWithTheEnemyItBelongsTo) {
    fightWith(3);
    eng::Node& bar = enemy().gauge->node();
    eng::Node& frame = *enemy().node().find("HPFrame");
    EXPECT_GT(seenAlpha(bar), 0.9f);
    EXPECT_GT(seenAlpha(frame), 0.9f);
    // A hit that does not beat it leaves the bar up, shorter.
    hit(0);
    session().wait(0.9);
    EXPECT_EQ(manager().state, BattleScreen::Battle);
    EXPECT_GT(seenAlpha(frame), 0.9f);
    // Beaten: the picture fades out in 0.8 s, and its bar with it, for the whole shower and walk
    // that follow.
    hit(2);
    advanceUntil([&] { return manager().state == BattleScreen::Win; }, 2, "the win");
    session().wait(1.0);
    EXPECT_LT(seenAlpha(enemy().node()), 0.02f);
    for (double t = 0; t < 12; t += 0.5) {
        SCOPED_TRACE(t);
        EXPECT_LT(seenAlpha(bar), 0.02f);
        EXPECT_LT(seenAlpha(frame), 0.02f);
        session().wait(0.5);
    }
    // The next enemy walks in with a full bar of its own.
    manager().setEncounter(4);
    advanceUntil([&] { return manager().state == BattleScreen::Battle; }, 5, "the next fight");
    EXPECT_GT(seenAlpha(enemy().node()), 0.9f);
    EXPECT_GT(seenAlpha(bar), 0.9f);
    EXPECT_GT(seenAlpha(frame), 0.9f);
    EXPECT_NEAR(bar.localScale().x, 1.0f, 1e-4);
}

TEST_F(EnemyPartyTest, EnemiesMetAreRecordedOnceForTheCollection) {
    startNew({.stage = 10102, .seconds = 600});
    manager().setEncounter(4);
    manager().setEncounter(4);
    manager().setEncounter(7);
    DataService* ds = DataService::find(game());
    ASSERT_NE(ds, nullptr);
    auto met = ds->read<UserEnemy>();
    ASSERT_EQ(met.size(), 2u);
    EXPECT_EQ(met[0].EnemyId, 4);
    EXPECT_EQ(met[1].EnemyId, 7);
    EXPECT_EQ(enemy().image->sprite(), "Enemy/enemy_7");
}

} // namespace
} // namespace battletest
