// A headless game session under the fake clock: what `zarvok run` scripts and in-process scene
// tests drive. It launches the game from its first scene, kills it abruptly, moves the clock,
// taps by node path or label and answers questions about the screen.
#pragma once

#include "engine/Game.h"
#include "platform/headless/Recorders.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class SaveLock;

namespace driver {

// A command that could not be carried out (missing node, hidden button, failed expectation).
class DriverError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Session;

struct Options {
    std::string saveDir;
    std::vector<std::string> dataDirs;
    std::string archiveFolder; // eng::Platform::archiveFolder
    // The build's settings (the game's own type); none: all empty.
    std::shared_ptr<const eng::Settings> settings;
    // Starts the game inside a new eng::Game (registers components, loads the first scene).
    std::function<void(eng::Game&)> launch;
    // Opens the save folder's preference storage; called at every launch.
    std::function<std::shared_ptr<eng::IPrefStorage>(const std::string& saveDir, eng::ILog&)> openPrefs;
    // Game-level access to stored values (decrypted), used by `expect pref`, `set pref`, dumps.
    std::function<std::optional<std::string>(eng::Game&, const std::string& key)> readPref;
    std::function<void(eng::Game&, const std::string& key, const std::string& value)> writePref;
    std::function<std::string(eng::Game&)> dumpPrefs;
    std::function<std::string(eng::Game&, const std::string& table)> dumpDb;
    // Called after every frame the session runs (a window that shows the session draws then).
    std::function<void(eng::Game&)> afterFrame;
    // Offscreen rendering for screenshots, and real text metrics (both optional).
    std::function<bool(eng::Game&, const std::string& png)> render;
    std::function<std::shared_ptr<eng::ITextMeasurer>()> textMeasurer;
    // Start of the fake clock (Unix ms) and its UTC offset.
    std::int64_t startUnixMillis = 1'798'761'600'000; // 2027-01-01 00:00 UTC
    std::int64_t utcOffsetSeconds = 9 * 3600;
    bool verboseLog = false;
    // Also write log lines to this (e.g. zarvok.log in the save folder).
    std::shared_ptr<eng::ILog> logSink;
    // Script commands the app adds (`play ...`), by their first word, and expectations
    // (`expect db ...`), by the word after "expect". Each gets the whole line's words and the
    // script's output stream, and throws DriverError when it cannot be carried out or fails.
    using ScriptCommand =
        std::function<void(Session&, const std::vector<std::string>& words, std::ostream& out)>;
    struct ScriptExtension {
        std::string usage; // the grammar, as `zarvok run --help` lists it
        std::string help;  // one line on what it does
        ScriptCommand run;
    };
    std::map<std::string, ScriptExtension> commands;
    std::map<std::string, ScriptExtension> expectations;
};

// The platform of a headless game, the one place that builds it: the recorders' services (the
// banner is the desktop's placeholder strip, so that screenshots show it, recording its calls),
// the fake clock, and the options' settings, data and archive folders, preference storage (opened
// in options.saveDir) and text metrics.
eng::Platform headlessPlatform(headless::Recorders& rec, std::shared_ptr<eng::FakeClock> clock,
                               const Options& options);

class Session {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // Takes the save folder for this session's whole life (every launch and kill inside it):
    // throws SaveFolderInUse (platform/desktop/SaveLock.h) before anything in the folder is
    // touched when another game or session holds it.
    explicit Session(Options options);
    ~Session();

    void launch();
    // Ends the game as a killed process would: nothing runs, nothing more is written.
    void kill();
    bool running() const { return game_ != nullptr; }
    eng::Game& game();
    headless::Recorders& recorders() { return rec_; }
    eng::FakeClock& clock() { return *clock_; }
    const Options& options() const { return options_; }

    // ---- time ----
    void frames(int n);
    void wait(double seconds);
    // Moves the device clock without running frames (may go back).
    void clockJump(double seconds);
    // Runs frames until `cond` holds; false when maxSeconds of frame time pass first.
    bool advanceUntil(const std::function<bool()>& cond, double maxSeconds);

    // ---- input ----
    // Presses a button as a person would: it must be shown, interactable and not covered by
    // anything that takes the tap first (a loading cover, a lock, a dialog's shade). `force`
    // presses it whatever covers it.
    void tap(const std::string& path, bool force = false);
    void tapLabel(const std::string& text, bool force = false);
    void back();
    // What takes a tap aimed at this node instead of it, described for a message ("the picture
    // RootScene:Canvas/Loading"); empty when a tap somewhere on it reaches it.
    std::string coverOf(eng::Node& n);
    // Scene-qualified path of a node ("RootScene:Canvas/Loading").
    static std::string fullPath(const eng::Node& n);

    // ---- questions ----
    eng::Node* find(const std::string& path);
    bool sceneLoaded(const std::string& name);
    std::string text(const std::string& path);
    bool visibleText(const std::string& text);
    std::vector<eng::Button*> buttonsWithLabel(const std::string& label);
    std::string dumpTree(const std::string& path = "");
    bool screenshot(const std::string& png);

    // ---- stored values ----
    std::optional<std::string> readPref(const std::string& key);
    void writePref(const std::string& key, const std::string& value);
    std::string dumpPrefs();
    std::string dumpDb(const std::string& table);

  private:
    void frame();
    std::unique_ptr<eng::Game> makeGame();
    // First, so it is released last, after everything that writes into the folder.
    std::unique_ptr<SaveLock> lock_;
    Options options_;
    headless::Recorders rec_;
    std::shared_ptr<eng::FakeClock> clock_;
    std::unique_ptr<eng::Game> game_;
    double frameRemainder_ = 0;
};

} // namespace driver
