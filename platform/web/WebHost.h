// What the browser build's page does for the game. The save folder is emscripten's IndexedDB file
// system, mounted before the game starts (pre.js) and written back after every frame, so that a tab
// closed at any moment loses at most the write in flight. The page also learns what the game shows
// (the loaded scenes, the frames drawn) and how main() ended, for the page's own tests.
#pragma once

#include <string>

namespace eng {
class Game;
struct SharePost;
} // namespace eng

namespace web {

// Starts writing the save folder back to IndexedDB; while a write is running, one more follows it.
void commitSaves();
// After each frame of the window: commits the saves and tells the page the frame count and the
// loaded scenes and the drawing surface's height in canvas pixels (Module.zarvokFrames,
// Module.zarvokScenes, Module.zarvokSurfaceHeight).
void afterFrame(eng::Game& game);
// Tells the page that main() ended with this status (scenario runs, tests), after a last commit.
void reportExit(int code);
// Hands the post to the browser's share sheet (the Web Share API) with its picture, when the
// browser can share files; false when it cannot, and the game shows its own share card.
bool shareWithBrowser(const eng::SharePost& post);
// Where a person taps the button labelled `what`, or the node at the scene path `what`
// ("Scene:Canvas/..."), as "x y" in the surface's pixels (origin top left); "" when it is hidden,
// missing or covered. The page's tests read it through Module._zarvok_locate.
std::string locate(eng::Game& game, const std::string& what);

} // namespace web
