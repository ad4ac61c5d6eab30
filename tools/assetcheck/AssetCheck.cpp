/*
 * Lists the pictures and sounds that the source data refers to and reports those that no data
 * folder holds. requiredAssets passes one Collector through the fixed list, the master tables and
 * the scene layouts; the first to ask for a name is the one recorded as its source. missingAssets
 * then looks each name up in an AssetIndex over the source and generated folders. An absent table
 * is skipped, while a missing fixed list, a broken layout or a bad number stops the run with an
 * exception naming the place.
 */
#include "tools/assetcheck/AssetCheck.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace zk::assetcheck {

namespace fs = std::filesystem;

namespace {

// Starts with one empty cell, so an empty line gives one cell and "a,,b" gives three with the
// middle one empty. Quotes have no special meaning, so a cell cannot contain a comma.
std::vector<std::string> splitCommas(const std::string& line) {
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == ',')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// Names the battle scenery asks the "bgasset" archive for, by the stage's `bg` value.
struct Layers {
    // The order matters: the position becomes the ending of the picture's name, 1 for front, 2 for
    // ground and 3 for back. The code "000" stands for a layer that is not drawn.
    const char *front, *ground, *back;
};
// A `bg` value without a row here asks for no scenery and is not an error.
const std::map<int, Layers> kBattleLayers = {
    {1, {"001", "001", "001"}},  {2, {"001", "001", "002"}}, {3, {"002", "003", "003"}},
    {4, {"001", "001", "004"}},  {5, {"001", "001", "005"}}, {6, {"002", "003", "006"}},
    {7, {"000", "002", "001"}},  {8, {"000", "002", "007"}}, {9, {"011", "011", "011"}},
    {10, {"011", "011", "012"}},
};

// Picture keys of the talk icons (by character id) and of the story portraits (by the story
// player's own list, which spells the shopkeeper "rokuna").
const char* kTalkImage[] = {"", "pelka", "milte", "suzune", "nekoko", "rokona", "pitan", ""};
// This list starts at character 1, so it is read with id - 1, while kTalkImage is read with the id
// itself.
const char* kStoryImage[] = {"pelka", "milte", "suzune", "nekoko", "rokuna", "pitan", ""};

// The rank is the letter's place in the order: F is 0, B is 4 and A is 5. Anything else, be it
// "S", a longer text or an empty cell, ranks above them as 6.
int rarityRank(const std::string& letter) {
    static const std::string order = "FEDCBA";
    if (letter.size() == 1) {
        auto p = order.find(letter[0]);
        if (p != std::string::npos) return int(p);
    }
    return 6;
}
// Ranks 0 to 3 (F to C) share one frame, B is bronze, A is silver and rank 6 is gold.
const char* frameName(int rank) {
    if (rank <= 3) return "normal";
    if (rank == 4) return "bronze";
    if (rank == 5) return "silver";
    return "gold";
}

// Keeps names in the order they were first asked for, each once. Many rows ask for the same
// picture, and only the first row becomes its source.
class Collector {
  public:
    void add(AssetKind kind, const std::string& archive, const std::string& name, const std::string& source) {
        AssetName a{kind, archive, name, source};
        // The key is built and stored before the name is moved away. It leaves out the kind, so
        // one name in one archive is listed once whatever it was asked for as.
        if (seen_.insert(a.key()).second) names.push_back(std::move(a));
    }
    void picture(const std::string& name, const std::string& source) {
        add(AssetKind::Picture, "", name, source);
    }
    void entry(const std::string& archive, const std::string& name, const std::string& source) {
        // The archive alone decides the kind: what comes from "musicasset" is a sound, the rest
        // are pictures.
        add(archive == "musicasset" ? AssetKind::Sound : AssetKind::Picture, archive, name, source);
    }
    std::vector<AssetName> names;

