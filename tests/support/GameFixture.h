// Test helpers: temporary folders and a headless game in a fresh save folder, driven the way
// scenario scripts drive it (frames of 1/60 s, a fake clock, taps by path or label).
#pragma once

#include "driver/Session.h"
#include "persistence/GameSettings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace testsupport {

// Fixed secrets and addresses for tests (never the build's).
const GameSettings& testSettings();
// The shipped data folders (source tables and layouts, generated pictures and sounds).
std::vector<std::string> dataDirs();

// Options for a headless game of the real app in `saveDir`.
driver::Options gameOptions(const std::string& saveDir);

// Base fixture: `session()` is a headless game in a fresh save folder; call launch() to start.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The options of every session the fixture opens: the whole app's game (gameOptions). A
    // fixture of a narrower game changes them here.
    virtual driver::Options sessionOptions(const std::string& saveDir) { return gameOptions(saveDir); }
    driver::Session& session() { return *session_; }
    eng::Game& game() { return session_->game(); }
    void launch() { session_->launch(); }
    // Runs frames until cond holds; fails the test (and returns false) after maxSeconds.
    bool advanceUntil(const std::function<bool()>& cond, double maxSeconds,
                      const std::string& what = "condition");
    bool waitForScene(const std::string& name, double maxSeconds = 30);
    // Recreates the session with changed options (before launch), on the same save folder.
    void reopen(const std::function<void(driver::Options&)>& change);
    // Prepares the save of a player who has launched before (initial values written, opening
    // seen; the record tables are still created at the next launch), then sets `prefs`.
    void prepareSave(const std::map<std::string, std::string>& prefs);
    // Starts over with a new, empty save folder (for tables of cases in one test).
    void freshSave();
    std::string saveDir() const { return (dir_.path() / ("save" + std::to_string(saveIndex_))).string(); }
    TempDir dir_;
    int saveIndex_ = 0;
    std::function<void(driver::Options&)> change_;
    std::unique_ptr<driver::Session> session_;
};

} // namespace testsupport
