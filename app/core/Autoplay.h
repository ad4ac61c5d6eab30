// A scripted player: plays the real game through a headless session the way a person would,
// screen by screen, by tapping what is on screen. It skips stories, picks the frontier stage on
// the world map, draws, shares the weapon, chooses the card with the best shown rate, jumps the
// clock past the end of each sortie or rest, rests or watches the rewarded video when motivation
// runs low, buys what it can use in the shop and looks through the collection.
#pragma once

#include "driver/Session.h"

#include <iosfwd>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zarvok {

class Autoplay {
  public:
    struct Stats {
        int sorties = 0; // results reached
        int wins = 0;
        int failures = 0;
        int rests = 0;
        int videos = 0;
        int shares = 0;
        int purchases = 0;
        int shopVisits = 0;
        int collectionVisits = 0;
        int stories = 0; // main stories skipped through
        int miniStories = 0;
        long frames = 0;     // frames run by the player
        int unreachable = 0; // buttons a person could not have tapped (each once)
    };

    // What a `play` run stops at, checked whenever the player stands on the world map.
    struct Goal {
        enum class Kind { Story, Stage, Sorties, Frames } kind = Kind::Sorties;
        int value = 0;
        // A run that needs more sorties than this is stuck (a balance or flow fault).
        int maxSorties = 1000;
        // Habits: watching the rewarded video when motivation is low, shopping, sharing.
        bool videos = true, shop = true, shares = true;
    };

    explicit Autoplay(driver::Session& session);

    // Plays until the goal holds; throws driver::DriverError naming the screen when the game
    // offers no way forward, or when the goal is not reached within its sorties.
    void play(const Goal& goal);
    const Stats& stats() const { return stats_; }
    // What the player noticed since the last call (each finding once per session).
    std::vector<std::string> takeFindings() { return std::exchange(newFindings_, {}); }
    std::string summary() const;
    // Called after every step of frames the player runs (the screen inspector looks then).
    std::function<void()> afterFrames;

    // Parses "play until story ID [MAX]", "play until stage ID [MAX]", "play sorties N" and
    // "play frames N" (stops wherever the game stands, e.g. to kill it there), each
    // optionally followed by no-videos, no-shop, no-shares; throws DriverError with the usage.
    static Goal parseGoal(const std::vector<std::string>& words);

  private:
    bool goalReached(const Goal& goal, int sortiesAtStart);
    void act();
    void onStory(const std::string& scene);
    void onOpening();
    void onTitle();
    void onWorld();
    void onStandby();
    void onBattle();
    void onResult();
    void onRest();
    void onShop();
    void onCollection();

    // Frames until cond holds; throws "stuck" naming what it waited for.
    void waitUntil(const std::function<bool()>& cond, double maxSeconds, const std::string& what);
    void frames(int n);
    bool loaded(const std::string& scene);
    bool shown(const std::string& path);
    bool usable(const std::string& path);
    void tap(const std::string& path);
    // Scrolls the list holding the node until the node stands in its view, as a person swipes.
    void scrollTo(const std::string& path);
    void click(eng::Node& button);
    // Notes a button that a person could not tap where it is shown (something else on top).
    void checkReachable(eng::Node& button);
    bool reachable(eng::Node& button);
    int prefInt(const std::string& key, int def);
    long long prefLong(const std::string& key, long long def);
    std::string topScene();
    [[noreturn]] void stuck(const std::string& why);

    // World-map steps.
    bool wantVideo();
    bool wantShop();
    bool wantCollection();
    void goToStage(int stageId);
    void leaveByHome();
    // Shop steps: buys what the player can use on the current tab; true when something was bought.
    bool buyOnTab(const std::string& tab);

    driver::Session& s_;
    Stats stats_;
    Goal habits_;
    long framesAtStart_ = 0;
    const eng::Game* game_ = nullptr; // the game of the last `play` (a launch makes a new one)
    long long gameFrames_ = 0;        // and its frame count when that `play` ended
    long long shopAtCoins_ = 0;       // next shop visit once coins exceed this
    int shopAtStars_ = 0;             // ... or the stars reach this
    int collectionRegion_ = 0;        // region of the last collection visit
    int sortiesSinceShop_ = 0;
    bool deckVisited_ = false;
    std::string lastScene_;
    std::set<int> seenStories_;
    std::set<std::string> findings_;
    std::vector<std::string> newFindings_;
};

// Registers `play ...`, `expect db ...` and `expect played ...` with the scenario driver.
void registerAutoplayCommands(driver::Options& options);

} // namespace zarvok
