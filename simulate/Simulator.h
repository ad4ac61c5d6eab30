// The balance simulator: plays whole games from the first stage by the game's own rules (the
// weapon draw, the success rate, the outcome roll and the boss judgment, stars, coins, motivation,
// rests, the rewarded video, shares, the shop's offers and purchases, the story milestones that
// raise the rank) for many players of a few simple kinds, and sums up what they went through per
// stage and per region, on a modelled wall clock.
//
//   simulate::Tables t = simulate::loadTables(dirs, 4);
//   simulate::Options o;  o.players = 200;  o.seed = 7;
//   simulate::Report r = simulate::run(t, o);
//
// The same tables, options and seed give the same report.
#pragma once

#include "simulate/SimTables.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace simulate {

enum class Profile { Casual, Engaged };
const char* profileName(Profile p);

// How a kind of player uses the game.
struct Habits {
    double absenceSeconds = 0; // between leaving the game and opening it again
    double staySeconds = 0;    // how long one visit lasts (a sortie that ends meanwhile is watched)
    bool bestCard = false;     // picks the strategy with the best chance (else the first deck slot)
    bool shares = false;       // shares for the rate, coin and rest bonuses
    bool watchesVideos = false;
    bool shops = false;  // buys the best strategy it can pay for, then motivation items
    std::string summary; // one line for the report
};
Habits habitsOf(Profile p);

struct Options {
    int players = 200;
    std::uint64_t seed = 1;
    std::vector<Profile> profiles{Profile::Casual, Profile::Engaged};
    int firstRegion = 1; // regions reported; play always starts at the first stage of region 1
    int lastRegion = 4;
    // A player who needs more sorties than this for one stage gives up there (counted as stuck).
    int maxSortiesPerStage = 300;
};

// Sums over players (divide by `players` for a mean, except where said).
struct StageRow {
    int stageId = 0;
    bool boss = false;
    int players = 0; // players who cleared it
    long sorties = 0, failures = 0, firstTry = 0;
    double rateSum = 0;      // Battle_Power of every sortie
    double hoursAtClear = 0; // wall clock since the start, at the clear
    double coinsEarned = 0;  // cumulative karma earned, at the clear
    long rests = 0;          // cumulative rests, at the clear
};

struct RegionRow {
    int region = 0;
    int stages = 0;
    int players = 0; // players who finished the region
    int stuck = 0;   // players who gave up in it
    int stuckStage = 0;
    long sorties = 0, failures = 0, bossSorties = 0, bossWins = 0;
    long cleared = 0, firstTry = 0; // stage clears, and those at the first sortie
    double rateSum = 0;
    double seconds = 0;
    double earned = 0, spent = 0, held = 0; // held: purse at the region's end
    double stars = 0;                       // star total at the region's end
    long rests = 0, videos = 0, bought = 0;
    // The shop at the region's end (goods offered for the rank, the stars and the owned levels,
    // not bought yet): their count and price range, and how many the purse could pay for.
    long offered = 0, affordable = 0;
    double offeredMinPrice = 0, offeredMaxPrice = 0; // sums over players with offers
    int playersWithOffers = 0;
};

// When a shop entry first became affordable: offered at the rank, its stars reached, and the purse
// strictly above its price, seen after a result.
struct ShopRow {
    int tab = 0; // 0 strategy, 1 item, 2 special
    int itemId = 0;
    std::string name;
    int price = 0, rank = 0, star = 0;
    std::vector<int> stageIds; // the stage just played, one per player that got there
    std::vector<double> hours; // wall clock since the start, same players
    int boughtBy = 0;
};

struct ProfileReport {
    Profile profile = Profile::Casual;
    Habits habits;
    std::vector<RegionRow> regions; // firstRegion .. lastRegion
    std::vector<StageRow> stages;   // every stage played, in play order
    std::vector<ShopRow> shop;
    std::vector<std::pair<int, double>> bossOdds; // seconds watched → chance the log alone wins
    std::map<int, long> cardsPlayed;              // strategy id → sorties played with it
};

struct Report {
    Options options;
    std::vector<ProfileReport> profiles;
    long sortiesPlayed = 0;
};

Report run(const Tables& tables, const Options& options);

} // namespace simulate