  private:
    std::set<std::string> seen_;
};

// `lines` runs parallel to `rows`, because skipped lines make a row's index differ from its line
// in the file.
std::string where(const MasterTable& t, size_t row) {
    return t.path + " line " + std::to_string(t.lines[row]);
}

// All files "Master/<folder>/<prefix>N" (N decimal), sorted by N.
std::vector<std::pair<int, fs::path>> numberedFiles(const fs::path& dir, const std::string& prefix) {
    std::vector<std::pair<int, fs::path>> out;
    // With an error code the file system calls do not throw, so a missing folder simply gives an
    // empty list.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string stem = e.path().filename().string();
        // The cut is at the first dot, so "stage_master_1.csv.bak" has the ending ".csv.bak" and
        // is left out.
        auto dot = stem.find('.');
        std::string ext = dot == std::string::npos ? "" : stem.substr(dot);
        if (dot != std::string::npos) stem = stem.substr(0, dot);
        if (ext != "" && ext != ".csv" && ext != ".txt") continue;
        if (stem.rfind(prefix, 0) != 0) continue;
        std::string num = stem.substr(prefix.size());
        // Only digits may follow the prefix, which keeps out names such as "story_master_1_old".
        if (num.empty() || !std::all_of(num.begin(), num.end(), ::isdigit)) continue;
        out.push_back({std::atoi(num.c_str()), e.path()});
    }
    // A folder is read in no fixed order. Sorting by the number, so that 9 comes before 10, keeps
    // the report and the recorded sources the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

void readFixedList(const fs::path& src, Collector& c) {
    fs::path file = src / "Art" / "required.txt";
    std::ifstream in(file);
    // Unlike the master tables, this list is compulsory; without it the result would look complete
    // while lacking the names only the list knows.
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before anything is skipped, so the source gives the line's real place in the
        // file.
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto hash = line.find('#');
        if (hash != std::string::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        std::string source = "Art/required.txt line " + std::to_string(n);
        // "bgasset:bg_001_1" splits at the first colon into archive and entry; a line without a
        // colon is a loose picture under Resources.
        auto colon = line.find(':');
        if (colon == std::string::npos)
            c.picture(line, source);
        else
            c.entry(line.substr(0, colon), line.substr(colon + 1), source);
    }
}

// A table that does not exist adds nothing, but one that exists must have its number columns:
// integer() throws when a cell is missing or not a number.
void fromTables(const fs::path& src, Collector& c) {
    fs::path f;
    if (findMasterFile(src, "arm_master", f)) {
        MasterTable t = readMasterTable(f, "Master/arm_master");
        for (size_t i = 0; i < t.rows.size(); ++i) {
            std::string w = where(t, i);
            // The last two digits of the id choose the picture, so arm 305 uses weapon5 and shares
            // it with arm 205.
            c.picture("Arm/weapon" + std::to_string(t.integer(i, "arm_id") % 100), w);
            c.picture("Weak/weak" + std::to_string(t.integer(i, "weakType")), w);
            c.picture("Arm/weapon_aura" + std::to_string(t.integer(i, "weakType")), w);
            // A table without a rarity column does not fail here; its rows get rank 6 and the gold
            // frame.
            int rank = rarityRank(t.rows[i].count("rarity") ? t.rows[i].at("rarity") : "");
            c.picture("Arm/rarity_small_" + std::to_string(rank), w);
            c.picture("Arm/rarity_big_" + std::to_string(rank), w);
            c.picture(std::string("Arm/weapon_bg_") + frameName(rank), w);
            c.picture(std::string("Arm/weapon_flame_") + frameName(rank), w);
        }
    }
    for (const char* table : {"enemy_master", "boss_enemy_master"}) {
        if (!findMasterFile(src, table, f)) continue;
        MasterTable t = readMasterTable(f, std::string("Master/") + table);
        for (size_t i = 0; i < t.rows.size(); ++i)
            c.picture("Enemy/enemy_" + std::to_string(t.integer(i, "id")), where(t, i));
    }
    for (auto& [region, file] : numberedFiles(src / "Master" / "StageMaster", "stage_master_")) {
        MasterTable t = readMasterTable(file, "Master/StageMaster/stage_master_" + std::to_string(region));
        // The region comes from the file's number, not from a column, so the source is the whole
        // table; one without rows asks for no map picture.
        if (!t.rows.empty()) c.entry("worldasset", "world_" + std::to_string(region), t.path);
        for (size_t i = 0; i < t.rows.size(); ++i) {
            std::string w = where(t, i);
            for (int k = 1; k <= 5; ++k) {
                int weak = t.integer(i, "weakType" + std::to_string(k));
                // 0 marks an unused slot, so it has no picture.
                if (weak != 0) c.picture("Weak/weak" + std::to_string(weak), w);
            }
            auto layers = kBattleLayers.find(t.integer(i, "bg"));
            if (layers != kBattleLayers.end()) {
                // The codes are in suffix order. Scenery 7 is 000, 002, 001: the front is skipped,
                // and bg_002_2 and bg_001_3 are asked for.
                const char* codes[] = {layers->second.front, layers->second.ground, layers->second.back};
                for (int k = 0; k < 3; ++k)
                    if (std::string(codes[k]) != "000")
                        c.entry("bgasset", std::string("bg_") + codes[k] + "_" + std::to_string(k + 1), w);
            }
            // Outside the scenery check, so a stage with an unlisted `bg` still asks for its
            // music.
            c.entry("musicasset", "battle_" + std::to_string(t.integer(i, "bgm")), w);
        }
    }
    for (const char* table : {"strategy_master", "shop_strategy"}) {
        if (!findMasterFile(src, table, f)) continue;
        MasterTable t = readMasterTable(f, std::string("Master/") + table);
        for (size_t i = 0; i < t.rows.size(); ++i) {
            // The id holds the strategy in the hundreds and its level in the last two digits: 203
            // needs strategy_2 and level3, while 201 needs no level picture.
            int id = t.integer(i, "strategy_id");
            c.picture("strategy/strategy_" + std::to_string(id / 100), where(t, i));
            if (id % 100 != 1) c.picture("level" + std::to_string(id % 100), where(t, i));
        }
    }
    if (findMasterFile(src, "worldmap_master", f)) {
        MasterTable t = readMasterTable(f, "Master/worldmap_master");
        for (size_t i = 0; i < t.rows.size(); ++i) {
            int region = t.integer(i, "world_id") / 100;
            c.entry("worldasset", "world_" + std::to_string(region), where(t, i));
            // Titles count from 0, so world_id 208 gives region 2 with world_2 and title 01. The
            // spelling "titlte" is the name the game asks for, so correcting it here alone would
            // make the check look for the wrong entry.
            c.entry("worldasset", "world_titlte_0" + std::to_string(region - 1), where(t, i));
        }
    }
    if (findMasterFile(src, "story_manager_master", f)) {
        MasterTable t = readMasterTable(f, "Master/story_manager_master");
        for (size_t i = 0; i < t.rows.size(); ++i)
            c.entry("storyresourceassetbundle", "bg_" + std::to_string(t.integer(i, "bg")), where(t, i));
    }
    for (auto& [id, file] : numberedFiles(src / "Master", "story_master_")) {
        MasterTable t = readMasterTable(file, "Master/story_master_" + std::to_string(id));
        for (size_t i = 0; i < t.rows.size(); ++i)
            for (const char* col : {"character_1", "character_2"}) {
                int code = t.integer(i, col);
                // The code packs the character and the face: 203 is character 2 with face 3 and
                // needs milte0, the portrait's base picture, as well as milte3.
                int who = code / 100, face = code % 100;
                // Keeps who - 1 within the seven entries of kStoryImage; a code without a
                // character or a face asks for nothing.
                if (who <= 0 || face <= 0 || who > 7) continue;
                std::string img = kStoryImage[who - 1];
                c.entry("storyresourceassetbundle", img + "0", where(t, i));
                c.entry("storyresourceassetbundle", img + std::to_string(face), where(t, i));
            }
    }
    for (auto& [area, file] : numberedFiles(src / "Master" / "TalkMaster", "stage_talk")) {
        MasterTable t = readMasterTable(file, "Master/TalkMaster/stage_talk" + std::to_string(area));
        for (size_t i = 0; i < t.rows.size(); ++i) {
            int who = t.integer(i, "character_id");
            // kTalkImage has entries 0 to 7, so other ids must be dropped before it is read.
            if (who < 0 || who > 7) continue;
            c.picture(std::string("Talk/") + kTalkImage[who] + "_icon_" +
                          std::to_string(t.integer(i, "face_id")),
                      where(t, i));
        }
    }
}

// Sprites that scene layouts name: every string under a "sprite" key, anywhere in the file.
// "Arm/weapon3" is a resource picture; "@bgasset/bg_001_1" an archive entry.
void fromLayouts(const fs::path& src, Collector& c) {
    fs::path dir = src / "Scenes";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // The folder walk has no fixed order; sorted files make the same layout the recorded source on
    // each run.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::ifstream in(f);
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(in);
        } catch (const std::exception& e) {
            // The parser's message does not say which file it was reading, so the path is put in
            // front.
            throw std::runtime_error(f.string() + ": " + e.what());
        }
        std::string source = "Scenes/" + fs::relative(f, dir).string();
        // A stack of nodes still to visit takes the place of recursion, so deep nesting cannot
        // exhaust the call stack. The pointers lead into `doc`, which must stay unchanged until
        // the loop ends.
        std::vector<const nlohmann::json*> todo{&doc};
        while (!todo.empty()) {
            const nlohmann::json* j = todo.back();
            todo.pop_back();
            if (j->is_object()) {
                for (auto it = j->begin(); it != j->end(); ++it) {
                    // Only a text value counts as a name. A "sprite" key that holds an object or a
                    // list is walked like the other values.
                    if (it.key() == "sprite" && it->is_string()) {
                        std::string name = it->get<std::string>();
                        if (name.empty()) continue;
                        auto slash = name.find('/');
                        // In "@bgasset/bg_001_1" the slash is at 8, so the seven characters after
                        // the @ are the archive and the rest is the entry. An @ without a slash is
                        // taken as a loose picture.
                        if (name[0] == '@' && slash != std::string::npos)
                            c.entry(name.substr(1, slash - 1), name.substr(slash + 1), source);
                        else
                            c.picture(name, source);
                    } else {
                        todo.push_back(&*it);
                    }
                }
            } else if (j->is_array()) {
                for (auto& e : *j)
                    todo.push_back(&e);
            }
        }
    }
}

} // namespace

