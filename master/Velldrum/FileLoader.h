// An asynchronous loader of resources and of single assets inside packed archives, reached as the
// one object named "FileLoader". No game flow uses it; it is kept for tools and later screens.
// Results are handed to the callback on a later step of the frame loop, never inside the call.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velldrum {

enum class LoadType { Resources = 0, AssetBundle = 1 };

// What a load produced: the name it was asked for and its bytes.
struct LoadedObject {
    std::string name;
    std::vector<unsigned char> bytes;
};
using LoadCallback = std::function<void(std::shared_ptr<const LoadedObject>)>;

class FileLoader : public eng::Component {
  public:
    static constexpr LoadType kDefaultType = LoadType::AssetBundle;

    // Resources: the resource at filePath. AssetBundle: the asset named after the last "/" of
    // filePath inside the archive at the rest of the path. Any other type logs "Non Load Type".
    void load(const std::string& filePath, LoadCallback _callback, LoadType type = kDefaultType);
    void load(const std::string& rootPath, const std::string& fileName, LoadCallback _callback,
              LoadType type = kDefaultType);
    void loadResources(const std::string& filePath, LoadCallback _callback);
    // rootURL: an archive file, absolute or relative to the data folders. An empty fileName takes
    // the archive's first entry (its main asset). A failure logs "WWW download had an error:"
    // with the reason and calls no callback.
    void loadAssetBundle(const std::string& rootURL, const std::string& fileName, LoadCallback _callback);

    // The app version used as the download cache's version.
    int Version = 1;
    // The last loaded object.
    std::shared_ptr<const LoadedObject> _Result;

  private:
    void deliver(std::shared_ptr<const LoadedObject> result, LoadCallback callback);
};

} // namespace Velldrum
