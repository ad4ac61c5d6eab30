// The battle scene's busiest frame, set up the same way wherever it is timed: a running sortie on
// a stage whose coins count twice, a long battle log that keeps adding lines, an enemy beaten at
// once and its coin shower falling. The native benchmark (bench/battle_bench) and every build of
// the game (the script command `measure battle-frame`, which the browser build runs in the page)
// time frames of it, each updated and then drawn on the 1080 x 1920 software canvas.
#pragma once

#include "driver/Session.h"

class BattleScreen;

namespace render {
class OffscreenCanvas;
}

namespace zarvok {

// Launches the game in `session` (which must not be running yet) and plays it up to the coin
// shower of a beaten enemy, with `logLines` lines fed into the battle log. Throws
// driver::DriverError when the battle scene does not open or the shower does not come.
BattleScreen& stageCoinShower(driver::Session& session, int logLines);

struct FrameTimes {
    int frames = 0;
    // Medians over the frames, in milliseconds: the update, the draw, and the two together.
    double update = 0, draw = 0, frame = 0;
    double meanFrame = 0;
};

// Runs `frames` frames of the session, each updated (one 1/60 s step) and then drawn on `canvas`,
// timing each part of each frame.
FrameTimes timeFrames(driver::Session& session, render::OffscreenCanvas& canvas, int frames);

// `measure battle-frame [FRAMES] [LOG_LINES]`: stages the coin shower and prints the medians of
// FRAMES frames (default 300) with a log of LOG_LINES lines (default 200).
void registerMeasureCommands(driver::Options& options);

} // namespace zarvok