// The two forms keep a loose picture and an archive entry of the same name apart, so both are
// checked.
std::string AssetName::key() const {
    return archive.empty() ? "Resources/" + name : archive + ":" + name;
}

bool MasterTable::has(const std::string& column) const {
    return std::find(header.begin(), header.end(), column) != header.end();
}

// Reads a cell that must hold a whole number, and throws with file, line and column otherwise, so
// a typing error in a table cannot quietly become 0.
int MasterTable::integer(size_t row, const std::string& column) const {
    auto it = rows[row].find(column);
    std::string at = file.string() + " line " + std::to_string(lines[row]);
    if (it == rows[row].end()) throw std::runtime_error(at + ": no column '" + column + "'");
    const std::string& s = it->second;
    // strtol sets errno on overflow but does not reset it, so an older ERANGE would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Blanks after the number are accepted, so "12 " reads as 12, while "12a" stops at the letter
    // and throws below.
    while (end && *end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (s.empty() || end == s.c_str() || *end || errno == ERANGE)
        throw std::runtime_error(at + ": column '" + column + "' is not an integer: '" + s + "'");
    return int(v);
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    // For a text of nothing but blanks, b reaches e here, the second loop does not run and the
    // result is empty.
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool findMasterFile(const fs::path& src, const std::string& path, fs::path& out) {
    // The order is the precedence: a file without an ending hides the .csv, and that one the .txt.
    // When none exists, `out` keeps its old value, so callers must check the result first.
    for (const char* ext : {"", ".csv", ".txt"}) {
        fs::path p = src / "Master" / (path + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) {
            out = p;
            return true;
        }
    }
    return false;
}

MasterTable readMasterTable(const fs::path& file, const std::string& path) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = trim(ss.str());
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // Ensures that each search below finds a line end. Without it the last line would give npos,
    // pos would wrap round to 0 and the loop would start again from the top.
    text += '\n';
    MasterTable t;
    t.path = path;
    t.file = file;
    size_t pos = 0;
    int lineNo = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (first) {
            t.header = splitCommas(line);
            first = false;
            continue;
        }
        auto cells = splitCommas(line);
        // Blank lines and lines with a different number of cells than the header are passed over
        // as not being data. They have already been counted, so later rows keep their line
        // numbers.
        if (cells.size() == 1 || cells.size() != t.header.size()) continue;
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < cells.size(); ++i)
            row[t.header[i]] = cells[i];
        t.rows.push_back(std::move(row));
        // Must be added together with the row, since where() and integer() use one index for both
        // lists.
        t.lines.push_back(lineNo);
    }
    return t;
}

