// Wires the game into an engine Game: every component by name, then the start-up.
#pragma once

namespace eng {
class Game;
class ComponentRegistry;
} // namespace eng

namespace zarvok {
void registerAllComponents(eng::ComponentRegistry& registry);
// Registers the components and starts the game at its first scene (the app's start).
void launch(eng::Game& game);
} // namespace zarvok
