#include "simulate/BattleModel.h"

#include "battle/BattleScreen.h"

#include <cmath>

namespace simulate {

namespace {

constexpr double kFightInterval = 5.0;  // a fight line every 5 s
constexpr double kFirstFightLine = 5.0; // the boss comes on at once; its first line ~5 s in
constexpr double kFrameRate = 60.0;
constexpr double kEnemyStep = 3.0;                                   // the enemy walks 3 units a frame
constexpr double kNormalBlow = 0.5 + 0.3 + 0.5;                      // jump, sparks, flinch
constexpr double kCriticalBlow = 0.98 + 0.3 + 0.5 + 0.3 + 0.4 + 0.5; // cut-in, flash, jump, strike
constexpr double kVictoryToWalk = 10.0; // the next walk (and the collection) 10 s after a victory
constexpr int kNoEncounterBelow = 11;   // an encounter roll of 0..10 meets nobody again

double approachSeconds() {
    return (BattleScreen::kEnemyEnterX - BattleScreen::kEnemyStopX) / kEnemyStep / kFrameRate;
}

} // namespace

BattleModel::BattleModel(const std::vector<BattleLogMaster>& fightLog) : log_(fightLog) {
    for (size_t i = 0; i + 1 < log_.size(); ++i)
        if (log_[i].isFirst == 1) starts_.push_back(static_cast<int>(i));
}

BattleModel::Blow BattleModel::nextLine(eng::Random& rng, int& next) const {
    if (starts_.empty()) return {};
    if (next > 0 && next <= static_cast<int>(log_.size())) {
        next = log_[next - 1].next_id; // a follow-up only talks
        return {};
    }
    const BattleLogMaster& row = log_[starts_[rng.next(static_cast<int>(starts_.size()))]];
    next = row.next_id;
    if (row.character_id == 100) return {};
    if (row.hit == 1) return {1, kNormalBlow};
    if (row.hit == 2) return {2, kCriticalBlow};
    return {};
}

bool BattleModel::bossFalls(eng::Random& rng, double seconds, int hp) const {
    int next = 0;
    for (double clock = std::max(kFirstFightLine, approachSeconds()); clock < seconds;
         clock += kFightInterval) {
        Blow b = nextLine(rng, next);
        if (b.damage && clock + b.delay < seconds) {
            hp -= b.damage;
            if (hp <= 0) return true;
        }
    }
    return false;
}

int BattleModel::bankedCoins(eng::Random& rng, double seconds) const {
    double clock = 0;
    int banked = 0, pending = 0;
    while (true) {
        banked += pending; // a walk begins: the last shower is collected
        pending = 0;
        double walk = 10 + rng.range(0, 30); // 10..39 s, as the walking phase draws it
        if (rng.next(100) < kNoEncounterBelow) return banked;
        clock += walk + approachSeconds();
        int hp = rng.range(1, 8);
        clock += rng.range(0.0f, static_cast<float>(kFightInterval));
        int next = 0;
        while (hp > 0 && clock < seconds) {
            Blow b = nextLine(rng, next);
            if (b.damage) {
                hp -= b.damage;
                clock += b.delay;
            }
            clock += kFightInterval;
        }
        if (clock >= seconds) return banked;
        clock += kVictoryToWalk;
        if (clock >= seconds) return banked;
        pending = rng.range(20, 30);
    }
}

double BattleModel::bossOdds(double seconds, int hp) {
    // Estimated per 10 s of watching (a blow needs seconds to land, so this errs on the low side).
    constexpr int kStep = 10;
    auto key = std::make_pair(static_cast<int>(seconds) / kStep * kStep, hp);
    auto it = odds_.find(key);
    if (it != odds_.end()) return it->second;
    constexpr int kTrials = 2000;
    eng::Random rng(0xb055 + static_cast<std::uint64_t>(key.first) * 131 + static_cast<std::uint64_t>(hp));
    int falls = 0;
    for (int i = 0; i < kTrials; ++i)
        falls += bossFalls(rng, key.first, hp);
    return odds_[key] = static_cast<double>(falls) / kTrials;
}

} // namespace simulate
