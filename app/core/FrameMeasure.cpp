/*
 * Brings a headless session to a battle's coin shower and times the frames that follow.
 * stageCoinShower() stores the player values the game is to start from, launches it, then forces
 * an encounter and a victory by setting fields of the battle screen, which it returns.
 * timeFrames() carries on from that moment, one update and one draw at a time, and the registered
 * command joins the two and prints the result. Frames run between staging and timing would use up
 * part of the shower.
 */
#include "app/core/FrameMeasure.h"

#include "battle/BattleEnemy.h"
#include "battle/BattleLog.h"
#include "battle/BattleScreen.h"
#include "battle/CoinField.h"
#include "engine/Game.h"
#include "platform/render/OffscreenCanvas.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zarvok {

using driver::DriverError;

// The returned screen belongs to the loaded battle scene, so the reference must not be used once
// that scene or its game is gone.
BattleScreen& stageCoinShower(driver::Session& s, int logLines) {
    if (s.running()) throw DriverError("the coin shower starts the game itself: put it before any launch");
    // A running sortie on a stage whose coins count twice, an hour from its end.
    for (auto [k, v] : std::vector<std::pair<const char*, std::string>>{{"Status_isOpening", "false"},
                                                                        {"Status_isFirstLogin", "false"},
                                                                        {"User_Tutorial", "4"},
                                                                        {"User_ActiveStage", "20101"},
                                                                        {"SceneState", "4"}})
        s.writePref(k, v);
    // An absolute time, counted from the session's own clock rather than the machine's, because
    // the game runs under the former.
    s.writePref("Battle_FinishTime", std::to_string(s.clock().localTicks() + 3600 * eng::kTicksPerSecond));
    s.launch();
    if (!s.advanceUntil([&] { return s.sceneLoaded("BattleScene"); }, 5))
        throw DriverError("the battle scene did not open");
    s.frames(2);
    eng::Game& g = s.game();
    auto* m = g.scenes().get("BattleScene")->root().getInChildren<BattleScreen>();
    if (!m) throw DriverError("the battle scene has no battle screen");
    {
        // A long sortie's log, an enemy met and beaten at once.
        eng::Game::Activation a(g);
        for (int i = 0; i < logLines; ++i)
            m->logMaster->addText("♦ながい侵略のきろく " + std::to_string(i) + " 行目：てきはあくびをした。");
        m->encounterRoll = 0;
        m->setEncounter(1);
    }
    if (!s.advanceUntil([&] { return m->state == BattleScreen::Battle; }, 5))
        throw DriverError("the enemy did not come");
    // Set only after the wait above has seen the Battle state. The victory and its coins then come
    // from the frames run next, not from this line.
    m->enemy->hp = 0;
    // The shower: 20 to 29 coins over a second, a second after the victory.
    if (!s.advanceUntil([&] { return m->coinManager->node().childCount() >= 20; }, 4))
        throw DriverError("the coin shower did not come");
    // The wait above asks for 20 coins, the smallest shower, so it can succeed whatever the number
    // drawn. These frames add a third of a second (20 steps of 1/60 s) of falling before the
    // timing.
    s.frames(20);
    // The log keeps going through the measurement (a walking line every 10 s, here sooner).
    m->logMaster->state = BattleLog::Default;
    m->logMaster->timeleft = -9.5f;
    return *m;
}

FrameTimes timeFrames(driver::Session& s, render::OffscreenCanvas& canvas, int frames) {
    using Clock = std::chrono::steady_clock;
    // Converts to fractional milliseconds; a whole-number count would lose most of a short update.
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::vector<double> update, draw, frame;
    for (int f = 0; f < frames; ++f) {
        auto t0 = Clock::now();
        s.frames(1);
        // Ends the update and starts the draw with one reading, so the two parts of a frame add up
        // exactly to its total.
        auto t1 = Clock::now();
        canvas.draw(s.game());
        auto t2 = Clock::now();
        update.push_back(ms(t1 - t0));
        draw.push_back(ms(t2 - t1));
        frame.push_back(ms(t2 - t0));
    }
    FrameTimes t;
    t.frames = frames;
    // With no frames the mean would divide by zero and the median would index an empty vector; the
    // times stay 0.
    if (frames == 0) return t;
    // The 0.0 makes the sum a double; an integer 0 would cut off the fraction at each addition.
    t.meanFrame = std::accumulate(frame.begin(), frame.end(), 0.0) / frames;
    // Sorts the vector in place, so the order of the frames is lost afterwards. An even count
    // averages the middle two: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    t.update = median(update);
    t.draw = median(draw);
    // Taken from the frame totals, not by adding the other two medians, which can differ: updates
    // 1, 2, 9 with draws 9, 1, 2 have medians of 2 and 2, but the totals 10, 3, 11 have a median
    // of 10.
    t.frame = median(frame);
    return t;
}

void registerMeasureCommands(driver::Options& options) {
    auto& c = options.commands["measure"];
    c.usage = "measure battle-frame [FRAMES] [LOG_LINES]";
    c.help = "launch into a won battle's coin shower over a log of LOG_LINES lines "
             "(200) and time FRAMES frames (300), each updated and drawn on the software canvas";
    c.run = [](driver::Session& s, const std::vector<std::string>& w, std::ostream& out) {
        // w[0] is the command word itself, so two to four words mean up to two optional numbers.
        if (w.size() < 2 || w.size() > 4 || w[1] != "battle-frame")
            throw DriverError("usage: measure battle-frame [FRAMES] [LOG_LINES]");
        // A failed conversion leaves n at -1 and used at 0, so the one test below covers it. Empty
        // text passes the length comparison (0 of 0) and is caught by n < 1; "30x" is caught by
        // the length, 2 of 3.
        auto count = [](const std::string& text, const char* what, int max) {
            size_t used = 0;
            int n = -1;
            try {
                n = std::stoi(text, &used);
            } catch (const std::exception&) {
            }
            if (used != text.size() || n < 1 || n > max)
                throw DriverError(std::string("expected ") + what + " from 1 to " + std::to_string(max) +
                                  ", got \"" + text + "\"");
            return n;
        };
        int frames = w.size() >= 3 ? count(w[2], "a number of frames", 100000) : 300;
        int logLines = w.size() >= 4 ? count(w[3], "a number of log lines", 100000) : 200;
        // Both numbers are checked by now, so a mistyped one is reported without launching the
        // game.
        BattleScreen& m = stageCoinShower(s, logLines);
        render::OffscreenCanvas canvas;
        canvas.draw(s.game()); // the pictures decoded and the textures made before the timing
        // Counted before the timing, since the shower changes while the frames run; the log's line
        // count in the report is read afterwards.
        size_t coins = m.coinManager->node().childCount();
        FrameTimes t = timeFrames(s, canvas, frames);
        char line[400];
        std::snprintf(
            line, sizeof line,
            "measure battle-frame: %d frames of a shower of %zu coins with a log of %d lines on the "
            "1080x1920 software canvas: update %.3f ms, draw %.3f ms, frame %.3f ms (medians; mean "
            "frame %.3f ms)\n",
            t.frames, coins, m.logMaster->textCount, t.update, t.draw, t.frame, t.meanFrame);
        out << line;
    };
}

} // namespace zarvok
