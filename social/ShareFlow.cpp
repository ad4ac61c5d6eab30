/*
 * Opens the share sheet and then runs the handler that the sharing screen left in the game's
 * single slot. The slot is read straight after the sheet call, so a screen must fill it before
 * calling twitterShareAction(). The remaining methods supply the picture, either copied from the
 * game's resources or captured from the screen.
 */
#include "social/ShareFlow.h"

#include "engine/Files.h"
#include "engine/Game.h"

#include <filesystem>
#include <fstream>

namespace {

// The process-wide slot, kept in the game so two games never share it.
struct TweetCallbackSlot {
    ShareFlow::callback_TweetFinish callback;
};

TweetCallbackSlot& slot(eng::Game& game) {
    if (auto* s = game.object<TweetCallbackSlot>()) return *s;
    // The slot is created at its first use and later calls return the same one, so a handler set
    // by one screen stays until it is replaced or cleared.
    return game.setObject(std::make_shared<TweetCallbackSlot>());
}

} // namespace

ShareFlow::callback_TweetFinish& ShareFlow::callbackMethod(eng::Game& game) {
    return slot(game).callback;
}

void ShareFlow::twitterShareAction(eng::Game& game, const std::string& text, const std::string& imagePath,
                                   bool share) {
    shareAndroid(game, text, imagePath, share ? game.settings().web_url : std::string());
}

void ShareFlow::shareAndroid(eng::Game& game, const std::string& text, const std::string& imagePath,
                             const std::string& link) {
    game.share().share({text, link, imagePath}, nullptr);
    csCallback(game);
}

void ShareFlow::csCallback(eng::Game& game) {
    // Copy first: the handler clears the slot.
    auto handler = callbackMethod(game);
    if (handler) handler();
}

std::string ShareFlow::saveImage(eng::Game& g, const std::string& filepath) {
    std::filesystem::path target = std::filesystem::path(g.app().persistentDataPath()) / filepath;
    std::error_code ec;
    // symlink_status() looks at the link itself, so even a link whose target is gone counts as an
    // existing file and ends the copy.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) return "";
    std::string key = filepath;
    // Resource keys carry no extension: "a/b.png" is looked up as "a/b" but still written as
    // "a/b.png".
    if (key.size() > 4 && key.substr(key.size() - 4) == ".png") key.resize(key.size() - 4);
    auto bytes = g.resources().spriteBytes(key);
    if (!bytes) return "";
    // Created exclusively in the save folder: never written through a link planted there.
    try {
        eng::makePrivateFolder(target.parent_path().string());
        eng::writeNewPrivateFile(target.string(), std::string(bytes->begin(), bytes->end()));
    } catch (const std::exception& e) {
        g.log().warning(std::string("share picture: ") + e.what());
        return "";
    }
    return target.string();
}

std::string ShareFlow::imagePath(eng::Game& game) {
    return game.app().persistentDataPath() + "/image.png";
}

bool ShareFlow::captureScreen(eng::Game& g) {
    bool ok = g.app().captureScreen(imagePath(g));
    // A failed capture is logged and reported but does not stop the share, which may then use an
    // older image.png.
    if (!ok) g.log().warning("screen capture unavailable: sharing without a fresh picture");
    return ok;
}
