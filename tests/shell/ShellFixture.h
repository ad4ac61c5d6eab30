// A headless game with the shell's components over the shipped title, prefabs and master tables,
// real preference and database files in a temporary save folder, and stand-in layouts for every
// other screen (each a Canvas with the scene manager, the header and the tab bar) laid first in
// the data folders so that routing can be watched without the real screens.
#pragma once

#include "engine/Game.h"
#include "persistence/GameSettings.h"
#include "platform/headless/Recorders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace shelltest {

class ShellGameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game (as the app does) on a new eng::Game over the same save folder.
    void launch();
    // Ends the running game without running any more of its code.
    void kill();
    void relaunch() {
        kill();
        launch();
    }
    eng::Game& game() { return *game_; }
    void frames(int n);
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Presses the button at a node path ("Scene:Path" or a path searched topmost first).
    void tap(const std::string& path);
    eng::Node* node(const std::string& path);
    bool loaded(const std::string& scene);
    // The scene loaded last (the one a Single load left).
    std::string topScene();

    // Stored values, read and written as the game does (encrypted).
    int pref(const std::string& key, int def = -999);
    std::string prefText(const std::string& key);
    bool hasPref(const std::string& key);
    void setPref(const std::string& key, int value);

    // Writes a music archive with sounds of the given lengths into the stand-in data folder.
    void writeMusicArchive(const std::vector<std::pair<std::string, double>>& sounds);

    std::filesystem::path root_, save_, data_;
    headless::Recorders rec_;
    std::shared_ptr<eng::FakeClock> clock_;
    std::unique_ptr<eng::Game> game_;
    bool developer_ = false;
    // Data folders for the next launch; empty: the stand-ins, then the shipped data.
    std::vector<std::string> dataDirs_;
};

// Test secrets of the preference cipher.
GameSettings testSettings();

} // namespace shelltest
