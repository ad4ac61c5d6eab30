// Index:
//   Checker        loading every table with the game's own reader, collecting problems
//   references     ids one table names that another must hold
//   runCheckData   the order of the checks, the hooks, the summary
#include "master/CheckData.h"

#include "engine/Resources.h"
#include "master/ArmMaster.h"
#include "master/AssetLoader.h"
#include "master/BattleLogMaster.h"
#include "master/EnemyMaster.h"
#include "master/GachaMaster.h"
#include "master/ShopExtraMaster.h"
#include "master/ShopItemMaster.h"
#include "master/ShopStrategyMaster.h"
#include "master/StageMaster.h"
#include "master/StoryManagerMaster.h"
#include "master/StoryMaster.h"
#include "master/StrategyMaster.h"
#include "master/TalkMaster.h"
#include "master/WeaponKinds.h"
#include "master/WorldMaster.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Stories the game itself plays: the main arc and the tutorial talks.
std::vector<int> fixedStories() {
    // Both ranges include their ends: 13 ids from 101 to 113 and 12 from 1001 to 1012. Each of
    // these 25 must have a header in the story manager table.
    std::vector<int> ids;
    for (int id = 101; id <= 113; ++id)
        ids.push_back(id);
    for (int id = 1001; id <= 1012; ++id)
        ids.push_back(id);
    return ids;
}
const int kStartStrategies[] = {101, 201, 301, 401, 501, 601, 701}; // owned by a new player
// These ids are also in kStartStrategies, so a missing one gives two problems, one as an owned
// strategy and one as part of the deck.
const int kStartDeck[] = {101, 201, 301, 401, 501};
// The id carries its place in its digits: 10101 / 10000 = world 1 and 10101 / 100 = area 101.
const int kFirstStage = 10101;

// A loaded table: its records with their file lines, and the file's name.
template <class T> struct Table {
    // The path asked for, plus the extension of the file that was found, since this name starts
    // the messages about the table.
    std::string file;
    std::vector<T> rows;
    // Runs parallel to rows: where(i) takes lines[i] as the file line of rows[i], so both must
    // keep the same order and length.
    std::vector<int> lines;
    // Set as soon as a file is found, even if its text then fails to load. It tells a missing
    // table from one without records.
    bool present = false;
    std::string where(size_t i) const { return file + ":" + std::to_string(lines[i]); }
};

// Holds the resources of the given data folders and the two tallies behind the summary. load()
// turns a path into a Table and reports what goes wrong on the way; the checks outside the class
// then compare the tables and report through problem().
class Checker {
  public:
    Checker(const std::vector<std::string>& dirs, std::ostream& out)
        : res_(dirs, AssetLoader::kArchiveFolder, nullptr), out_(out) {}

    // Prints at once instead of collecting, so messages appear in the order of the checks.
    void problem(const std::string& where, const std::string& text) {
        out_ << where << ": " << text << "\n";
        ++problems_;
    }
    int problems() const { return problems_; }
    int tables() const { return tables_; }
    const eng::Resources& resources() const { return res_; }

