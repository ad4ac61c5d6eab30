/*
 * Drives a game without a window: it builds the game on recording services and a fake clock, then
 * steps, taps and inspects it on request. Game time and game frames move together in one place,
 * which waiting, conditional waiting and the back key all go through, so runs do not depend on
 * real time. The recorders and the clock belong to the session and are shared with each game
 * built, so they outlast a kill and a relaunch. A launch must come before most requests; stored
 * values can also be reached between runs, through a short-lived game that is never started.
 */
#include "driver/Session.h"

#include "engine/Files.h"
#include "engine/Widgets.h"
#include "platform/desktop/PlaceholderBanner.h"
#include "platform/desktop/SaveLock.h"

#include <cmath>
#include <filesystem>
#include <sstream>

namespace driver {

namespace {

// The desktop's placeholder strip, so that headless screenshots show the banner as the window
// does; every call is recorded as well, and the recorder answers whether it is shown.
class StripBanner : public desktop::PlaceholderBanner {
  public:
    explicit StripBanner(std::shared_ptr<headless::RecordingBanner> rec)
        : desktop::PlaceholderBanner(nullptr), rec_(std::move(rec)) {}
    void request(const std::string& id) override {
        rec_->request(id);
        desktop::PlaceholderBanner::request(id);
    }
    void show() override {
        rec_->show();
        desktop::PlaceholderBanner::show();
    }
    void hide() override {
        rec_->hide();
        desktop::PlaceholderBanner::hide();
    }
    bool visible() const override { return rec_->visible(); }

