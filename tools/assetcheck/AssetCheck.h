// Which pictures and sounds the game can ask for, and which of them are not there.
//
// The names come from the shipped master tables (read directly from data/Master/), from the
// fixed list of names the code asks for (data/Art/required.txt) and from the "sprite" values
// of the scene layouts (data/Scenes/*.json). A name is present when
// the source or the generated data folder holds it: a loose picture as
// Resources/<path>.png, an archive entry inside Android/<archive> (an sqlar file).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zk::assetcheck {

enum class AssetKind { Picture, Sound };

struct AssetName {
    AssetKind kind = AssetKind::Picture;
    std::string archive; // empty for a loose resource picture, else "bgasset", "musicasset", ...
    std::string name;    // resource path ("Arm/weapon3") or archive entry ("bg_001_1", "s_3")
    std::string source;  // what asks for it, e.g. "Master/enemy_master line 4"
    // "Resources/Arm/weapon3" or "bgasset:bg_001_1": unique over all names.
    std::string key() const;
};

// One master table: rows of cells by column name, in file order. Lines whose cell count
// differs from the header are skipped, as the game's own reader does.
struct MasterTable {
    std::string path; // "Master/arm_master"
    std::filesystem::path file;
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<int> lines; // file line of each row (1-based)
    // Integer cell; throws std::runtime_error naming the file, line and column when it is
    // missing or not a number.
    int integer(size_t row, const std::string& column) const;
    bool has(const std::string& column) const;
};

// The text without the white space (as std::isspace knows it) at either end.
std::string trim(const std::string& s);

// Finds "Master/<path>" under the source data folder (with no extension, ".csv" or ".txt").
// Returns false when there is no such file.
bool findMasterFile(const std::filesystem::path& sourceData, const std::string& path,
                    std::filesystem::path& out);
MasterTable readMasterTable(const std::filesystem::path& file, const std::string& path);

// Every name the game can ask for, deduplicated by key(), in a stable order.
// Throws std::runtime_error (naming the file and line) for a table that cannot be read.
std::vector<AssetName> requiredAssets(const std::filesystem::path& sourceData);

// The required names that neither folder holds.
std::vector<AssetName> missingAssets(const std::filesystem::path& sourceData,
                                     const std::filesystem::path& generatedData);

// Presence test for one name in the given folders (archives are opened read-only and cached
// for the lifetime of the object).
class AssetIndex {
  public:
    explicit AssetIndex(std::vector<std::filesystem::path> folders);
    bool contains(const AssetName& a);

  private:
    std::vector<std::filesystem::path> folders_;
    std::map<std::string, std::vector<std::string>> archives_; // archive -> sorted entry names
};

} // namespace zk::assetcheck