    // Reads a table with the game's reader; a missing table is a problem only when `required`.
    template <class Base, class T = std::remove_reference_t<decltype(std::declval<Base>().body[0])>>
    Table<T> load(const std::string& path, bool required = true) {
        Table<T> t;
        t.file = path;
        std::optional<std::string> file;
        // The first name that exists wins: a .csv hides a .txt of the same table, and the bare
        // name is tried last.
        for (const char* ext : {".csv", ".txt", ""}) {
            if ((file = res_.findFile(path + ext))) {
                t.file = path + ext;
                break;
            }
        }
        if (!file) {
            // The caller gets an empty table back, so loops over its rows do nothing and the run
            // goes on.
            if (required) problem(path, "no such master table in the data folders");
            return t;
        }
        std::ifstream in(*file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        t.present = true;
        ++tables_;
        Base loader;
        // A load error does not end the run. Whatever records the loader holds afterwards are
        // still taken over below and checked like any others.
        try {
            loader.loadText(ss.str(), t.file, nullptr);
        } catch (const MasterLoadError& e) {
            // The exception's text is printed as it stands, without a place in front, so the
            // problem is counted by hand here instead of through problem().
            out_ << e.what() << "\n";
            ++problems_;
        }
        // Lines the loader passed over without throwing become problems of their own, with their
        // own line number.
        for (auto& s : loader.skipped())
            problem(t.file + ":" + std::to_string(s.line), "can't load: " + s.text);
        t.rows = std::move(loader.body);
        t.lines = loader.recordLines();
        return t;
    }

    // Numbered tables that exist in any data folder: "Master/StageMaster/stage_master_" -> {1, 2}.
    std::set<int> numberedTables(const std::string& dir, const std::string& prefix) const {
        // A set, so a number found in two folders or with two extensions counts once, and the
        // caller visits the numbers in ascending order.
        std::set<int> out;
        // The whole file name has to match, so stage_master_1.csv counts and
        // stage_master_1.csv.bak does not. The prefix goes into the pattern unescaped and must not
        // contain characters special to a regex.
        std::regex re(prefix + "([0-9]+)(\\.csv|\\.txt)?");
        for (auto& d : res_.dataDirs()) {
            // With an error code the iterator does not throw; a data folder that lacks this
            // subfolder sets ec, which ends the loop for that folder.
            std::error_code ec;
            for (auto it = fs::directory_iterator(fs::path(d) / dir, ec);
                 !ec && it != fs::directory_iterator(); it.increment(ec)) {
                std::smatch m;
                std::string name = it->path().filename().string();
                if (std::regex_match(name, m, re)) out.insert(std::stoi(m[1]));
            }
        }
        return out;
    }

  private:
    eng::Resources res_;
    std::ostream& out_;
    int problems_ = 0;
    int tables_ = 0;
};

template <class T, class F> void duplicates(Checker& c, const Table<T>& t, const char* column, F key) {
    std::map<int, size_t> seen;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        auto [it, fresh] = seen.emplace(key(t.rows[i]), i);
        if (!fresh)
            c.problem(t.where(i), std::string(column) + " " + std::to_string(key(t.rows[i])) +
                                      " repeats line " + std::to_string(t.lines[it->second]));
    }
}

// The last sentence of a text, without its full stop ("あ。いい。" -> "いい").
std::string lastSentence(std::string text) {
    // Takes several bytes in UTF-8, so the steps below count with stop.size() and not with 1.
    const std::string stop = "。";
    // All closing stops must go before the search, or rfind would hit the last of them and the
    // result would be empty. "あ。いい。" becomes "あ。いい", and the remaining stop marks where the last
    // sentence starts. A text made of stops alone ends up empty.
    while (text.size() >= stop.size() && text.compare(text.size() - stop.size(), stop.size(), stop) == 0)
        text.resize(text.size() - stop.size());
    auto at = text.rfind(stop);
    return at == std::string::npos ? text : text.substr(at + stop.size());
}

// A battle log table: follow-up lines are found by position, chains must end inside the table
// and random picks need lines that may start a chain.
void checkLog(Checker& c, const Table<BattleLogMaster>& t) {
    // load() has already reported the missing file; going on would add a second message about a
    // missing starting line.
    if (!t.present) return;
    int n = int(t.rows.size());
    bool anyFirst = false;
    for (int i = 0; i < n; ++i) {
        const auto& r = t.rows[size_t(i)];
        // Ids count from 1 and i from 0, so the first record must have id 1.
        if (r.id != i + 1)
            c.problem(t.where(size_t(i)), "id " + std::to_string(r.id) + " is not the line's position " +
                                              std::to_string(i + 1) +
                                              " (follow-up lines are found by position)");
        // 0 ends a chain and is left out of the range test. In a table of 40 lines, 1 to 40 pass
        // and 41 is reported.
        if (r.next_id != 0 && (r.next_id < 1 || r.next_id > n))
            c.problem(t.where(size_t(i)),
                      "next_id " + std::to_string(r.next_id) + " names no line of this table");
        if (r.isFirst == 1) anyFirst = true;
    }
    // A table that was found but holds no records is reported here too.
    if (!anyFirst)
        c.problem(t.file, "no starting line (isFirst 1): random picks have nothing to choose from");
}

} // namespace