  private:
    std::shared_ptr<headless::RecordingBanner> rec_;
};

} // namespace

// An empty save folder means no lock and no folder. The lock reads the parameter before the move
// takes its contents, which holds only while lock_ is declared before options_ in the class; the
// body must use options_.
Session::Session(Options options)
    : lock_(options.saveDir.empty() ? nullptr : std::make_unique<SaveLock>(options.saveDir)),
      options_(std::move(options)) {
    clock_ = std::make_shared<eng::FakeClock>(options_.startUnixMillis, options_.utcOffsetSeconds);
    rec_.app = std::make_shared<headless::RecordingApp>(options_.saveDir);
    rec_.log->verbose = options_.verboseLog;
    rec_.log->forward = options_.logSink;
    // Without settings, video counts as ready.
    rec_.video->ready = !options_.settings || options_.settings->video_ready;
    if (!options_.saveDir.empty()) eng::makePrivateFolder(options_.saveDir);
}

Session::~Session() {
    // kill() throws when no game is running, and an exception leaving a destructor would end the
    // process.
    if (game_) kill();
}

eng::Platform headlessPlatform(headless::Recorders& rec, std::shared_ptr<eng::FakeClock> clock,
                               const Options& options) {
    eng::Platform p;
    p.log = rec.log;
    p.clock = std::move(clock);
    p.app = rec.app;
    p.audio = rec.audio;
    p.share = rec.share;
    p.video = rec.video;
    p.banner = std::make_shared<StripBanner>(rec.banner);
    p.analytics = rec.analytics;
    p.notifications = rec.notifications;
    p.settings = options.settings;
    p.dataDirs = options.dataDirs;
    p.archiveFolder = options.archiveFolder;
    // Hooks left unset keep the platform's own defaults. Preferences are opened anew for each game
    // built, whereas the recorders are shared.
    if (options.openPrefs) p.prefs = options.openPrefs(options.saveDir, *rec.log);
    if (options.textMeasurer) p.textMeasurer = options.textMeasurer();
    return p;
}

std::unique_ptr<eng::Game> Session::makeGame() {
    auto game = std::make_unique<eng::Game>(headlessPlatform(rec_, clock_, options_));
    eng::Game* raw = game.get();
    // The hook keeps a plain pointer, valid only as long as this game lives. Callers build a game
    // only while none is running, so a running game's hook is never replaced.
    rec_.app->capture = [this, raw](const std::string& png) {
        return options_.render ? options_.render(*raw, png) : false;
    };
    return game;
}

void Session::launch() {
    if (game_) throw DriverError("the game is already running (kill it first)");
    game_ = makeGame();
    // The recorders still hold the previous run's state, so its music and quit request are cleared
    // before the new game's first frame.
    rec_.audio->stopMusic();
    rec_.app->clearQuit();
    if (options_.launch) options_.launch(*game_);
    // The app's first frame: the first scene starts before anything can be tapped.
    frame();
}

void Session::kill() {
    if (!game_) throw DriverError("the game is not running");
    game_->abandon();
    // Destroying an abandoned game runs none of its code; the storage objects it held are closed
    // without a final save, as the operating system would leave them.
    game_.reset();
}

eng::Game& Session::game() {
    if (!game_) throw DriverError("the game is not running (use launch)");
    return *game_;
}

void Session::frame() {
    eng::Game& g = game();
    // Whole milliseconds per frame, carrying the remainder so 60 frames are exactly one second.
    frameRemainder_ += kFrameTime * 1000.0;
    // At 60 frames a second the steps are 16, 17 and 17 ms: 16.67 leaves 0.67, then 17.33 leaves
    // 0.33, then 17.00 leaves nothing. The small addition stops a sum such as 16.9999999999 from
    // being floored to 16. The clock advances before the game's frame, so the game sees the new
    // time.
    auto ms = static_cast<std::int64_t>(std::floor(frameRemainder_ + 1e-9));
    frameRemainder_ -= static_cast<double>(ms);
    clock_->advanceMillis(ms);
    g.frame(kFrameTime);
    if (options_.afterFrame) options_.afterFrame(g);
}

void Session::frames(int n) {
    for (int i = 0; i < n; ++i)
        frame();
}

void Session::wait(double seconds) {
    // Rounds to the nearest frame: 0.01 s is 0.6 and runs one, 0.005 s is 0.3 and runs none.
    frames(static_cast<int>(std::lround(seconds * 60.0)));
}

// Moves the clock without running a frame, so the game can react only from its next frame on.
void Session::clockJump(double seconds) {
    clock_->advanceMillis(static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
}

// The condition is tested before each frame, so one that already holds costs no time, and once
// more after the last. The limit rounds up: 0.01 s still allows one frame, while zero allows just
// the single test.
bool Session::advanceUntil(const std::function<bool()>& cond, double maxSeconds) {
    int limit = static_cast<int>(std::ceil(maxSeconds * 60.0));
    for (int i = 0; i < limit; ++i) {
        if (cond()) return true;
        frame();
    }
    return cond();
}

eng::Node* Session::find(const std::string& path) {
    return game().scenes().findPath(path);
}

bool Session::sceneLoaded(const std::string& name) {
    auto* s = game().scenes().get(name);
    // A scene on its way out can still be found by name, but counts as not loaded.
    return s && !s->unloading;
}

std::string Session::fullPath(const eng::Node& n) {
    return (n.scene() ? n.scene()->name() + ":" : "") + n.path();
}

// Returns an empty string when a tap can reach the node, otherwise a description of what is in the
// way.
std::string Session::coverOf(eng::Node& n) {
    // A person taps what they can see of a button: its middle first, then the rest of it.
    eng::Rect r = n.worldRect();
    // The centres of three equal columns and rows, nine points in all. For a button 60 wide at x =
    // 0 they are 30, 10 and 50. One point that reaches the node is enough.
    const float at[] = {0.5f, 1.0f / 6, 5.0f / 6};
    for (float fy : at)
        for (float fx : at)
            if (game().tapTarget({r.x + r.w * fx, r.y + r.h * fy}) == &n) return "";
    // No point reached the node, so the message names whatever lies over its middle.
    eng::Node* top = game().tapTarget({r.x + r.w / 2, r.y + r.h / 2});
    if (!top) return "nothing (it is outside the screen or clipped away)";
    return (top->get<eng::Button>() ? "the button " : "the picture ") + fullPath(*top);
}

// Force skips only the cover test; a missing, hidden or disabled button still throws. The click is
// made directly on the button and no frame runs, so work the game leaves for a later frame has not
// happened on return.
void Session::tap(const std::string& path, bool force) {
    eng::Node* n = find(path);
    if (!n) throw DriverError("no node " + path);
    if (!n->activeInHierarchy()) throw DriverError("node " + path + " is hidden");
    auto* b = n->get<eng::Button>();
    if (!b) throw DriverError("node " + path + " is not a button");
    if (!b->interactable) throw DriverError("button " + path + " is not interactable");
    if (!force)
        if (std::string cover = coverOf(*n); !cover.empty())
            throw DriverError("button " + path + " is covered: a tap on it reaches " + cover);
    eng::Game::Activation a(game());
    b->click();
}

std::vector<eng::Button*> Session::buttonsWithLabel(const std::string& label) {
    std::vector<eng::Button*> found;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        // Stopping here skips the whole subtree, so buttons under a hidden parent are not found.
        if (!n.activeSelf() || n.destroyed()) return;
        if (auto* b = n.get<eng::Button>(); b && b->interactable && b->label() == label) found.push_back(b);
        for (auto& c : n.children())
            walk(*c);
    };
    auto scenes = game().scenes().scenes();
    // Counts down from the last scene; testing before the decrement keeps the unsigned index from
    // wrapping, also when there are no scenes.
    for (size_t i = scenes.size(); i-- > 0;) {
        walk(scenes[i]->root());
        if (!found.empty()) break; // the topmost scene that has one
    }
    if (found.empty()) walk(game().persistentRoot());
    return found;
}

void Session::tapLabel(const std::string& label, bool force) {
    auto found = buttonsWithLabel(label);
    if (found.empty()) throw DriverError("no visible, interactable button labelled \"" + label + "\"");
    // Two matches in the same scene are refused rather than guessed at, and the message lists
    // their paths so the script can tap by path.
    if (found.size() > 1) {
        std::string where;
        for (auto* b : found)
            where += " " + fullPath(b->node());
        throw DriverError("more than one button labelled \"" + label + "\":" + where);
    }
    if (!force)
        if (std::string cover = coverOf(found[0]->node()); !cover.empty())
            throw DriverError("the button labelled \"" + label + "\" (" + fullPath(found[0]->node()) +
                              ") is covered: a tap on it reaches " + cover);
    eng::Game::Activation a(game());
    found[0]->click();
}

void Session::back() {
    game().input().queueBack();
    // The queued key is handled by a frame, so unlike a tap this moves time on by one.
    frame();
}

std::string Session::text(const std::string& path) {
    eng::Node* n = find(path);
    if (!n) throw DriverError("no node " + path);
    auto* t = n->get<eng::Text>();
    if (!t) throw DriverError("node " + path + " has no text");
    return t->plainText();
}

bool Session::visibleText(const std::string& text) {
    bool found = false;
    game().forEachNode([&](eng::Node& n) {
        // The walk cannot be stopped early, so the remaining nodes are skipped once a match is
        // found. The match is on part of the text, and being covered or off screen is not
        // considered.
        if (found || !n.activeInHierarchy()) return;
        if (auto* t = n.get<eng::Text>(); t && t->enabled() && t->plainText().find(text) != std::string::npos)
            found = true;
    });
    return found;
}

std::string Session::dumpTree(const std::string& path) {
    std::ostringstream out;
    auto line = [&](eng::Node& n) {
        std::string scene = n.scene() ? n.scene()->name() : "?";
        out << scene << ":" << n.path() << "  " << (n.activeInHierarchy() ? "active" : "inactive");
        if (auto* b = n.get<eng::Button>()) out << (b->interactable ? "  button" : "  button(disabled)");
        if (auto* t = n.get<eng::Text>()) out << "  \"" << t->plainText() << "\"";
        out << "\n";
    };
    if (!path.empty()) {
        eng::Node* start = find(path);
        if (!start) throw DriverError("no node " + path);
        // Hidden nodes are walked too and marked inactive, so a dump can show why a tap failed.
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            line(n);
            for (auto& c : n.children())
                walk(*c);
        };
        walk(*start);
    } else {
        game().forEachNode(line);
    }
    return out.str();
}

