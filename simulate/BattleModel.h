// What the battle screen does for the result while the player watches it: the battle log's
// blows that can empty a boss's hit points before the end time, and the coin showers banked after
// ordinary victories. The fights on screen run only while the battle scene is open, so both
// count only the seconds the player spends on that screen.
//
// This is a model at the level of log lines, not frames: a fight line every 5 s, a drawn line
// with hit 1 is one point of damage landing about 1.3 s later, hit 2 two points about 3 s later,
// chains only talk; walking lasts 10-39 s and meets no enemy again in that scene with chance
// 11/100; an enemy has 1-7 hit points; a victory's shower (20-29 coins of 1) is banked when the
// next walk begins 10 s later. Those figures are the battle scene's own.
#pragma once

#include "engine/Random.h"
#include "master/BattleLogMaster.h"

#include <map>
#include <utility>
#include <vector>

namespace simulate {

class BattleModel {
  public:
    static constexpr int kBossHP = 27;
    static constexpr int kTutorialBossHP = 10;

    explicit BattleModel(const std::vector<BattleLogMaster>& fightLog);

    // Whether the log's blows empty a boss of `hp` within `seconds` of watching.
    bool bossFalls(eng::Random& rng, double seconds, int hp) const;
    // Coins banked (before the stage's coin rate) in `seconds` of watching an ordinary stage.
    int bankedCoins(eng::Random& rng, double seconds) const;
    // Chance that a boss of `hp` falls to the log alone in `seconds` of watching (estimated once
    // per length from its own generator, so the estimate does not depend on the players).
    double bossOdds(double seconds, int hp);

  private:
    struct Blow {
        int damage = 0;
        double delay = 0;
    };
    Blow nextLine(eng::Random& rng, int& next) const;

    std::vector<BattleLogMaster> log_;
    std::vector<int> starts_; // positions that may begin a chain (never the last row)
    std::map<std::pair<int, int>, double> odds_;
};

} // namespace simulate
