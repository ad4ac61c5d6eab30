// App-start hook: creates the three objects that live for the whole run before the first scene
// starts. They are built from the prefabs "DataService", "BGMListener" and "SEListener"
// (data/Prefabs/<Name>.json) under the game's persistent root, named exactly so, and survive
// every scene change. A DataService that is not a component is kept as the game's process-wide
// object instead (eng::Game::object<DataService>()).
//
// Called by the app's launch() right before it loads "RootScene".
#pragma once

namespace eng {
class Game;
}

class GameInitializer {
  public:
    static void Initialize(eng::Game& game);
    // Whether the title offers the developer shortcut (development builds, or --developer).
    static void SetDeveloperMode(eng::Game& game, bool on);
    static bool DeveloperMode(eng::Game& game);
};
