/*
 * Builds SQL from the column lists of the record types and runs it on one SQLite connection,
 * either borrowed from the save database or opened here. SetUp() picks the connection and must
 * come before any query. The record templates pass a TableDef and plain int rows to the untyped
 * methods below, which get their statements from the cache in prepare(). SQLite failures met here
 * are thrown as std::runtime_error through fail(). close() ends the cached statements and must run
 * while their connection is still open.
 */
#include "persistence/DataService.h"

#include "engine/Files.h"
#include "engine/Game.h"
#include "persistence/Keys.h"
#include "persistence/SaveDatabase.h"
#include "persistence/StoredValues.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

template <class... Ts> struct TypeList {};
// In the order start-up creates them.
using AllTables =
    TypeList<UserStage, UserStatus, UserWeapon, UserDeck, UserStory, UserStrategy, UserShop, UserEnemy>;

// Finds the record type whose table has this name and calls f with a null pointer that only
// carries the type, so f must not dereference it. The fold stops at the first match; false means
// that no table matched and f was not called.
template <class F, class... Ts> bool forTable(std::string_view name, F&& f, TypeList<Ts...>) {
    return ((name == Ts::tableName ? (f(static_cast<Ts*>(nullptr)), true) : false) || ...);
}

// Double quotes make SQLite read the name as an identifier. The name goes in unchanged, so it must
// not contain a double quote itself.
std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

} // namespace

DataService* DataService::find(eng::Game& game) {
    return game.object<DataService>();
}

DataService& DataService::of(eng::Game& game) {
    if (DataService* db = find(game)) return *db;
    throw std::runtime_error("the record database (DataService) is not set up");
}

DataService::DataService() = default;

DataService::~DataService() {
    close();
}

const std::vector<std::string>& DataService::tableNames() {
    // Built on the first call and shared afterwards. The inner lambda unpacks the type list, which
    // keeps the names in the order of AllTables.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        [&]<class... Ts>(TypeList<Ts...>) { (n.push_back(Ts::tableName), ...); }(AllTables{});
        return n;
    }();
    return names;
}

// ---- opening ---------------------------------------------------------------------------------

void DataService::SetUp(eng::Game& g) {
    // A save database with an open connection is shared, so that records and stored values can go
    // into one transaction. With other preference storage the file gets a connection of its own.
    if (auto* save = dynamic_cast<SaveDatabase*>(&g.prefs()); save && save->connection())
        attach(*save, g.log());
    else
        open(g.app().persistentDataPath(), g.log(), &g.resources());
    // On a first launch the flag still reads as its default, true, so nothing is logged or
    // written. Only a false flag contradicts the missing tables.
    if (needsTables_ && !StoredValues::of(g).readEnc(prefkey::Status_isDBCreate)) {
        g.log().warning("DBError: the record tables are missing; they are created afresh at start-up");
        StoredValues::of(g).writeEnc(prefkey::Status_isDBCreate, true);
    }
}

void DataService::SetUp(const std::string& folder, eng::ILog& log) {
    open(folder, log, nullptr);
}

void DataService::open(const std::string& folder, eng::ILog& log, const eng::Resources* packed) {
    // Leaves db_ null until the new connection is there, so a failure in the steps below leaves
    // the service not open.
    close();
    log_ = &log;
    movedAside_.clear();
    log.info("DBError: Start");
    dataPath = folder;
    log.info("DBError: " + folder);
    log.info("DBError: Sc");
    fullPath = dataPath + "/" + kFileName; // "{0}/{1}"
    log.info("DBError: path:" + fullPath);

    std::error_code ec;
    // The save folder and the database are its owner's alone; a link in the database's place is
    // refused, never followed (SQLite's journal files take the database's permissions).
    eng::makePrivateFolder(dataPath);
    eng::securePrivateFile(fullPath, false);
    if (!fs::exists(fullPath, ec)) {
        log.info("Database not in Persistent path");
        // A database packed with the game's data is copied in when there is one; otherwise
        // SQLite creates an empty file below.
        if (auto file = packed ? packed->findFile(kFileName) : std::nullopt) {
            fs::copy_file(*file, fullPath, fs::copy_options::overwrite_existing, ec);
            if (ec)
                throw std::runtime_error("cannot copy the packed database to " + fullPath + ": " +
                                         ec.message());
            log.info("DBError: path:" + fullPath);
            log.info("Database written");
        }
    }

    db_ = SaveDatabase::openConnection(fullPath, log, &movedAside_);
    ownsConnection_ = true;
    // Has to follow the opening, because the check queries the schema through db_.
    needsTables_ = tablesMissing();
    log.info("Final PATH: " + fullPath);
}

