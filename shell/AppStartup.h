// App-start hook: creates the three objects that live for the whole run before the first scene
// starts. The record database service is the game's object DataService
// (eng::Game::object<DataService>(), reached with DataService::of(game); the music
// and effect players are built from the prefabs "BGMListener" and "SEListener"
// (data/Prefabs/<Name>.json) under the game's persistent root, named exactly so, and survive
// every scene change.
//
// Called by the app's launch() right before it loads "RootScene". The title's developer
// shortcut is on in builds without NDEBUG; the app turns it on for --developer with
// setDeveloperMode(game, true) after Initialize.
#pragma once

namespace eng {
class Game;
}

class AppStartup {
  public:
    static void initialize(eng::Game& game);
    // Whether the title offers the developer shortcut (development builds, or --developer).
    static void setDeveloperMode(eng::Game& game, bool on);
    static bool developerMode(eng::Game& game);
};
