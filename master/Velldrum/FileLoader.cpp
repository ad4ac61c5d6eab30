/*
 * Loads a resource, or one asset out of an archive, and passes the bytes on through a callback.
 * The load overloads choose between loadResources and loadAssetBundle, and both finish in deliver,
 * which stores _Result and schedules the callback. Reading happens within the call itself; only
 * the callback waits.
 */
#include "master/Velldrum/FileLoader.h"

#include "engine/Game.h"
#include "engine/Resources.h"

#include <filesystem>

namespace Velldrum {

void FileLoader::load(const std::string& filePath, LoadCallback _callback, LoadType type) {
    switch (type) {
    case LoadType::Resources:
        loadResources(filePath, std::move(_callback));
        return;
    case LoadType::AssetBundle: {
        size_t slash = filePath.rfind('/');
        std::string name = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
        // The root keeps its closing slash, which loadAssetBundle strips: "a/b.zip/icon" splits
        // into "a/b.zip/" and "icon". A path ending in "/" leaves the name empty and so takes the
        // first entry.
        std::string root = filePath.substr(0, filePath.size() - name.size());
        loadAssetBundle(root, name, std::move(_callback));
        return;
    }
    }
    // Reached only with a value outside the enum; the callback is then dropped without a call.
    game().log().error("Non Load Type");
}

void FileLoader::load(const std::string& rootPath, const std::string& fileName, LoadCallback _callback,
                      LoadType type) {
    switch (type) {
    case LoadType::Resources:
        loadResources(rootPath + "/" + fileName, std::move(_callback));
        return;
    case LoadType::AssetBundle:
        loadAssetBundle(rootPath, fileName, std::move(_callback));
        return;
    }
    game().log().error("Non Load Type");
}

void FileLoader::loadResources(const std::string& filePath, LoadCallback _callback) {
    eng::Resources& res = game().resources();
    auto obj = std::make_shared<LoadedObject>();
    obj->name = filePath;
    // Text is tried before sprite bytes, so a path that has both yields the text. With neither,
    // obj becomes null and is still delivered, so callbacks must check for null.
    if (auto text = res.readText(filePath))
        obj->bytes.assign(text->begin(), text->end());
    else if (auto png = res.spriteBytes(filePath))
        obj->bytes = std::move(*png);
    else
        obj.reset();
    game().log().info("FileLoader: " + filePath + (obj ? "" : " (not found)"));
    deliver(std::move(obj), std::move(_callback));
}

void FileLoader::loadAssetBundle(const std::string& rootURL, const std::string& fileName,
                                 LoadCallback _callback) {
    std::string root = rootURL;
    if (root.rfind("file://", 0) == 0) root = root.substr(7);
    // Stops at one character so that a bare "/" survives.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    std::string file;
    std::error_code ec;
    // Passing ec makes a failed check return false instead of throwing; the path is then looked up
    // in the data folders.
    if (std::filesystem::path(root).is_absolute() && std::filesystem::is_regular_file(root, ec))
        file = root;
    else if (auto found = game().resources().findFile(root))
        file = *found;
    if (file.empty()) {
        game().log().error("WWW download had an error:" + rootURL + " not found");
        return;
    }
    std::shared_ptr<LoadedObject> obj;
    try {
        // Opened for this one asset and closed again; the asset's bytes stay loaded.
        eng::Archive archive(file);
        std::string entry = fileName;
        if (entry.empty()) {
            auto names = archive.names();
            if (!names.empty()) entry = names.front();
        }
        // When read yields no bytes, obj stays null and deliver passes that null on, whereas the
        // error branches return without a callback. The object's name is the entry actually read,
        // which differs from fileName when that was empty.
        if (auto bytes = archive.read(entry))
            obj = std::make_shared<LoadedObject>(LoadedObject{entry, std::move(*bytes)});
    } catch (const std::exception& e) {
        game().log().error(std::string("WWW download had an error:") + e.what());
        return;
    }
    deliver(std::move(obj), std::move(_callback));
}

// _Result changes at once, before the callback runs. The lambda holds its own pointer, so another
// load started in between replaces _Result but not what this callback receives.
void FileLoader::deliver(std::shared_ptr<const LoadedObject> result, LoadCallback callback) {
    _Result = result;
    after(0, [result = std::move(result), callback = std::move(callback)] {
        if (callback) callback(result);
    });
}

} // namespace Velldrum
