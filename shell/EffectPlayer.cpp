#include "shell/EffectPlayer.h"

#include "engine/Game.h"
#include "master/AssetLoader.h"
#include "shell/SystemBase.h"

void EffectPlayer::start() {
    // The object is made under the game's persistent root, which survives scene changes.
}

EffectPlayer* EffectPlayer::Instance(eng::Game& game) {
    EffectPlayer* s = SystemBase<EffectPlayer>::Instance(game);
    if (!s) game.log().error(" DataManager Instance Error ");
    return s;
}

void shell::playEffect(eng::Game& game, const std::string& id) {
    if (EffectPlayer* se = EffectPlayer::Instance(game)) se->playSE(id);
}

std::string EffectPlayer::effectId(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void EffectPlayer::playSE(const std::string& bgmPath) {
    eng::Game& g = game();
    eng::Archive* archive = AssetLoader::readAssetBundleAssetBundle(game(), "musicasset");
    if (!archive) return;
    std::string id = effectId(bgmPath);
    if (!g.audio().hasClip(id)) {
        auto bytes = archive->read(id);
        if (!bytes) return;
        g.audio().loadClip(id, std::move(*bytes));
    }
    g.audio().playEffect(id);
}

void EffectPlayer::playSE() {
    // Effects are short one-shots mixed by the platform; there is no effect voice to stop.
}
