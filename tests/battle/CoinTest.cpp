// Coin showers after a victory, their flights, and the banking at the next walking phase.
#include "BattleFixture.h"

#include "battle/BattleCoin.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLog.h"
#include "battle/CoinField.h"

namespace battletest {
namespace {

class CoinTest : public BattleTest {
  protected:
    // A sortie on a stage whose coins count twice, with `n` plain coins on the field.
    void fieldWith(int n) {
        startNew({.stage = 20101, .seconds = 600});
        manager().encounterRoll = 0; // nobody comes to clear the field
        for (int i = 0; i < n; ++i)
            coins().delayCreate(0.01f);
    }
    std::vector<BattleCoin*> onField() {
        std::vector<BattleCoin*> out;
        for (auto& c : coins().node().children())
            if (auto* coin = c->get<BattleCoin>(); coin && !c->destroyed()) out.push_back(coin);
        return out;
    }
    void collect() { manager().setDefault(); }
};

TEST_F(CoinTest, TwentyFiveUntappedCoinsBankTwentyFiveAndTwentyFiveTimesTheRate) {
    fieldWith(25);
    session().wait(2);
    ASSERT_EQ(onField().size(), 25u);
    EXPECT_EQ(manager().coinRate, 2);
    collect();
    EXPECT_EQ(prefInt("Battle_GetCoin"), 25);
    EXPECT_EQ(prefInt("User_Coin"), 50);
    EXPECT_EQ(session().text("BattleScene:Canvas/Headder/Coin/CoinText"), "×50");
    // Each coin flies to the header once; the next fight clears the field.
    session().wait(3);
    for (BattleCoin* c : onField())
        EXPECT_TRUE(c->isRemoved);
    EXPECT_EQ(effectCount("s_14"), 25);
    manager().setBattle();
    session().frames(1);
    EXPECT_TRUE(onField().empty());
    EXPECT_EQ(prefInt("Battle_GetCoin"), 25);
}

TEST_F(CoinTest, TappedCoinsAreBankedOnceAndMakeNoSecondSound) {
    fieldWith(25);
    session().wait(2);
    for (BattleCoin* c : onField()) {
        c->onClick();
    }
    session().wait(2);
    EXPECT_EQ(effectCount("s_14"), 25);
    EXPECT_EQ(prefInt("Battle_GetCoin", 0), 0); // a tap only sends the coin early
    collect();
    session().wait(3);
    EXPECT_EQ(effectCount("s_14"), 25);
    EXPECT_EQ(prefInt("Battle_GetCoin"), 25);
    EXPECT_EQ(prefInt("User_Coin"), 50);
}

TEST_F(CoinTest, AShowerHoldsTwentyToTwentyNineCoins) {
    startNew({.stage = 20101, .seconds = 600});
    for (int round = 0; round < 12; ++round) {
        coins().refreshCoin();
        session().frames(1);
        coins().splashCoin(false);
        session().wait(1.1);
        int n = coins().appearCoins;
        EXPECT_GE(n, 20);
        EXPECT_LE(n, 29);
        EXPECT_EQ(static_cast<int>(onField().size()), n);
    }
}

TEST_F(CoinTest, AResumedBossSortieBanksTheShowerOfItsBoss) {
    resume({.stage = 10103, .seconds = 600, .bossHP = 1});
    advanceUntil([&] { return manager().state == BattleScreen::Battle; }, 5, "the boss");
    log().state = BattleLog::None;
    enemy().startDamage(0);
    advanceUntil([&] { return manager().state == BattleScreen::Win; }, 2, "the boss to fall");
    advanceUntil([&] { return manager().state == BattleScreen::Default; }, 12, "the walk on");
    int shower = coins().appearCoins;
    EXPECT_GE(shower, 20);
    EXPECT_EQ(prefInt("Battle_GetCoin"), shower);
    EXPECT_EQ(prefInt("User_Coin"), shower); // this stage's coins count once
}

TEST_F(CoinTest, AShowerStillOnTheFieldWhenTheSortieEndsIsLost) {
    startNew({.stage = 20101, .seconds = 8});
    manager().setEncounter(2);
    advanceUntil([&] { return manager().state == BattleScreen::Battle; }, 5, "the fight");
    enemy().hp = 0;
    advanceUntil([&] { return !onField().empty(); }, 3, "the shower");
    advanceUntil([&] { return prefInt("Battle_FinishTime") == 0; }, 25, "the end");
    EXPECT_FALSE(coins().node().activeSelf());
    collect(); // a walking phase that would come in the last second
    EXPECT_EQ(prefInt("Battle_GetCoin", 0), 0);
    EXPECT_EQ(prefInt("User_Coin"), 0);
}

} // namespace
} // namespace battletest
