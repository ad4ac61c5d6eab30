#include "platform/web/WebHost.h"

#include "engine/Game.h"
#include "engine/LayoutMarks.h"
#include "engine/Services.h"
#include "engine/Widgets.h"

#include <emscripten.h>

#include <functional>
#include <string>

namespace web {

namespace {

eng::Game* shownGame = nullptr;

// The topmost scene's active, interactable button with this label (then the persistent root's).
eng::Node* buttonLabelled(eng::Game& game, const std::string& label) {
    eng::Node* found = nullptr;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        if (found || !n.activeSelf() || n.destroyed()) return;
        if (auto* b = n.get<eng::Button>(); b && b->interactable && b->label() == label) {
            found = &n;
            return;
        }
        for (auto& c : n.children())
            walk(*c);
    };
    auto scenes = game.scenes().scenes();
    for (size_t i = scenes.size(); i-- > 0 && !found;)
        walk(scenes[i]->root());
    if (!found) walk(game.persistentRoot());
    return found;
}

} // namespace

std::string locate(eng::Game& game, const std::string& what) {
    eng::Node* n =
        what.find(':') != std::string::npos ? game.scenes().findPath(what) : buttonLabelled(game, what);
    if (!n || !n->activeInHierarchy()) return "";
    // A point of it that a tap reaches: its middle first, then the rest of it.
    eng::Rect r = n->worldRect();
    const float at[] = {0.5f, 1.0f / 6, 5.0f / 6};
    for (float fy : at)
        for (float fx : at) {
            eng::Vec2 p{r.x + r.w * fx, r.y + r.h * fy};
            if (game.tapTarget(p) != n) continue;
            // Canvas (middle origin, y up) to the surface's pixels (top left origin, y down).
            return std::to_string(p.x + eng::kCanvasWidth / 2) + " " +
                   std::to_string(eng::kCanvasHeight / 2 - p.y);
        }
    return "";
}

// clang-format off
void commitSaves() {
    EM_ASM({
        if (typeof Module.zarvokCommit === 'function') Module.zarvokCommit();
    });
}

void afterFrame(eng::Game& game) {
    shownGame = &game;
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

bool shareWithBrowser(const eng::SharePost& post) {
    std::string url = post.url.rfind("https://", 0) == 0 ? post.url : "";
    // The tap that asked for the share was moments ago, so the page may still open the sheet.
    return EM_ASM_INT({
        if (typeof navigator.share !== 'function' || typeof navigator.canShare !== 'function') return 0;
        var path = UTF8ToString($2);
        var data = { text: UTF8ToString($0) };
        var url = UTF8ToString($1);
        if (url) data.url = url;
        try {
            if (!path) return 0;
            var bytes = FS.readFile(path);
            var type = path.toLowerCase().endsWith('.png') ? 'image/png' : 'image/jpeg';
            data.files = [new File([bytes], path.split('/').pop(), { type: type })];
        } catch (e) {
            return 0;
        }
        if (!navigator.canShare(data)) return 0;
        navigator.share(data).catch(function (e) { console.log('zarvok: share: ' + e); });
        if (typeof Module.zarvokShared === 'function') Module.zarvokShared(data);
        return 1;
    }, post.text.c_str(), url.c_str(), post.imagePath.c_str()) != 0;
}

void reportExit(int code) {
    shownGame = nullptr;
    EM_ASM({
        if (typeof Module.zarvokCommit === 'function') Module.zarvokCommit();
        if (typeof Module.zarvokExited === 'function') Module.zarvokExited($0);
    }, code);
}
// clang-format on

} // namespace web

// For the page's tests: where the page writes a question (UTF-8, at most 4 KB) for the two below.
// The page calls them directly: Module.ccall would wait for main(), which only sleeps between
// frames and never returns.
extern "C" EMSCRIPTEN_KEEPALIVE char* zarvok_question() {
    static char question[4096];
    return question;
}

// For the page's tests: the text a node shows ("" when it is missing, hidden or has none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zarvok_text(const char* path) {
    static std::string answer;
    answer.clear();
    eng::Node* n = web::shownGame && path ? web::shownGame->scenes().findPath(path) : nullptr;
    if (n && n->activeInHierarchy())
        if (auto* t = n->get<eng::Text>()) answer = t->plainText();
    return answer.c_str();
}

// For the page's tests: where on the surface a person would tap the button with this label or at
// this node path ("x y" in surface pixels), "" when it is not there to tap.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zarvok_locate(const char* what) {
    static std::string answer;
    answer = web::shownGame && what ? web::locate(*web::shownGame, what) : "";
    return answer.c_str();
}
