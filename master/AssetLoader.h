// The packed picture and sound archives ("musicasset", "bgasset", "worldasset",
// "storyresourceassetbundle"), opened by name from <data folder>/Android/<name> (kArchiveFolder) once and
// kept open for the game's run. The cache is the game's resource cache; an archive that could not be opened
// is not cached, so the next request tries again.
#pragma once

#include "engine/Resources.h"

#include <string>

namespace eng {
class Game;
}

class AssetLoader {
  public:
    // The data folders' subfolder of the archives: they were built for the phone and are read as
    // they are on every platform (eng::Platform::archiveFolder).
    static constexpr const char* kArchiveFolder = "Android";
    // Nothing for an empty key, a missing archive or one that cannot be opened (logged).
    static eng::Archive* readAssetBundleAssetBundle(eng::Game& game, const std::string& key);
};
