/*
 * Connects settings text, save storage and the headless driver to the game's own code. Setting
 * keys carry setters bound to one GameSettings, so parsing a text writes straight into that
 * object. Opening a save chooses between the database and the older journal file, moving the
 * values across when the database had no values table. The driver's callbacks reuse that opening
 * step and reach stored values through StoredValues, while headless games share one font measurer
 * behind a lock.
 */
#include "app/core/Integrations.h"

#include "persistence/DataService.h"
#include "persistence/SaveDatabase.h"
#include "persistence/SaveSafety.h"
#include "persistence/StoredValues.h"
#include "platform/desktop/FilePrefStorage.h"
#include "platform/render/OffscreenCanvas.h"
#include "platform/render/TtfTextMeasurer.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>

namespace zarvok::integrations {

std::vector<SettingKey> settingKeys(GameSettings& s) {
    std::vector<SettingKey> keys = platformSettingKeys(s);
    // Each setter holds a reference to a field of `s`, so the returned keys must not outlive that
    // settings object.
    auto into = [](std::string& field) { return [&field](const std::string& v) { field = v; }; };
    keys.push_back({"pref_password", SettingKind::Password, into(s.pref_password)});
    keys.push_back({"pref_salt", SettingKind::Salt, into(s.pref_salt)});
    keys.push_back({"advert_game_id", SettingKind::Name, into(s.advert_game_id)});
    keys.push_back({"advert_banner_id", SettingKind::Name, into(s.advert_banner_id)});
    keys.push_back({"notification_class", SettingKind::Name, into(s.notification_class)});
    return keys;
}

// Starts from default settings, so a key the text leaves out keeps its default.
GameSettings parseSettingsText(const std::string& text, const std::string& source) {
    GameSettings s;
    applySettingsText(s, text, source);
    return s;
}

void applySettingsText(GameSettings& settings, const std::string& text, const std::string& source) {
    ::applySettingsText(settingKeys(settings), text, source);
}

std::string readSettingsFile(const std::string& path) {
    // The leading :: is needed: without it the name would resolve to this function, which would
    // call itself without end.
    return ::readSettingsFile(path);
}

namespace {

// Fonts are opened once per process: every headless game shares the metrics.
std::shared_ptr<eng::ITextMeasurer> sharedMeasurer() {
    static std::mutex m;
    static std::shared_ptr<eng::ITextMeasurer> measurer;
    // Held across the check and the creation, so two threads cannot both build a measurer. If
    // building throws, the pointer stays null and the next call tries again.
    std::lock_guard<std::mutex> lock(m);
    if (!measurer) measurer = render::makeFontMeasurer();
    return measurer;
}

} // namespace

std::shared_ptr<eng::IPrefStorage> openSave(const std::string& saveDir, eng::ILog* log, bool readOnly) {
    struct Silent : eng::ILog {
        void info(const std::string&) override {}
        void warning(const std::string&) override {}
        void error(const std::string&) override {}
    };
    static Silent silent;
    // `log` may be null, but the steps below need a reference; the silent logger is static so that
    // it outlives this call.
    eng::ILog& out = log ? *log : silent;
    auto save = std::make_shared<SaveDatabase>(saveDir, log, SaveDatabase::Options{readOnly});
    std::filesystem::path journal = std::filesystem::path(saveDir) / FilePrefStorage::kFileName;
    std::error_code ec;
    // Anything in the old file's place (a link or a FIFO included) goes to FilePrefStorage, which
    // reads only a regular file and refuses the rest with a message naming it.
    if (!save->valuesTableWasMissing() ||
        !std::filesystem::exists(std::filesystem::symlink_status(journal, ec)))
        return save;
    if (readOnly)
        return std::make_shared<FilePrefStorage>(saveDir, log, FilePrefStorage::Options{.readOnly = true});

    // A damaged old file gives the values before the damage; the copy keeps the whole file.
    FilePrefStorage old(saveDir, log, {.readOnly = true});
    SaveSafety::copyAside(saveDir, "the stored values move from prefs.journal into mossgate.db", out);
    std::map<std::string, std::string> values;
    for (auto& k : old.keys())
        values[k] = old.get(k);
    // The order matters: copy aside, import, then remove. An exception from the copy or the import
    // leaves the journal in place.
    save->importValues(values);
    // The error_code overloads report a failed removal without throwing, so a leftover file does
    // not stop the save from opening.
    std::filesystem::remove(journal, ec);
    std::filesystem::remove(journal.string() + ".tmp", ec);
    out.info("save: " + std::to_string(values.size()) + " stored values moved from " +
             FilePrefStorage::kFileName + " into " + SaveDatabase::kFileName);
    return save;
}

void fillHeadless(driver::Options& o) {
    o.openPrefs = [](const std::string& saveDir, eng::ILog& log) -> std::shared_ptr<eng::IPrefStorage> {
        return openSave(saveDir, &log);
    };
    o.readPref = [](eng::Game& g, const std::string& key) -> std::optional<std::string> {
        // A missing key gives nullopt, which keeps it distinct from a key stored with an empty
        // value.
        if (!g.prefs().has(key)) return std::nullopt;
        return StoredValues::of(g).readEncString(key);
    };
    o.writePref = [](eng::Game& g, const std::string& key, const std::string& value) {
        StoredValues::of(g).writeEnc(key, value);
    };
    o.dumpPrefs = [](eng::Game& g) {
        auto keys = g.prefs().keys();
        // Sorted so that two dumps can be compared whatever order the storage lists its keys in.
        std::sort(keys.begin(), keys.end());
        std::ostringstream out;
        for (auto& k : keys)
            out << k << " " << StoredValues::of(g).readEncString(k) << "\n";
        return out.str();
    };
    o.dumpDb = [](eng::Game& g, const std::string& table) {
        // Prefers the running game's open database; otherwise a local service is set up on the
        // same data path and lasts only for this dump.
        if (auto* db = g.object<DataService>(); db && db->isOpen()) return db->dumpTable(table);
        DataService db;
        db.SetUp(g.app().persistentDataPath(), g.log());
        return db.dumpTable(table);
    };
    o.render = [](eng::Game& g, const std::string& png) { return render::renderToPng(g, png); };
    o.textMeasurer = [] { return sharedMeasurer(); };
}

} // namespace zarvok::integrations