void DataService::attach(SaveDatabase& save, eng::ILog& log) {
    close();
    log_ = &log;
    log.info("DBError: Start");
    dataPath = save.folder();
    log.info("DBError: " + dataPath);
    log.info("DBError: Sc");
    fullPath = save.path();
    log.info("DBError: path:" + fullPath);
    db_ = save.connection();
    // The connection is borrowed: close() finalises the statements made here but leaves closing it
    // to the SaveDatabase.
    ownsConnection_ = false;
    movedAside_ = save.movedAsidePath();
    needsTables_ = tablesMissing();
    log.info("Final PATH: " + fullPath);
}

void DataService::close() {
    // Statements go first, since sqlite3_close() refuses a connection that still has unfinalised
    // ones. A second call finds an empty cache and a null db_ and does nothing.
    for (auto& [sql, st] : statements_)
        sqlite3_finalize(st);
    statements_.clear();
    if (db_ && ownsConnection_) sqlite3_close(db_);
    db_ = nullptr;
}

bool DataService::tableExists(const std::string& name) {
    sqlite3_stmt* st = prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    // count(*) gives one row even when nothing matches, so any other result is an error and not a
    // missing table.
    if (sqlite3_step(st) != SQLITE_ROW) fail("reading the schema");
    bool present = sqlite3_column_int(st, 0) > 0;
    // Ends the read, so that the cached statement does not keep a read transaction open. The value
    // was fetched before, as the column is no longer available after a reset.
    sqlite3_reset(st);
    return present;
}

bool DataService::holdsRecords() {
    for (auto& name : tableNames()) {
        // Preparing a SELECT on a missing table would fail, so such a table is skipped and counts
        // as empty.
        if (!tableExists(name)) continue;
        sqlite3_stmt* rows = prepare("SELECT EXISTS (SELECT 1 FROM " + quoted(name) + ")");
        if (sqlite3_step(rows) != SQLITE_ROW) fail("reading " + name);
        bool any = sqlite3_column_int(rows, 0) != 0;
        sqlite3_reset(rows);
        if (any) return true;
    }
    return false;
}

void DataService::createMissingTables() {
    [&]<class... Ts>(TypeList<Ts...>) {
        (exec(createSql(def<Ts>()).c_str(), std::string("creating ") + Ts::tableName), ...);
    }(AllTables{});
    needsTables_ = false;
}

bool DataService::tablesMissing() {
    for (auto& name : tableNames())
        if (!tableExists(name)) return true;
    return false;
}

// ---- statements ------------------------------------------------------------------------------

void DataService::checkOpen() const {
    if (!db_) throw std::runtime_error("the database is not open (DataService::SetUp was not called)");
}

// Reads SQLite's latest error message, so call it before another SQLite call on this connection
// can replace that message.
void DataService::fail(const std::string& what) const {
    throw std::runtime_error("database " + fullPath + ": " + what + ": " +
                             (db_ ? sqlite3_errmsg(db_) : "not open"));
}

// Returns the cached statement for this exact SQL text, compiling it on first use. The cache owns
// it: callers reset it when done and do not finalise it. A repeated request rewinds the same
// statement and clears its values, so two loops with the same SQL must not overlap. tableExists()
// thus compiles its query once and only binds another name for each table.
sqlite3_stmt* DataService::prepare(const std::string& sql) {
    checkOpen();
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) fail("preparing " + sql);
    statements_[sql] = st;
    return st;
}

void DataService::exec(const char* sql, const std::string& what) {
    checkOpen();
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(what);
}

// Record columns are integers that may be NULL. With autoincrement, SQLite does not give the ID of
// a deleted row to a later one.
std::string DataService::createSql(const TableDef& t) {
    std::string sql = "create table if not exists " + quoted(t.name) + "(\n";
    sql += quoted("ID") + " integer primary key autoincrement not null";
    for (auto& c : t.columns)
        sql += ",\n" + quoted(c) + " integer";
    sql += ")";
    return sql;
}

std::string DataService::createStatement(std::string_view table) {
    std::string sql;
    if (!forTable(
            table, [&]<class T>(T*) { sql = createSql(def<T>()); }, AllTables{}))
        throw std::invalid_argument("no record table named \"" + std::string(table) + "\"");
    return sql;
}

// Existing rows are lost and the IDs start from 1 again, unlike createMissingTables(), which keeps
// both. Cached statements for the table remain usable, because SQLite recompiles them after a
// schema change.
void DataService::createTable(const TableDef& t) {
    checkOpen();
    if (log_) log_->info("Create DB 3");
    std::string drop = "drop table if exists " + quoted(t.name);
    exec(drop.c_str(), "dropping " + t.name);
    if (log_) log_->info("Create DB 4");
    std::string create = createSql(t);
    exec(create.c_str(), "creating " + t.name);
    if (log_) log_->info("Create DB 5");
}

