// Test helpers: temporary folders and a headless game in a fresh save folder, driven the way
// scenario scripts drive it (frames of 1/60 s, a fake clock, taps by path or label).
#pragma once

#include "driver/Session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// Fixed secrets and addresses for tests (never the build's).
const eng::Settings& testSettings();
// The shipped data folders (source tables and layouts, generated pictures and sounds).
std::vector<std::string> dataDirs();

// Options for a headless game of the real app in `saveDir`.
driver::Options gameOptions(const std::string& saveDir);

// Base fixture: `session()` is a headless game in a fresh save folder; call launch() to start.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    driver::Session& session() { return *session_; }
    eng::Game& game() { return session_->game(); }
    void launch() { session_->launch(); }
    // Runs frames until cond holds; fails the test (and returns false) after maxSeconds.
    bool advanceUntil(const std::function<bool()>& cond, double maxSeconds,
                      const std::string& what = "condition");
    bool waitForScene(const std::string& name, double maxSeconds = 30);
    // Recreates the session with changed options (before launch).
    void reopen(const std::function<void(driver::Options&)>& change);
    TempDir dir_;
    std::unique_ptr<driver::Session> session_;
};

} // namespace testsupport
