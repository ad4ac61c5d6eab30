// A headless game of the real app with a sortie prepared in the player keys, the way the standby
// screen hands one over: either a new sortie (the battle scene loaded over the title) or one the
// start-up resumes (SceneState 4). Gives the battle scene's parts to the tests.
#pragma once

#include "support/GameFixture.h"

#include "battle/BattleScreen.h"

#include <string>

class BattleCharacter;
class CoinField;
class BattleEnemy;
class BattleLog;

namespace battletest {

struct Sortie {
    int stage = 10102;    // ordinary stage of world 1 (a boss stage: 10103)
    double seconds = 180; // until Battle_FinishTime (negative: already passed)
    int tutorial = 4;
    int rank = 1;
    int hp = 80, maxHp = 100;
    int cost = -20; // Strategy_Cost
    float power = 57.26f;
    bool rest = false;
    int bossHP = -1;       // BossHP before the start (-1: not stored)
    bool endStored = true; // false: no Battle_FinishTime in the save
    bool developer = false;
};

// The screens after the battle are laid over by bare stand-ins (a canvas with the header, tab
// bar and dialog), so that these tests watch the hand-over and nothing of those screens.
class BattleTest : public testsupport::GameTest {
  protected:
    void SetUp() override;
    // Writes the sortie's keys into the save (before launch).
    void prepare(const Sortie& s);
    // A sortie that the standby screen has just sent off: the title, then the battle scene.
    void startNew(const Sortie& s);
    // A sortie that was running when the game went: start-up goes straight back to it.
    void resume(const Sortie& s);
    // A new game in an emptied save folder (for tables of cases in one test).
    void freshGame();

    BattleScreen& manager();
    BattleEnemy& enemy();
    BattleLog& log();
    CoinField& coins();
    BattleCharacter& member(int index);
    bool inBattle() { return session().sceneLoaded("BattleScene"); }
    bool atResult() { return session().sceneLoaded("ResultScene"); }
    long long prefInt(const std::string& key, long long missing = -999);
    // Local clock ticks now.
    std::int64_t now();
    // Seconds of frame time until `cond` holds (fails the test after maxSeconds).
    double secondsUntil(const std::function<bool()>& cond, double maxSeconds, const std::string& what);
    // Every log line, newest first.
    std::vector<std::string> logLines();
    bool logHas(const std::string& line);
    int effectCount(const std::string& id);

  private:
    driver::Options options();
};

} // namespace battletest