// Failure is reported by throwing, so a return is always true. Missing parent folders are created
// first.
bool Session::screenshot(const std::string& png) {
    if (!options_.render) throw DriverError("screenshots are not available in this build");
    std::filesystem::path p(png);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    eng::Game::Activation a(game());
    if (!options_.render(game(), png)) throw DriverError("could not write screenshot " + png);
    return true;
}

std::optional<std::string> Session::readPref(const std::string& key) {
    if (!options_.readPref) throw DriverError("stored values are not available in this build");
    if (game_) {
        eng::Game::Activation a(*game_);
        return options_.readPref(*game_, key);
    }
    // Not running: open the save as the game would, without starting it.
    auto g = makeGame();
    eng::Game::Activation a(*g);
    auto v = options_.readPref(*g, key);
    // Abandoned so that looking up a value leaves no final save behind. The activation is declared
    // after the game and therefore ends before the game is destroyed.
    g->abandon();
    return v;
}

void Session::writePref(const std::string& key, const std::string& value) {
    if (!options_.writePref) throw DriverError("stored values are not available in this build");
    if (game_) {
        eng::Game::Activation a(*game_);
        options_.writePref(*game_, key, value);
        return;
    }
    auto g = makeGame();
    eng::Game::Activation a(*g);
    options_.writePref(*g, key, value);
    // An abandoned game closes without a final save, so the new value has to be saved here first.
    g->prefs().save();
    g->abandon();
}

// Unlike reading a single value, this needs a running game and throws without one.
std::string Session::dumpPrefs() {
    if (!options_.dumpPrefs) throw DriverError("stored values are not available in this build");
    eng::Game::Activation a(game());
    return options_.dumpPrefs(game());
}

std::string Session::dumpDb(const std::string& table) {
    if (!options_.dumpDb) throw DriverError("the record database is not available in this build");
    eng::Game::Activation a(game());
    return options_.dumpDb(game(), table);
}

} // namespace driver
