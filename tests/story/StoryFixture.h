// A headless game of the whole app for the story screens: past its opening, on the title, with
// helpers to lay a story over a screen, to play one on its own, and extra story tables written
// into a data folder that comes before the shipped one.
#pragma once

#include "support/GameFixture.h"

#include <map>
#include <string>
#include <vector>

namespace storytest {

// One line of a story table (the columns the players read).
struct Line {
    int nameType = 0;
    std::string name;
    std::string text;
    int character1 = 0, effect1 = 0, character2 = 0, effect2 = 0;
};

// Starts a game of the layers up to the stories (shell, social, story) from "RootScene".
void launchStoryLayer(eng::Game& game);

class StoryGameTest : public testsupport::GameTest {
  protected:
    static constexpr const char* kMessage = "MessageWindow/Window/Message";

    // Lays a data folder with stand-ins for the screens around the stories (world map, standby,
    // battle, shop, collection: each a canvas with the header, the tab bar and a dialog) before
    // the shipped data.
    void SetUp() override;
    // The app's headless options with the story layer's launch.
    driver::Options sessionOptions(const std::string& saveDir) override;

    // Extra stories (ids of their own) in that data folder. Call before launch(); their headers
    // join a copy of the shipped story header table.
    void addStories(const std::map<int, std::vector<Line>>& stories);
    // Launches a game whose opening has been seen and waits on the title.
    void launchToTitle();
    // Plays `storyId` in "StoryScene" on its own (as the title's start or the result would).
    void openStory(int storyId);
    // Lays `scene` ("StoryScene" or "MiniStoryScene") with `storyId` over the world map.
    void layOverWorld(const std::string& scene, int storyId, bool fromCollection);

    int prefInt(const std::string& key);
    void setPref(const std::string& key, int value) { session().writePref(key, std::to_string(value)); }
    // UserStory rows of a story.
    int storyRows(int storyId);
    std::vector<std::string> effects() const;
    void clearEffects();
    std::string music();
    std::string message(const std::string& scene) { return session().text(scene + ":Canvas/" + kMessage); }
    // Taps the full-screen advance of `scene` until it unloads; returns the taps used.
    int tapThrough(const std::string& scene, int maxTaps = 400);

    testsupport::TempDir extra_;
};

} // namespace storytest
