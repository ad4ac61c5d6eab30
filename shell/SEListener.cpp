#include "shell/SEListener.h"

#include "engine/Game.h"
#include "master/AssetLoader.h"
#include "shell/SystemBase.h"

void SEListener::start() {
    // The object is made under the game's persistent root, which survives scene changes.
}

SEListener* SEListener::Instance() {
    return Instance(eng::currentGame());
}

SEListener* SEListener::Instance(eng::Game& game) {
    SEListener* s = SystemBase<SEListener>::Instance(game);
    if (!s) game.log().error(" DataManager Instance Error ");
    return s;
}

void shell::playEffect(eng::Game& game, const std::string& id) {
    if (SEListener* se = SEListener::Instance(game)) se->playSE(id);
}

std::string SEListener::effectId(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void SEListener::playSE(const std::string& _bgmPath) {
    eng::Game& g = game();
    eng::Archive* archive = AssetLoader::readAssetBundleAssetBundle("musicasset");
    if (!archive) return;
    std::string id = effectId(_bgmPath);
    if (!g.audio().hasClip(id)) {
        auto bytes = archive->read(id);
        if (!bytes) return;
        g.audio().loadClip(id, std::move(*bytes));
    }
    g.audio().playEffect(id);
}

void SEListener::playSE() {
    // Effects are short one-shots mixed by the platform; there is no effect voice to stop.
}