int runCheckData(const std::vector<std::string>& dataDirs, std::ostream& out) {
    return runCheckData(dataDirs, out, {});
}

// Loads the tables that refer to one another, compares their ids, then runs the hooks. The order
// matters because the sets of stage, weapon, strategy and story ids are filled by one step and
// looked up by later ones.
int runCheckData(const std::vector<std::string>& dataDirs, std::ostream& out,
                 const std::vector<CheckDataHook>& hooks) {
    Checker c(dataDirs, out);

    // These tables stay loaded for the whole run, because the checks below need ids from several
    // of them at once.
    auto worlds = c.load<WorldTable>("Master/worldmap_master");
    auto strategies = c.load<StrategyTable>("Master/strategy_master");
    auto arms = c.load<ArmTable>("Master/arm_master");
    auto storyHeads = c.load<StoryManagerTable>("Master/story_manager_master");
    auto bosses = c.load<EnemyTable>("Master/boss_enemy_master");
    auto enemies = c.load<EnemyTable>("Master/enemy_master");
    auto gacha = c.load<GachaTable>("Master/gacha_master");
    auto shopStrategies = c.load<ShopStrategyTable>("Master/shop_strategy");
    auto shopItems = c.load<ShopItemTable>("Master/shop_item");
    auto shopSpecials = c.load<ShopExtraTable>("Master/shop_special");
    // The logs are checked only against themselves, so none of them has to be kept.
    for (const char* log : {"Master/stage_log_master", "Master/battle_log_master", "Master/rest_log_master"})
        checkLog(c, c.load<BattleLogTable>(log));

    duplicates(c, worlds, "world_id", [](auto& r) { return r.world_id; });
    duplicates(c, strategies, "strategy_id", [](auto& r) { return r.strategy_id; });
    duplicates(c, arms, "arm_id", [](auto& r) { return r.arm_id; });
    duplicates(c, storyHeads, "story_manager_id", [](auto& r) { return r.story_manager_id; });
    duplicates(c, bosses, "id", [](auto& r) { return r.id; });

    // Stages, one table per world.
    std::set<int> stageIds, areaIds;
    // The worlds to check come from the file names present, not from the world table.
    auto worldsWithStages = c.numberedTables("Master/StageMaster", "stage_master_");
    if (worldsWithStages.empty()) c.problem("Master/StageMaster", "no stage tables (stage_master_1 …)");
    for (int w : worldsWithStages) {
        auto stages = c.load<StageTable>("Master/StageMaster/stage_master_" + std::to_string(w));
        duplicates(c, stages, "stage_id", [](auto& r) { return r.stage_id; });
        for (size_t i = 0; i < stages.rows.size(); ++i) {
            int id = stages.rows[i].stage_id;
            // The leading digits name the world: 10203 / 10000 = 1 belongs in stage_master_1,
            // while 20101 in that file is reported.
            if (id / 10000 != w)
                c.problem(stages.where(i),
                          "stage " + std::to_string(id) + " is not in world " + std::to_string(w));
            // Recorded even when the world is wrong, so that talk lines and bosses naming this
            // stage are not reported as well.
            stageIds.insert(id);
            // Dropping the last two digits gives the area: 10203 / 100 = 102.
            areaIds.insert(id / 100);
        }
    }
    // Without any stage table the message above has said enough, so this one is held back.
    if (!worldsWithStages.empty() && !stageIds.count(kFirstStage))
        c.problem("Master/StageMaster/stage_master_1", "the first stage 10101 is missing");

    // Every area with stages has its talk, and every talk line belongs to a stage. A talk runs two
    // to six lines, and no line is said twice anywhere.
    std::map<std::string, std::string> said;
    for (int area : areaIds) {
        // The table is required, so load() itself reports an area without talk: area 102 needs
        // stage_talk102.
        auto talk = c.load<TalkTable>("Master/TalkMaster/stage_talk" + std::to_string(area));
        // Counts the lines of each stage in this area's table. A stage gets an entry with its
        // first line, so the test for two to six applies to stages that talk at all.
        std::map<int, int> lines;
        for (size_t i = 0; i < talk.rows.size(); ++i) {
            const auto& r = talk.rows[i];
            if (!stageIds.count(r.stage_id))
                c.problem(talk.where(i), "stage_id " + std::to_string(r.stage_id) + " names no stage");
            ++lines[r.stage_id];
            // The map outlives the loop over the areas, so a repeat is found across talk tables
            // too. It keeps the first place a text was said, and later repeats all point there.
            auto [it, fresh] = said.emplace(r.text, talk.where(i));
            if (!fresh)
                c.problem(talk.where(i), "the line 「" + r.text + "」 is said at " + it->second + " too");
        }
        for (auto [stage, n] : lines)
            if (n < 2 || n > 6)
                c.problem(talk.file, "stage " + std::to_string(stage) + " talks " + std::to_string(n) +
                                         (n == 1 ? " line" : " lines") + " (a talk runs two to six)");
    }
    for (size_t i = 0; i < bosses.rows.size(); ++i)
        if (!stageIds.count(bosses.rows[i].id))
            c.problem(bosses.where(i), "boss id " + std::to_string(bosses.rows[i].id) + " names no stage");
    for (size_t i = 0; i < worlds.rows.size(); ++i) {
        int area = worlds.rows[i].world_id;
        // An area is tested only if its world has a stage table. Area 205 belongs to world 205 /
        // 100 = 2, so with stage_master_1 alone it is passed over.
        if (worldsWithStages.count(area / 100) && !areaIds.count(area))
            c.problem(worlds.where(i),
                      "area " + std::to_string(area) + " has no stages in its world's table");
    }

    // Weapons: the picture of a weapon is its kind (arm_id mod 100), so its title must name it.
    std::set<int> armIds;
    for (size_t i = 0; i < arms.rows.size(); ++i) {
        const auto& a = arms.rows[i];
        // Collected in the same pass for the draw pools below, including weapons whose kind or
        // title is reported here.
        armIds.insert(a.arm_id);
        // For arm_id 203 the kind is 203 % 100 = 3, with the picture Arm/weapon3. The null case
        // has to come first, since the title test dereferences the kind.
        const WeaponKind* kind = weaponKind(a.arm_id % 100);
        if (!kind)
            c.problem(arms.where(i), "arm_id " + std::to_string(a.arm_id) +
                                         " ends in no weapon kind 01-10 (no picture Arm/weapon" +
                                         std::to_string(a.arm_id % 100) + ")");
        else if (!titleNamesKind(a.title, *kind))
            c.problem(arms.where(i), "weapon " + std::to_string(a.arm_id) + " 「" + a.title +
                                         "」 shows the picture of a " + std::string(kind->drawing) +
                                         " (Arm/weapon" + std::to_string(kind->kind) +
                                         ") but its title names no " + std::string(kind->label));
    }

    // Every weapon has its own description: no two end in the same sentence.
    std::map<std::string, size_t> endings;
    for (size_t i = 0; i < arms.rows.size(); ++i) {
        std::string ending = lastSentence(arms.rows[i].description);
        // Without this, two weapons with empty descriptions would count as ending alike.
        if (ending.empty()) continue;
        auto [it, fresh] = endings.emplace(ending, i);
        if (!fresh)
            c.problem(arms.where(i), "weapon " + std::to_string(arms.rows[i].arm_id) + " ends 「" + ending +
                                         "」 like " + arms.where(it->second));
    }

    // Weapons of the draw pools.
    for (size_t i = 0; i < gacha.rows.size(); ++i)
        if (!armIds.count(gacha.rows[i].weapon_id))
            c.problem(gacha.where(i),
                      "weapon_id " + std::to_string(gacha.rows[i].weapon_id) + " names no weapon");

    // Strategies of the starting deck and of the shop.
    std::set<int> strategyIds;
    // Filled outside the test below, because the shop's strategies are looked up in it as well.
    for (auto& s : strategies.rows)
        strategyIds.insert(s.strategy_id);
    // A missing table is already reported; without this test it would bring twelve more messages,
    // seven for the owned strategies and five for the deck.
    if (strategies.present) {
        for (int id : kStartStrategies)
            if (!strategyIds.count(id))
                c.problem(strategies.file, "starting strategy " + std::to_string(id) + " is missing");
        for (int id : kStartDeck)
            if (!strategyIds.count(id))
                c.problem(strategies.file, "starting deck strategy " + std::to_string(id) + " is missing");
    }
    // The shop asks "「title」の作戦は…": a title ending in 作戦 would say it twice.
    const std::string plan = "作戦";
    for (size_t i = 0; i < strategies.rows.size(); ++i) {
        const std::string& title = strategies.rows[i].title;
        // The length is tested first: for a shorter title the unsigned subtraction would wrap
        // round and compare() would throw std::out_of_range.
        if (title.size() >= plan.size() && title.compare(title.size() - plan.size(), plan.size(), plan) == 0)
            c.problem(strategies.where(i), "strategy " + std::to_string(strategies.rows[i].strategy_id) +
                                               " 「" + title +
                                               "」 ends in 作戦: the shop's question would say 作戦 twice");
    }
    for (size_t i = 0; i < shopStrategies.rows.size(); ++i)
        if (!strategyIds.count(shopStrategies.rows[i].strategy_id))
            c.problem(shopStrategies.where(i), "strategy_id " +
                                                   std::to_string(shopStrategies.rows[i].strategy_id) +
                                                   " names no strategy");

    // Stories: every header has its lines, and every story the game or the shop plays has both.
    std::set<int> storyIds;
    for (size_t i = 0; i < storyHeads.rows.size(); ++i) {
        int id = storyHeads.rows[i].story_manager_id;
        storyIds.insert(id);
        // The lines of a story sit in a table named after its header's id, so header 105 needs
        // story_master_105, and load() reports it when absent.
        auto lines = c.load<StoryTable>("Master/story_master_" + std::to_string(id));
        // The test of present keeps a missing file from being reported again as a story without
        // lines.
        if (lines.present && lines.rows.empty()) c.problem(lines.file, "the story has no lines");
    }
    if (storyHeads.present)
        for (int id : fixedStories())
            if (!storyIds.count(id))
                c.problem(storyHeads.file, "story " + std::to_string(id) + " has no header");
    // A header is enough here, because the loop over the headers has already asked for the lines
    // of each one.
    for (size_t i = 0; i < shopSpecials.rows.size(); ++i)
        if (!storyIds.count(shopSpecials.rows[i].story_id))
            c.problem(shopSpecials.where(i),
                      "story_id " + std::to_string(shopSpecials.rows[i].story_id) + " names no story");

    (void)enemies;
    (void)shopItems;

    // Archive entries the game would refuse to read for their size.
    for (const char* name : {"musicasset", "bgasset", "worldasset", "storyresourceassetbundle"}) {
        std::string path = std::string(AssetLoader::kArchiveFolder) + "/" + name;
        auto file = c.resources().findFile(path);
        // An absent archive is not counted as a problem by this check.
        if (!file) continue;
        try {
            // Opened directly and not through AssetLoader, which needs a running game and turns
            // the reason of a failure into a log line. Here the exception's text becomes the
            // problem.
            eng::Archive archive(*file);
            for (auto& [entry, bytes] : archive.oversized())
                c.problem(path, "entry " + entry + " declares " + std::to_string(bytes) +
                                    " bytes, more than the " + std::to_string(eng::Archive::kMaxEntryBytes) +
                                    " an entry may hold");
        } catch (const std::exception& e) {
            c.problem(path, e.what());
        }
    }

    // ---- further checks -----------------------------------------------------------------------
    // The pictures and sounds the tables ask for (zk_assetcheck's list of missing names) join
    // here through a hook the app passes in; zk_master itself does not link the tools.
    int extra = 0;
    // An empty std::function would throw when called, so it is skipped. Hooks print their own
    // problems and return a count, which is kept apart from the checker's tally until the total is
    // made.
    for (auto& hook : hooks)
        if (hook) extra += hook(dataDirs, out);

    int total = c.problems() + extra;
    if (total == 0)
        out << "check-data: " << c.tables() << " master tables read, no problems\n";
    else
        out << "check-data: " << total << (total == 1 ? " problem" : " problems") << "\n";
    // Tells only whether there was a problem; the number stands in the summary line.
    return total == 0 ? 0 : 1;
}
