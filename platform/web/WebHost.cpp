#include "platform/web/WebHost.h"

#include "engine/Game.h"
#include "engine/LayoutMarks.h"

#include <emscripten.h>

#include <string>

namespace web {

// clang-format off
void commitSaves() {
    EM_ASM({
        if (typeof Module.zarvokCommit === 'function') Module.zarvokCommit();
    });
}

void afterFrame(eng::Game& game) {
    commitSaves();
    std::string scenes;
    for (const eng::Scene* s : game.scenes().scenes())
        scenes += (scenes.empty() ? "" : ",") + s->name();
    EM_ASM({
        Module.zarvokFrames = (Module.zarvokFrames || 0) + 1;
        if (Module.zarvokFrames === 1) Module.zarvokFirstFrameMs = performance.now();
        Module.zarvokScenes = UTF8ToString($0);
        Module.zarvokSurfaceHeight = $1;
    }, scenes.c_str(), static_cast<double>(eng::surfaceHeight(game)));
}

void reportExit(int code) {
    EM_ASM({
        if (typeof Module.zarvokCommit === 'function') Module.zarvokCommit();
        if (typeof Module.zarvokExited === 'function') Module.zarvokExited($0);
    }, code);
}
// clang-format on

} // namespace web
