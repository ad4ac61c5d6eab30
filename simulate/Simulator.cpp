/*
 * Plays simulated players one after another from stage 10101 through the regions on a clock in
 * seconds, and adds what happens to them into sums per profile. run prepares a ProfileReport and
 * lends it to a new Player for each game; the purse, motivation, deck and random generator are the
 * player's own, while the report and the battle model are shared. play repeats act at the current
 * stage until it is won, and act picks a video, a rest or a sortie. The order of the random draws
 * matters, because it fixes the figures that a seed gives.
 */
#include "simulate/Simulator.h"

#include "aftermath/RestScreen.h"
#include "aftermath/ResultScreen.h"
#include "shell/StoryMilestones.h"
#include "shop/PurchaseConfirm.h"
#include "shop/ShopDetailPanel.h"
#include "shop/ShopGrid.h"
#include "shop/ShopStock.h"
#include "simulate/BattleModel.h"
#include "social/RewardedVideoCountdown.h"
#include "sortie/DeckSelectionPanel.h"
#include "sortie/StrategyLogic.h"
#include "sortie/WeaponDraw.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace simulate {

namespace {

// What a new game starts with (the first launch's initial values and seed records).
constexpr int kStartHP = 100;
constexpr int kStartRank = 1;
constexpr int kFirstStage = 10101;
const int kStartDeck[] = {101, 201, 301, 401, 501};
// Two of these, 601 and 701, are owned but not in the deck, so at the start only a player who
// picks from all owned cards can play them.
const int kStartOwned[] = {101, 201, 301, 401, 501, 601, 701};

// The standby screen's fixed values.
constexpr int kRestSeconds = 3 * 60;
constexpr int kRestRecovery = 70;
constexpr int kRestButtonAt = 40;    // the rest button appears once motivation is at most this
constexpr int kTutorialSeconds = 30; // tutorial steps 1 and 2
constexpr int kFirstSortieStrategy = 101;
constexpr float kTutorialRate = 100;
constexpr float kShareRate = 10; // Tweet_Arm

// The tutorial steps the rules compare against.
constexpr int kStepRankTwo = 6, kStepRankThree = 8;
constexpr int kShareRateFrom = 3;   // the standby share grants its bonus from this step
constexpr int kBattleShareFrom = 4; // the battle screen shows its share button from this step
constexpr int kShopFrom = 5;        // the tab bar unlocks the shop after this step

// One SplitMix64 step, which spreads small differences over all 64 bits, so that neighbouring
// player numbers get unrelated seeds. The wrap of the unsigned arithmetic is intended.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

StrategyLogic::Stage stageView(const StageMaster& s) {
    StrategyLogic::Stage v;
    v.difficult = s.difficult;
    v.weak = {s.weakType1, s.weakType2, s.weakType3, s.weakType4, s.weakType5};
    v.weakRate = {static_cast<float>(s.weakTypeRate1), static_cast<float>(s.weakTypeRate2),
                  static_cast<float>(s.weakTypeRate3), static_cast<float>(s.weakTypeRate4),
                  static_cast<float>(s.weakTypeRate5)};
    return v;
}

// Rolls 0..99 that win an ordinary stage at this rate (the rule is monotone in the roll).
int winningRolls(float percent) {
    int lo = 0, hi = 100; // the first losing roll lies in [lo, hi]
    // Halves the range until the first losing roll is left. If rolls 0..69 win, mid 50 moves lo to
    // 51, mid 75 moves hi to 75, and the search ends at 70. An answer of 100 means that no roll
    // loses.
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (ResultScreen::isSuccess(percent, mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The boss judgment at the end time: won when the rate reaches the roll (no bonus).
bool judgmentWins(float percent, int roll) {
    return percent >= static_cast<float>(roll);
}

// The comparison includes equality, so a rate of 60 wins rolls 0..60, which is 61 of 100. Counting
// through judgmentWins keeps the player's estimate in step with the real judgment.
int judgmentRolls(float percent) {
    int n = 0;
    for (int r = 0; r < 100; ++r)
        n += judgmentWins(percent, r);
    return n;
}

// The wall-clock length of a sortie.
int sortieSeconds(int tutorial, int strategyId, int stageId) {
    if (tutorial <= 2) return kTutorialSeconds;
    return DeckSelectionPanel::sortieMinutes(strategyId, stageId) * 60;
}

// The stage coin multiplier of a strategy, through the result's own rule.
double coinFactor(int strategyId) {
    return ResultScreen::stageCoins(1000, 1.0f, strategyId) / 1000.0;
}

struct Choice {
    const StrategyMaster* strategy = nullptr;
    float percent = 0;
    int seconds = 0;
    double chance = 0; // of a win, as the player estimates it (best-card players only)
};

// One object is one game: nothing resets its state, so play is meant to run once. The tables,
// habits, battle model, report and options are held by reference and must outlive it.
class Player {
  public:
    Player(const Tables& t, const Habits& h, BattleModel& battle, ProfileReport& out, const Options& o,
           std::uint64_t seed)
        : t_(t), h_(h), battle_(battle), out_(out), o_(o), rng_(seed) {
        for (int id : kStartDeck)
            deck_.push_back(UserDeck{0, id});
        for (int id : kStartOwned)
            owned_.push_back(UserStrategy{0, id});
        // Sized from the shop rows, so the report's shop must be filled before a player is made.
        affordableSeen_.assign(out_.shop.size(), false);
    }

    long sorties() const { return sortiesPlayed_; }

    // Moves from stage to stage until it passes lastRegion or the player gives up. The regions
    // before firstRegion are played in full too, since their coins, cards and stars carry over;
    // they are just left out of the region sums.
    void play() {
        int stageId = kFirstStage;
        visitEnd_ = h_.staySeconds;
        double regionStart = 0;
        while (stageId / 10000 <= o_.lastRegion) {
            const StageMaster* stage = t_.stage(stageId);
            if (!stage) throw std::runtime_error("stage " + std::to_string(stageId) + " is not in its table");
            int region = stageId / 10000;
            int tries = 0;
            bool won = false;
            while (!won) {
                if (tries >= o_.maxSortiesPerStage) return giveUp(region, stageId);
                std::optional<bool> outcome = act(*stage);
                if (!outcome) {
                    if (stuck_) return giveUp(region, stageId);
                    continue; // a rest or a video
                }
                ++tries;
                won = *outcome;
            }
            // These sums are taken at the clear, and the hours, coins and rests run from the start
            // of the game, not of the stage.
            StageRow& sr = stageRow(stageId);
            sr.players += 1;
            sr.firstTry += tries == 1;
            sr.hoursAtClear += now_ / 3600.0;
            sr.coinsEarned += earnedTotal_;
            sr.rests += restsTotal_;
            if (RegionRow* rr = regionRow(region)) {
                rr->firstTry += tries == 1;
                ++rr->cleared;
            }

            int next = ResultScreen::nextStageOf(stageId, t_.regions.at(region));
            if (next / 10000 != region) {
                if (RegionRow* rr = regionRow(region)) finishRegion(*rr, regionStart);
                // Moves on for unreported regions too, so that the first reported region is timed
                // from its own start.
                regionStart = now_;
                if (!t_.regions.count(next / 10000) && next / 10000 <= o_.lastRegion)
                    throw std::runtime_error("region " + std::to_string(next / 10000) +
                                             " has no stage table");
            }
            stageId = next;
        }
    }

  private:
    // ---- one action at the frontier stage: a sortie (its outcome), or a rest or a video ----

    std::optional<bool> act(const StageMaster& stage) {
        // A nullopt result means that no sortie was played; stuck_ tells a player with no move
        // left from one who rested or watched a video. videoReady_ starts at 0, so the first video
        // is open as soon as a rest has been taken and 30 points of motivation are missing.
        // Watching takes no time on the clock.
        if (h_.watchesVideos && firstRest_ && now_ >= videoReady_ && hp_ <= maxHp_ - 30) {
            // The world map's video button: motivation back to the ceiling, then a cool-down.
            hp_ = maxHp_;
            videoReady_ = now_ + static_cast<double>(RewardedVideoCountdown::kCoolDownSeconds);
            count(stage, [](RegionRow& r) { ++r.videos; });
            return std::nullopt;
        }

        // The weapon draw (the rank rises at two tutorial steps before it).
        if (tutorial_ == kStepRankThree) {
            // Leaving the step makes the rise happen once. It comes before the draw because
            // drawLevel depends on the rank.
            tutorial_ = kStepRankThree + 1;
            rank_ = 3;
        } else if (tutorial_ == kStepRankTwo) {
            tutorial_ = kStepRankTwo + 1;
            rank_ = 2;
        }
        // A draw happens on each pass that gets here, also when the player ends up resting, so
        // weapon levels can grow without a sortie. The level is read after the draw and includes
        // it.
        const ArmMaster& arm = draw();
        int armLv = armLevels_[arm.arm_id];

        if (tutorial_ == 1)
            return sortie(stage, Choice{t_.strategy(kFirstSortieStrategy), kTutorialRate, kTutorialSeconds});

        // The deck panel: the rest button unlocks once motivation has run low.
        if (hp_ <= kRestButtonAt) canRest_ = true;
        float tweet = h_.shares && tutorial_ >= kShareRateFrom ? kShareRate : 0.0f;
        auto choose = [&](const StrategyMaster& s) {
            StrategyLogic::Rate r =
                StrategyLogic::successRate(arm.attack, arm.weakType, arm.weakValue, armLv, stageView(stage),
                                           s.effectType, s.value, tweet, tutorial_);
            return Choice{&s, r.percent, sortieSeconds(tutorial_, s.strategy_id, stage.stage_id)};
        };
        // Costs are added to motivation, so a card that uses it up has a negative cost. With 20
        // left, -20 is allowed and -25 is not.
        auto affordable = [&](const Choice& c) { return hp_ + c.strategy->cost >= 0; };

        std::vector<Choice> cards;
        if (tutorial_ == 2) {
            cards.push_back(choose(*t_.strategy(deck_[1].StrategyId))); // the lecture wants slot 2
        } else if (h_.bestCard) {
            for (const UserStrategy& s : owned_) {
                cards.push_back(choose(*t_.strategy(s.StrategyId)));
                cards.back().chance = chance(stage, cards.back());
            }
            std::stable_sort(cards.begin(), cards.end(), better);
        } else {
            for (const UserDeck& d : deck_)
                if (const StrategyMaster* s = t_.strategy(d.StrategyId)) cards.push_back(choose(*s));
        }
        if (cards.empty()) throw std::runtime_error("the deck holds no strategy of Master/strategy_master");
        // If the favourite cannot be paid for, resting comes before playing a lesser card; the
        // other cards are tried only while there is no rest button. canRest_ is not cleared again,
        // so once motivation has been at 40 or less, resting stays open.
        if (affordable(cards.front())) return sortie(stage, cards.front());
        if (canRest_) {
            rest(stage);
            return std::nullopt;
        }
        for (const Choice& c : cards)
            if (affordable(c)) return sortie(stage, c);
        stuck_ = true; // no card it can pay for and no rest button
        return std::nullopt;
    }

    // a is a better card than b: a better chance, then more stage coins, then a smaller cost.
    static bool better(const Choice& a, const Choice& b) {
        // The tolerance lets coins and cost decide between chances that differ by rounding alone.
        // The last test prefers the larger number because costs are negative.
        if (std::abs(a.chance - b.chance) > 1e-9) return a.chance > b.chance;
        double ca = coinFactor(a.strategy->strategy_id), cb = coinFactor(b.strategy->strategy_id);
        if (ca != cb) return ca > cb;
        return a.strategy->cost > b.strategy->cost;
    }

    // A boss is won by the log's blows or, failing that, by the roll. With odds of 0.2 and a rate
    // of 60 (61 winning rolls) the chance is 0.2 + 0.8 * 0.61 = 0.688. The watched time is clamped
    // as in spend, so the estimate looks at the seconds that the sortie will have.
    double chance(const StageMaster& stage, const Choice& c) {
        if (!t_.isBoss(stage.stage_id)) return winningRolls(c.percent) / 100.0;
        double watched = std::clamp(visitEnd_ - now_, 0.0, static_cast<double>(c.seconds));
        double falls = battle_.bossOdds(watched, bossHP());
        return falls + (1 - falls) * judgmentRolls(c.percent) / 100.0;
    }

    // Follows tutorial_, so sortie must ask before it advances the step.
    int bossHP() const { return tutorial_ == 2 ? BattleModel::kTutorialBossHP : BattleModel::kBossHP; }

    // A weapon starts at level 0 and gains one with each repeat up to kMaxLevel. The arm can be
    // dereferenced because loadTables checked the whole pool.
    const ArmMaster& draw() {
        int level = WeaponDraw::drawLevel(rank_, rng_.next(100));
        std::vector<int> ids = WeaponDraw::drawCandidates(t_.pool, level);
        if (ids.empty()) throw std::runtime_error("Master/gacha_master has no weapons to draw");
        int id = ids[rng_.next(static_cast<int>(ids.size()))];
        auto it = armLevels_.find(id);
        if (it == armLevels_.end())
            armLevels_[id] = 0;
        else
            it->second = std::min(it->second + 1, WeaponDraw::kMaxLevel);
        return *t_.arm(id);
    }

    // How long the player watches an action that starts now and lasts `seconds`; moves the clock
    // to the moment the player sees its end.
    double spend(double seconds) {
        double watched = std::clamp(visitEnd_ - now_, 0.0, seconds);
        double end = now_ + seconds;
        if (end <= visitEnd_) {
            now_ = end; // still in the game when it ends
        } else {
            // The action outlasts the visit, so its end is seen at the next visit, or when it ends
            // if that is later. With a stay of 60 s and an absence of 14400 s, a 180 s action
            // begun at 0 is watched for 60 s and seen at 14460, and the new visit runs to 14520.
            now_ = std::max(visitEnd_ + h_.absenceSeconds, end);
            visitEnd_ = now_ + h_.staySeconds;
        }
        return watched;
    }

    void rest(const StageMaster& stage) {
        bool shared = h_.shares && tutorial_ >= kBattleShareFrom;
        spend(kRestSeconds);
        hp_ = RestScreen::recovered(hp_, maxHp_, kRestRecovery, shared);
        firstRest_ = true;
        ++restsTotal_;
        count(stage, [](RegionRow& r) { ++r.rests; });
    }

    bool sortie(const StageMaster& stage, const Choice& c) {
        ++sortiesPlayed_;
        ++out_.cardsPlayed[c.strategy->strategy_id];
        bool boss = t_.isBoss(stage.stage_id);
        int step = tutorial_;
        bool coinShare = h_.shares && step >= kBattleShareFrom;
        double watched = spend(c.seconds);

        bool won;
        int tally = 0;
        if (boss) {
            // The roll is drawn before the battle runs, and swapping the two would change the
            // figures of a given seed. The rate is compared only if the log did not already fell
            // the boss.
            int roll = rng_.next(100);
            won = battle_.bossFalls(rng_, watched, bossHP()) || judgmentWins(c.percent, roll);
        } else {
            tally = battle_.bankedCoins(rng_, watched);
            won = ResultScreen::isSuccess(c.percent, rng_.next(100));
        }

        // The result screen.
        int sid = c.strategy->strategy_id;
        if (won) {
            int stars = ResultScreen::starsFor(c.percent);
            // A stage not yet won counts as 0, and only the improvement is added: 2 stars followed
            // by 3 would raise the total by 1.
            int& best = stageRanks_[stage.stage_id];
            if (stars > best) {
                star_ += stars - best;
                best = stars;
            }
        }
        // Coins are paid for a loss as well as a win. The share bonus repeats the base and the
        // tally without the battle coin rate: base 100, tally 45 and rate 2 give 90 + 100 + 145 =
        // 335.
        int base = ResultScreen::stageCoins(stage.stageCoin, rng_.range(0.7f, 1.2f), sid);
        int bonus = coinShare ? base + tally : 0;
        int earned = tally * stage.battleCoinRate + base + bonus;
        coin_ += earned;
        earnedTotal_ += earned;
        hp_ = ResultScreen::motivationAfter(hp_, maxHp_, c.strategy->cost, sid, won);
        // The else keeps this to one step per result, but step 3 passes to 4 further down, so the
        // second sortie ends at 4.
        if (tutorial_ == 1)
            tutorial_ = 2;
        else if (tutorial_ == 2)
            tutorial_ = 3;

        StageRow& sr = stageRow(stage.stage_id);
        sr.boss = boss;
        sr.sorties += 1;
        sr.failures += !won;
        sr.rateSum += c.percent;
        count(stage, [&](RegionRow& r) {
            ++r.sorties;
            r.failures += !won;
            r.rateSum += c.percent;
            r.earned += earned;
            if (boss) {
                ++r.bossSorties;
                r.bossWins += won;
            }
        });

        // Leaving the result: the tutorial's third story, or a milestone's story.
        if (tutorial_ == 3) tutorial_ = 4;
        if (won) readMilestone(stage.stage_id);

        // Comes before shopping, since buying would shrink the purse and hide goods that were
        // payable. The story is read earlier still, so that a step it sets can open the shop on
        // this same result.
        noteAffordable(stage.stage_id);
        if (h_.shops && tutorial_ >= kShopFrom) shop(stage);
        return won;
    }

    // milestone_ only rises, so a stage's story counts once. A tutorialAfter of 0 leaves the step
    // as it is.
    void readMilestone(int stageId) {
        for (const StoryMilestones::Milestone& m : StoryMilestones::milestones())
            if (m.stageId == stageId && milestone_ < stageId) {
                milestone_ = stageId;
                if (m.tutorialAfter) tutorial_ = m.tutorialAfter;
            }
    }

    // ---- the shop ----

    bool owns(int strategyId) const {
        return std::any_of(owned_.begin(), owned_.end(),
                           [&](const UserStrategy& s) { return s.StrategyId == strategyId; });
    }

    // Offered now: at the rank, its level available, not bought, not owned; stars may be short.
    bool offeredStrategy(const ShopStrategyMaster& r) const {
        return r.rank <= rank_ && ShopGrid::levelOffered(r.strategy_id, owned_) &&
               !bought_.count({0, r.item_id}) && !owns(r.strategy_id);
    }
    // The id is paired with its tab, so the same id on another tab is a different good.
    template <class Row> bool offeredGoods(int tab, const Row& r) const {
        return r.rank <= rank_ && !bought_.count({tab, r.item_id});
    }

    template <class Fn> void forEachOffer(Fn fn) const {
        for (const ShopStrategyMaster& r : ShopStock::forRank(t_.shopStrategy, rank_))
            if (offeredStrategy(r)) fn(0, r.item_id, r.cost, r.star);
        for (const ShopItemMaster& r : ShopStock::forRank(t_.shopItem, rank_))
            if (offeredGoods(1, r)) fn(1, r.item_id, r.cost, r.star);
        for (const ShopExtraMaster& r : ShopStock::forRank(t_.shopSpecial, rank_))
            if (offeredGoods(2, r)) fn(2, r.item_id, r.cost, r.star);
    }

    // The shop rows are the strategy, item and special tables in that order.
    bool payableNow(size_t i) const {
        // shopRows builds the report in the same order, and the index is split by table size. With
        // 10 strategies and 5 items, i = 12 is item 2 and i = 15 is special 0.
        size_t nS = t_.shopStrategy.size(), nI = t_.shopItem.size();
        auto payable = [&](int cost, int star) {
            return ShopDetailPanel::starsReached(star_, star) && ShopDetailPanel::canPay(coin_, cost);
        };
        if (i < nS) {
            const ShopStrategyMaster& r = t_.shopStrategy[i];
            return offeredStrategy(r) && payable(r.cost, r.star);
        }
        if (i < nS + nI) {
            const ShopItemMaster& r = t_.shopItem[i - nS];
            return offeredGoods(1, r) && payable(r.cost, r.star);
        }
        const ShopExtraMaster& r = t_.shopSpecial[i - nS - nI];
        return offeredGoods(2, r) && payable(r.cost, r.star);
    }

    void noteAffordable(int stageId) {
        for (size_t i = 0; i < out_.shop.size(); ++i) {
            // A good is noted once per player, at the first result after which it is payable, so
            // stageIds and hours stay parallel lists.
            if (affordableSeen_[i] || !payableNow(i)) continue;
            ShopRow& row = out_.shop[i];
            affordableSeen_[i] = true;
            row.stageIds.push_back(stageId);
            row.hours.push_back(now_ / 3600.0);
        }
    }

    void markBought(int tab, int itemId) {
        bought_.insert({tab, itemId});
        for (ShopRow& row : out_.shop)
            if (row.tab == tab && row.itemId == itemId) ++row.boughtBy;
    }

    void shop(const StageMaster& stage) {
        // Takes the dearest payable strategy and starts over after each purchase, because the
        // purse has shrunk and the new card may bring a further level on offer. Items come only
        // when no strategy can be paid for, cheapest first. The loop ends because whatever is
        // bought is no longer offered.
        while (true) {
            const ShopStrategyMaster* bestCard = nullptr;
            for (const ShopStrategyMaster& r : t_.shopStrategy)
                if (offeredStrategy(r) && ShopDetailPanel::starsReached(star_, r.star) &&
                    ShopDetailPanel::canPay(coin_, r.cost) && (!bestCard || r.cost > bestCard->cost))
                    bestCard = &r;
            if (bestCard) {
                buy(stage, bestCard->cost);
                owned_.push_back(UserStrategy{0, bestCard->strategy_id});
                int slot = PurchaseConfirm::upgradedSlot(deck_, bestCard->strategy_id);
                if (slot >= 0) deck_[slot].StrategyId = bestCard->strategy_id;
                markBought(0, bestCard->item_id);
                continue;
            }
            const ShopItemMaster* item = nullptr;
            for (const ShopItemMaster& r : t_.shopItem)
                if (offeredGoods(1, r) && ShopDetailPanel::starsReached(star_, r.star) &&
                    ShopDetailPanel::canPay(coin_, r.cost) && (!item || r.cost < item->cost))
                    item = &r;
            if (!item) return;
            buy(stage, item->cost);
            maxHp_ += PurchaseConfirm::kItemMaxHP;
            hp_ = maxHp_;
            markBought(1, item->item_id);
        }
    }

    void buy(const StageMaster& stage, int price) {
        coin_ -= price;
        count(stage, [&](RegionRow& r) {
            r.spent += price;
            ++r.bought;
        });
    }

    // ---- bookkeeping ----

    RegionRow* regionRow(int region) {
        // Null for a region outside the report. The index works because run adds one row per
        // region in rising order without gaps.
        if (region < o_.firstRegion || region > o_.lastRegion) return nullptr;
        return &out_.regions[region - o_.firstRegion];
    }
    template <class Fn> void count(const StageMaster& stage, Fn fn) {
        if (RegionRow* r = regionRow(stage.stage_id / 10000)) fn(*r);
    }
    StageRow& stageRow(int stageId) {
        // Positions are cached instead of pointers, which would break when the vector grows. The
        // returned reference is good only until another row is added, so callers use it at once.
        auto it = stageIndex_.find(stageId);
        if (it != stageIndex_.end()) return out_.stages[it->second];
        // Rows are shared by all players of the profile; the first player creates them in order.
        for (size_t i = 0; i < out_.stages.size(); ++i)
            if (out_.stages[i].stageId == stageId) return out_.stages[stageIndex_[stageId] = i];
        out_.stages.push_back(StageRow{});
        out_.stages.back().stageId = stageId;
        return out_.stages[stageIndex_[stageId] = out_.stages.size() - 1];
    }

    // Runs after the shopping of the last result, so held is what is left over. Offers count here
    // only if their stars are reached, which is narrower than forEachOffer.
    void finishRegion(RegionRow& r, double regionStart) {
        r.players += 1;
        r.seconds += now_ - regionStart;
        r.held += coin_;
        r.stars += star_;
        long offered = 0, affordable = 0;
        int lo = 0, hi = 0;
        forEachOffer([&](int, int, int cost, int star) {
            if (!ShopDetailPanel::starsReached(star_, star)) return;
            if (offered == 0 || cost < lo) lo = cost;
            if (offered == 0 || cost > hi) hi = cost;
            ++offered;
            affordable += ShopDetailPanel::canPay(coin_, cost);
        });
        r.offered += offered;
        r.affordable += affordable;
        if (offered) {
            ++r.playersWithOffers;
            r.offeredMinPrice += lo;
            r.offeredMaxPrice += hi;
        }
    }

    // The game ends without finishRegion, so this player is missing from the end-of-region
    // divisors, while its sorties and coins stay in the sums.
    void giveUp(int region, int stageId) {
        if (RegionRow* r = regionRow(region)) {
            ++r->stuck;
            r->stuckStage = stageId;
        }
    }

    const Tables& t_;
    const Habits& h_;
    BattleModel& battle_;
    ProfileReport& out_;
    const Options& o_;
    eng::Random rng_;

    int coin_ = 0, hp_ = kStartHP, maxHp_ = kStartHP, rank_ = kStartRank, tutorial_ = 1, star_ = 0;
    int milestone_ = 0;
    bool canRest_ = false, firstRest_ = false, stuck_ = false;
    double now_ = 0, visitEnd_ = 0, videoReady_ = 0;
    double earnedTotal_ = 0;
    long restsTotal_ = 0, sortiesPlayed_ = 0;
    std::map<int, int> armLevels_, stageRanks_;
    std::vector<UserDeck> deck_;
    std::vector<UserStrategy> owned_;
    std::set<std::pair<int, int>> bought_;
    std::vector<bool> affordableSeen_;
    std::map<int, size_t> stageIndex_;
};

// payableNow relies on this order of the tables, and bought_ and the printed report use the same
// tab numbers 0, 1 and 2.
std::vector<ShopRow> shopRows(const Tables& t) {
    std::vector<ShopRow> rows;
    for (const ShopStrategyMaster& r : t.shopStrategy) {
        const StrategyMaster* s = t.strategy(r.strategy_id);
        rows.push_back(
            {0, r.item_id, s ? s->title : std::to_string(r.strategy_id), r.cost, r.rank, r.star, {}, {}, 0});
    }
    for (const ShopItemMaster& r : t.shopItem)
        rows.push_back({1, r.item_id, r.name, r.cost, r.rank, r.star, {}, {}, 0});
    for (const ShopExtraMaster& r : t.shopSpecial)
        rows.push_back({2, r.item_id, r.name, r.cost, r.rank, r.star, {}, {}, 0});
    return rows;
}

} // namespace

const char* profileName(Profile p) {
    return p == Profile::Casual ? "casual" : "engaged";
}

Habits habitsOf(Profile p) {
    Habits h;
    if (p == Profile::Casual) {
        h.absenceSeconds = 4 * 3600;
        h.staySeconds = 60;
        h.summary = "opens the game every 4 h for a minute, takes the first card, rests when motivation "
                    "runs out, never shares, no videos, buys nothing";
    } else {
        h.absenceSeconds = 30 * 60;
        h.staySeconds = 20 * 60;
        h.bestCard = h.shares = h.watchesVideos = h.shops = true;
        h.summary = "opens the game every 30 min for 20 min and watches, takes the best owned card, shares "
                    "every bonus, watches the video, buys the dearest strategy it can pay for, then items";
    }
    return h;
}

Report run(const Tables& tables, const Options& options) {
    if (options.players < 1) throw std::invalid_argument("at least one player is needed");
    if (options.firstRegion < 1 || options.lastRegion < options.firstRegion)
        throw std::invalid_argument("the regions must be a range like 1-4");
    // All regions from 1 need a table even if the report starts later, because each game starts at
    // stage 10101.
    for (int region = 1; region <= options.lastRegion; ++region)
        if (!tables.regions.count(region))
            throw std::invalid_argument("region " + std::to_string(region) + " has no stage table");

    Report report;
    report.options = options;
    BattleModel battle(tables.battleLog);
    for (size_t pi = 0; pi < options.profiles.size(); ++pi) {
        Profile profile = options.profiles[pi];
        ProfileReport pr;
        pr.profile = profile;
        pr.habits = habitsOf(profile);
        for (int region = options.firstRegion; region <= options.lastRegion; ++region) {
            RegionRow r;
            r.region = region;
            r.stages = static_cast<int>(tables.regions.at(region).size());
            pr.regions.push_back(r);
        }
        pr.shop = shopRows(tables);
        for (int i = 0; i < options.players; ++i) {
            // Depends on the run's seed, the profile and the player's number, but not on how many
            // players there are, so going from 200 to 300 players leaves the first 200 games as
            // they were.
            std::uint64_t seed =
                mix(mix(options.seed) ^ (static_cast<std::uint64_t>(profile) + 1) * 0x1000003ull ^
                    static_cast<std::uint64_t>(i));
            Player p(tables, pr.habits, battle, pr, options, seed);
            p.play();
            report.sortiesPlayed += p.sorties();
        }
        // The stay caps the time watched: a casual player stays 60 s, so all five lengths ask for
        // the odds at 60 s.
        for (int seconds : {60, 120, 180, 360, 540})
            pr.bossOdds.emplace_back(
                seconds,
                battle.bossOdds(std::min<double>(seconds, pr.habits.staySeconds), BattleModel::kBossHP));
        report.profiles.push_back(std::move(pr));
    }
    return report;
}

} // namespace simulate
