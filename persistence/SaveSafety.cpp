/*
 * Decides whether a save can be read with the current settings, and copies its files before a
 * repair. requireReadable collects the stored texts and hands them to valuesReadable, which
 * derives the cipher once and tries the texts until one decodes; a failure becomes SaveRefused
 * with nothing written. copyAside works on the files alone and needs neither settings nor cipher.
 * No state is kept between calls.
 */
#include "persistence/SaveSafety.h"

#include "engine/Files.h"
#include "persistence/SaveCipher.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

// In WAL mode, commits may still sit in the "-wal" file, so the database file copied without it
// could lack the latest ones.
const char* const SaveSafety::kSaveFiles[3] = {"mossgate.db", "mossgate.db-wal", "prefs.journal"};

namespace {

// Whether a stored text decrypts, under the cipher, to text with the byte-order mark every
// stored value starts with. A wrong key gives valid padding now and then, the mark as well
// about once in sixteen million.
bool decodes(const std::string& stored, const AesCipher& cipher) {
    Bytes raw;
    if (!Base64::tryDecode(stored, raw) || raw.empty()) return false;
    try {
        Bytes plain = SaveCipher::decrypt(raw, cipher);
        return plain.size() >= 3 && plain[0] == 0xEF && plain[1] == 0xBB && plain[2] == 0xBF;
    } catch (const CipherError&) {
        return false;
    }
}

} // namespace

bool SaveSafety::valuesReadable(const std::vector<std::string>& storedTexts, const GameSettings& settings,
                                std::string& problem) {
    // Comes before the settings are checked, so a new, empty save passes even when no cipher pair
    // is set.
    if (storedTexts.empty()) return true;
    Bytes salt;
    if (settings.pref_password.empty() || settings.pref_salt.empty()) {
        problem = "the settings hold no cipher pair (pref_password, pref_salt)";
        return false;
    }
    if (!Base64::tryDecode(settings.pref_salt, salt)) {
        problem = "the settings' pref_salt is not Base64";
        return false;
    }
    AesCipher cipher = SaveCipher::deriveKeys(settings.pref_password, salt);
    // One readable text proves the pair: with 40 texts of which 39 are damaged, the save is still
    // accepted.
    for (auto& text : storedTexts)
        if (decodes(text, cipher)) return true;
    problem = "none of its " + std::to_string(storedTexts.size()) +
              " stored values can be read with the cipher pair of these settings";
    return false;
}

void SaveSafety::requireReadable(const eng::IPrefStorage& storage, const GameSettings& settings,
                                 const std::string& saveDir) {
    std::vector<std::string> texts;
    for (auto& k : storage.keys())
        texts.push_back(storage.get(k));
    std::string problem;
    if (valuesReadable(texts, settings, problem)) return;
    std::string source = settings.source.empty() ? "the settings in use" : settings.source;
    throw eng::SaveRefused("the save in " + saveDir + " cannot be read: " + problem +
                           " (settings: " + source +
                           "). It was written with another pair; nothing in it was changed. Start the game "
                           "with the settings that wrote it (--settings FILE or the build's "
                           "ZARVOK_SETTINGS_FILE).");
}

std::string SaveSafety::copyAside(const std::string& saveDir, const std::string& why, eng::ILog& log) {
    fs::path base = fs::path(saveDir) / ("backup-" + eng::fileTimestamp());
    fs::path dir = base;
    std::error_code ec;
    // A second copy within the same timestamp gets "-2", the next "-3", so an earlier backup keeps
    // its folder.
    for (int n = 2; fs::exists(dir, ec); ++n)
        dir = base.string() + "-" + std::to_string(n);
    eng::makePrivateSubfolder(dir.string());
    for (const char* name : kSaveFiles) {
        fs::path from = fs::path(saveDir) / name;
        // symlink_status does not follow links, so a symbolic link is skipped just like an absent
        // file.
        if (!fs::is_regular_file(fs::symlink_status(from, ec))) continue;
        fs::copy_file(from, dir / name, fs::copy_options::overwrite_existing, ec);
        if (ec)
            throw std::runtime_error("cannot copy " + from.string() + " into " + dir.string() + ": " +
                                     ec.message());
    }
    // Written after the copies, so a folder holding reason.txt got past each of them without an
    // error.
    eng::writeNewPrivateFile((dir / "reason.txt").string(), why + "\n");
    log.warning("save copied to " + dir.string() + " before a repair: " + why);
    return dir.string();
}
