// The screen inspector behind `zarvok check-screens`: drives the real game headless through the
// screens a player reaches, saves a screenshot of each and reports what a player would see as
// unfinished, each finding with its screen, node path and measured figure:
//   - text clipped by its box, or running outside the panel it sits on;
//   - text smaller on the screen (default window) than its role's minimum;
//   - text-to-background contrast under 4.5:1 (3:1 from 24 screen px on), on the drawn pixels;
//   - a button a tap cannot reach because another node lies over part of it;
//   - a node partly off the canvas that its layout does not mark as meant to bleed;
//   - a full-screen panel through which what lies below it shows.
#pragma once

#include "app/core/CommandLine.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {
class Game;
class Node;
} // namespace eng
namespace render {
class OffscreenCanvas;
}
namespace driver {
class Session;
}

namespace zarvok {

struct ScreenFinding {
    std::string screen; // the screen state's name (scenes and open panels)
    std::string path;   // Scene:node/path
    std::string what;   // the fault and its measured figure
    std::string line() const { return screen + ": " + path + ": " + what; }
};

// Checks what the game shows right now. The canvas is the one the game's screenshots use.
std::vector<ScreenFinding> inspectScreen(eng::Game& game, const std::string& screen,
                                         render::OffscreenCanvas& canvas);

// Names the screen state: the loaded scenes, the large panels open on them and the pictures that
// tell one kind of a screen from another (a won or lost result, the region a map shows).
std::string screenState(eng::Game& game);

// Looks at every new screen state of a session once it has stood still for a moment.
class ScreenTour {
  public:
    // Screenshots go to outDir (none when empty).
    ScreenTour(driver::Session& session, std::string outDir);
    // Called between frames: a new screen state is given a moment to settle, then inspected.
    void observe();
    // Inspects the screen now, settled or not (states already inspected are skipped).
    void look();
    // Inspects the screen now under a name of its own (`what` is added to the state's name), for
    // screens that differ only in what they hold: a shop tab, a profile, a region's map.
    void lookAs(const std::string& what);
    // Watches the next `count` sorties frame by frame (see watchFight); 0 stops watching.
    void watchFights(int count) { fightsToWatch_ = count; }
    const std::vector<ScreenFinding>& findings() const { return findings_; }
    int screens() const { return static_cast<int>(seen_.size()); }

  private:
    void inspect(const std::string& state);
    // Sorties are mostly waited out by moving the clock: a few are watched frame by frame
    // instead, until a beaten enemy's coins lie on the field (or the sortie ends).
    void watchFight();
    driver::Session& s_;
    std::string outDir_;
    std::set<std::string> seen_;
    std::set<std::string> reported_; // path + kind, each once
    std::vector<ScreenFinding> findings_;
    static constexpr int kSettleFrames = 40;
    static constexpr double kWatchSeconds = 90;
    bool inside_ = false;
    bool watching_ = false;
    int fightsToWatch_ = 0;
};

// `zarvok check-screens [--out DIR]`: prints one line per finding; 1 when anything is found.
int checkScreens(const CommandLine& cl, std::ostream& out);

} // namespace zarvok
