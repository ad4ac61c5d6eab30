// What the browser build's page does for the game. The save folder is emscripten's IndexedDB file
// system, mounted before the game starts (pre.js) and written back after every frame, so that a tab
// closed at any moment loses at most the write in flight. The page also learns what the game shows
// (the loaded scenes, the frames drawn) and how main() ended, for the page's own tests.
#pragma once

namespace eng {
class Game;
}

namespace web {

// Starts writing the save folder back to IndexedDB; while a write is running, one more follows it.
void commitSaves();
// After each frame of the window: commits the saves and tells the page the frame count and the
// loaded scenes and the drawing surface's height in canvas pixels (Module.zarvokFrames,
// Module.zarvokScenes, Module.zarvokSurfaceHeight).
void afterFrame(eng::Game& game);
// Tells the page that main() ended with this status (scenario runs, tests), after a last commit.
void reportExit(int code);

} // namespace web