std::vector<AssetName> requiredAssets(const fs::path& sourceData) {
    Collector c;
    // The order decides the recorded source: a name in both the fixed list and a table is reported
    // with its line in the fixed list.
    readFixedList(sourceData, c);
    fromTables(sourceData, c);
    fromLayouts(sourceData, c);
    return c.names;
}

AssetIndex::AssetIndex(std::vector<fs::path> folders) : folders_(std::move(folders)) {}

// A name counts as present when one of the folders has it. Loose pictures are looked up on disk
// each time, while an archive's names are read once and kept.
bool AssetIndex::contains(const AssetName& a) {
    if (a.archive.empty()) {
        for (auto& f : folders_) {
            std::error_code ec;
            if (fs::is_regular_file(f / "Resources" / (a.name + ".png"), ec)) return true;
        }
        return false;
    }
    auto it = archives_.find(a.archive);
    if (it == archives_.end()) {
        // Names from same-named archives in several folders go into one list. If no folder has the
        // archive, the empty list is kept too, so its other entries are reported missing without
        // searching the disk again.
        std::vector<std::string> names;
        for (auto& f : folders_) {
            fs::path file = f / "Android" / a.archive;
            std::error_code ec;
            if (!fs::is_regular_file(file, ec)) continue;
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
                sqlite3_stmt* st = nullptr;
                // An archive is an SQLite database whose "sqlar" table has a row for each packed
                // file. If the table cannot be read, the file adds no names and its entries count
                // as missing.
                if (sqlite3_prepare_v2(db, "SELECT name FROM sqlar", -1, &st, nullptr) == SQLITE_OK) {
                    while (sqlite3_step(st) == SQLITE_ROW)
                        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                    sqlite3_finalize(st);
                }
            }
            // Also runs after a failed open, because SQLite usually hands out a connection even
            // then, and that has to be released; closing a null one does nothing.
            sqlite3_close(db);
        }
        // binary_search below needs the names in sorted order.
        std::sort(names.begin(), names.end());
        it = archives_.emplace(a.archive, std::move(names)).first;
    }
    return std::binary_search(it->second.begin(), it->second.end(), a.name);
}

std::vector<AssetName> missingAssets(const fs::path& sourceData, const fs::path& generatedData) {
    // One index serves the whole loop, so each archive is opened for its first name only, however
    // many entries are asked of it.
    AssetIndex index({sourceData, generatedData});
    std::vector<AssetName> out;
    for (auto& a : requiredAssets(sourceData))
        if (!index.contains(a)) out.push_back(a);
    return out;
}

} // namespace zk::assetcheck
