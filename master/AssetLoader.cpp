/*
 * Resolves an archive name through the game's resource cache; a failure there is logged and
 * becomes a null pointer.
 */
#include "master/AssetLoader.h"

#include "engine/Game.h"

eng::Archive* AssetLoader::readAssetBundleAssetBundle(eng::Game& g, const std::string& key) {
    if (key.empty()) return nullptr;
    try {
        return g.resources().archive(key);
    } catch (const std::exception& e) {
        g.log().warning(std::string("AssetLoader: ") + e.what());
        return nullptr;
    }
}
