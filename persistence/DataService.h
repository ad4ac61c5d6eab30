// The record database: the player's lists (stages, weapons, deck, strategies, stories, purchases,
// enemies met) as rows of the SQLite file "mossgate.db" in the save folder, one table per record
// type. The game's single DataService opens the file once per process (SetUp) and keeps it open.
//
// In the game the tables live in the save database beside the stored values and DataService works
// on the save's own connection (persistence/SaveDatabase.h), so a game action's records and values
// commit together; tools and tests may open a folder's file on a connection of their own. A
// damaged file is copied and moved aside and a new one is started; needsTables() then tells
// start-up to create the tables as on a first launch.
//
// Every statement binds its values; table and column names come only from the record types.
#pragma once

#include "persistence/UserDeck.h"
#include "persistence/UserEnemy.h"
#include "persistence/UserRecord.h"
#include "persistence/UserShop.h"
#include "persistence/UserStage.h"
#include "persistence/UserStatus.h"
#include "persistence/UserStory.h"
#include "persistence/UserStrategy.h"
#include "persistence/UserWeapon.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {
class Game;
class ILog;
class Resources;
} // namespace eng

class DataService {
  public:
    static constexpr const char* kFileName = "mossgate.db";

    // The record database of `game` (made at start-up by the shell); nullptr when it has none.
    static DataService* find(eng::Game& game);
    // The same; throws when the game has none.
    static DataService& of(eng::Game& game);

    DataService();
    ~DataService();
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    // Opens "mossgate.db" in the game's persistent data folder (a new one copied from the game's
    // data folders when they hold one), logging its progress. When the tables are missing (a new
    // or replaced file) while the preference store says they exist, Status_isDBCreate is set back
    // to true so that start-up creates them.
    void SetUp(eng::Game& game);
    // The same for a given folder and log (tools); touches no preference and copies nothing in.
    void SetUp(const std::string& folder, eng::ILog& log);
    bool isOpen() const { return db_ != nullptr; }
    // True when one of the eight tables is missing (a new file, or a damaged one replaced).
    bool needsTables() const { return needsTables_; }
    // True when one of the eight tables exists and holds a row: the player's records, which only
    // the data reset may drop.
    bool holdsRecords();
    // Creates the tables that are missing, leaving the others and their rows as they are.
    void createMissingTables();
    // The file a damaged database was moved to in SetUp, if that happened.
    const std::string& movedAsidePath() const { return movedAside_; }

    // The save folder, and the database file in it.
    std::string dataPath;
    std::string fullPath;

    // Drops table T if it exists, then creates it afresh.
    template <UserRecord T> void create() { createTable(def<T>()); }
    // Inserts a new row; the ID assigned by the table is written back into data.
    template <UserRecord T> void insert(T& data) { data.ID = insertRow(def<T>(), values(data)); }
    // Every row of T in ascending ID order.
    template <UserRecord T> std::vector<T> read() {
        std::vector<T> out;
        for (auto& row : readRows(def<T>(), std::nullopt))
            out.push_back(fromRow<T>(row));
        return out;
    }
    template <UserRecord T> std::optional<T> findRow(int id) {
        auto rows = readRows(def<T>(), id);
        if (rows.empty()) return std::nullopt;
        return fromRow<T>(rows.front());
    }
    // Writes all columns of the record into the row with the same ID.
    template <UserRecord T> void update(const T& updateData) {
        updateRows(def<T>(), {rowOf(updateData)}, false);
    }
    // The same for every record of the list, in one transaction.
    template <UserRecord T> void update(const std::vector<T>& updateDataList) {
        std::vector<std::vector<int>> rows;
        for (auto& r : updateDataList)
            rows.push_back(rowOf(r));
        updateRows(def<T>(), rows, true);
    }
    template <UserRecord T> void remove(int id) { deleteRow(def<T>(), id); }
    template <UserRecord T> void remove(const std::vector<T>& deleteDataList) {
        for (auto& r : deleteDataList)
            deleteRow(def<T>(), r.ID);
    }

    // The eight tables, in the order start-up creates them.
    static const std::vector<std::string>& tableNames();
    // Every row of a table named by text (toString of each row, one per line), for dumps and
    // tools. Throws std::invalid_argument for a name that is not one of the eight tables.
    std::string dumpTable(std::string_view table);
    // The statement that creates a table, as executed (also for tests).
    static std::string createStatement(std::string_view table);

  private:
    struct TableDef {
        std::string name;
        std::vector<std::string> columns; // after ID
    };
    template <UserRecord T> static const TableDef& def() {
        static const TableDef d = [] {
            TableDef t{T::tableName, {}};
            for (auto& c : T::Columns())
                t.columns.push_back(c.name);
            return t;
        }();
        return d;
    }
    template <UserRecord T> static std::vector<int> values(const T& r) {
        std::vector<int> v;
        for (auto& c : T::Columns())
            v.push_back(r.*(c.member));
        return v;
    }
    template <UserRecord T> static std::vector<int> rowOf(const T& r) {
        std::vector<int> v{r.ID};
        for (auto& c : T::Columns())
            v.push_back(r.*(c.member));
        return v;
    }
    template <UserRecord T> static T fromRow(const std::vector<int>& row) {
        T r;
        r.ID = row[0];
        size_t i = 1;
        for (auto& c : T::Columns())
            r.*(c.member) = row[i++];
        return r;
    }
    static std::string createSql(const TableDef& t);

    // packed: the resources a new database is copied from when they hold one (may be null).
    void open(const std::string& folder, eng::ILog& log, const eng::Resources* packed);
    void attach(class SaveDatabase& save, eng::ILog& log);
    void close();
    void checkOpen() const;
    void createTable(const TableDef& t);
    int insertRow(const TableDef& t, const std::vector<int>& values);
    std::vector<std::vector<int>> readRows(const TableDef& t, std::optional<int> id);
    void updateRows(const TableDef& t, const std::vector<std::vector<int>>& rows, bool transaction);
    void deleteRow(const TableDef& t, int id);
    void exec(const char* sql, const std::string& what);
    sqlite3_stmt* prepare(const std::string& sql);
    [[noreturn]] void fail(const std::string& what) const;
    bool tablesMissing();
    bool tableExists(const std::string& name);

    sqlite3* db_ = nullptr;
    bool ownsConnection_ = true; // false when it is the save's own connection
    eng::ILog* log_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
    bool needsTables_ = false;
    std::string movedAside_;
};