// Expects one value per column in the order of t.columns, without the ID, which SQLite assigns.
// Columns A and B give ("A","B") VALUES (?,?), with values[0] bound to parameter 1, as SQLite
// counts parameters from 1.
int DataService::insertRow(const TableDef& t, const std::vector<int>& values) {
    std::string sql = "INSERT INTO " + quoted(t.name) + " (";
    std::string marks;
    for (size_t i = 0; i < t.columns.size(); ++i) {
        sql += (i ? "," : "") + quoted(t.columns[i]);
        marks += i ? ",?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    sqlite3_stmt* st = prepare(sql);
    for (size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_int(st, int(i + 1), values[i]);
    int rc = sqlite3_step(st);
    // Reset before the check, so that a failed insert does not leave the cached statement active.
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) fail("inserting into " + t.name);
    return int(sqlite3_last_insert_rowid(db_));
}

// Each row holds the ID at index 0 and then the columns in table order, the layout fromRow()
// expects: three columns make rows of four ints. An unknown id gives an empty list, not an error.
std::vector<std::vector<int>> DataService::readRows(const TableDef& t, std::optional<int> id) {
    std::string sql = "SELECT " + quoted("ID");
    for (auto& c : t.columns)
        sql += "," + quoted(c);
    sql += " FROM " + quoted(t.name);
    if (id) sql += " WHERE " + quoted("ID") + " = ?1";
    sql += " ORDER BY " + quoted("ID");
    if (id) sql += " LIMIT 1";
    sqlite3_stmt* st = prepare(sql);
    if (id) sqlite3_bind_int(st, 1, *id);
    std::vector<std::vector<int>> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<int> row(t.columns.size() + 1);
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = sqlite3_column_int(st, int(i)); // an empty cell reads as 0
        rows.push_back(std::move(row));
    }
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) fail("reading " + t.name);
    return rows;
}

// Each row must be laid out as by rowOf(), with the ID first. For columns A and B the SQL is SET
// "A" = ?2,"B" = ?3 WHERE "ID" = ?1, so row {7, 5, 9} binds straight across and sets A to 5 and B
// to 9 in row 7. An ID that is not in the table changes nothing and raises no error.
void DataService::updateRows(const TableDef& t, const std::vector<std::vector<int>>& rows, bool transaction) {
    std::string sql = "UPDATE " + quoted(t.name) + " SET ";
    for (size_t i = 0; i < t.columns.size(); ++i)
        sql += (i ? "," : "") + quoted(t.columns[i]) + " = ?" + std::to_string(i + 2);
    sql += " WHERE " + quoted("ID") + " = ?1";
    sqlite3_stmt* st = prepare(sql);
    // A savepoint, so that the update joins a game action's transaction when one is open.
    if (transaction) exec("SAVEPOINT update_rows", "starting a transaction on " + t.name);
    try {
        for (auto& row : rows) {
            sqlite3_reset(st);
            for (size_t i = 0; i < row.size(); ++i)
                sqlite3_bind_int(st, int(i + 1), row[i]);
            int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) fail("updating " + t.name);
        }
        if (transaction) exec("RELEASE update_rows", "committing the update of " + t.name);
    } catch (...) {
        // Some errors make SQLite roll back the whole transaction by itself; autocommit is then on
        // again and the savepoint is gone. Otherwise ROLLBACK TO undoes the rows but keeps the
        // savepoint, so RELEASE must follow to remove it. An outer transaction stays open for its
        // owner to end. The results are ignored so that the first error is the one rethrown.
        if (transaction && !sqlite3_get_autocommit(db_)) {
            sqlite3_exec(db_, "ROLLBACK TO update_rows", nullptr, nullptr, nullptr);
            sqlite3_exec(db_, "RELEASE update_rows", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

// Deleting an ID that is not in the table succeeds without effect.
void DataService::deleteRow(const TableDef& t, int id) {
    sqlite3_stmt* st = prepare("DELETE FROM " + quoted(t.name) + " WHERE " + quoted("ID") + " = ?1");
    sqlite3_bind_int(st, 1, id);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) fail("deleting from " + t.name);
}

// The matched type selects read<T>(), so the lines come in ascending ID order; an empty table
// gives an empty string.
std::string DataService::dumpTable(std::string_view table) {
    std::ostringstream out;
    if (!forTable(
            table,
            [&]<class T>(T*) {
                for (auto& r : read<T>())
                    out << r.toString() << "\n";
            },
            AllTables{}))
        throw std::invalid_argument("no record table named \"" + std::string(table) + "\"");
    return out.str();
}
