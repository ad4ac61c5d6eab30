/*
 * Turns settings text into checked values and hands each one to the setter registered for its key.
 * Text from readSettingsFile goes to applySettingsText, which cuts it into lines, splits each at
 * its first "=", finds the key in the table and checks the value by the key's kind before it calls
 * store. platformSettingKeys builds the platform's part of that table, with setters that write
 * straight into the eng::Settings they were given.
 */
#include "platform/desktop/SettingsFile.h"

#include "engine/Files.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Only the back loses "\r" too, so lines ending in CRLF read the same as those ending in LF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool printableAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

bool noControls(std::string_view s) {
    // As unsigned char, UTF-8 bytes (0x80 and up) pass; as negative signed values they would fail
    // the c < 0x20 test.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Addresses the game may open: https only, no white space or control characters.
bool httpsAddress(std::string_view s) {
    return s.empty() || (s.rfind("https://", 0) == 0 && s.size() > 8 && printableAscii(s));
}

// The number of bytes a strict standard Base64 text decodes to, or -1 when it is not one.
long base64Size(std::string_view s) {
    auto value = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '/';
    };
    // Empty text passes this test and decodes to 0 bytes.
    if (s.size() % 4 != 0) return -1;
    size_t pad = 0;
    // Only the last two characters may be "=". In "ab=c" the loop below still reaches the "=" and
    // refuses it.
    if (!s.empty() && s.back() == '=') ++pad;
    if (s.size() >= 2 && s[s.size() - 2] == '=') ++pad;
    for (size_t i = 0; i + pad < s.size(); ++i)
        if (!value(s[i])) return -1;
    // 1024 bytes take 1368 characters with two "=": 1368 / 4 * 3 - 2 = 1024.
    return long(s.size() / 4 * 3 - pad);
}

constexpr long kSaltBytes = 1024;

} // namespace

std::vector<SettingKey> platformSettingKeys(eng::Settings& s) {
    // Each setter keeps a reference to its field, so the settings object must outlive the returned
    // keys.
    auto into = [](std::string& field) { return [&field](const std::string& v) { field = v; }; };
    return {
        {"web_url", SettingKind::Address, into(s.web_url)},
        {"store_url", SettingKind::Address, into(s.store_url)},
        {"main_account_url", SettingKind::Address, into(s.main_account_url)},
        {"info_account_url", SettingKind::Address, into(s.info_account_url)},
        {"share_url_template", SettingKind::Address, into(s.share_url_template)},
        {"video_ready", SettingKind::Flag, [&s](const std::string& v) { s.video_ready = v == "true"; }},
        {"main_account_handle", SettingKind::Name, into(s.main_account_handle)},
    };
}

void applySettingsText(const std::vector<SettingKey>& keys, const std::string& text,
                       const std::string& sourceName) {
    std::string_view all = text;
    if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
    std::set<std::string, std::less<>> seen;
    int lineNo = 0;
    size_t pos = 0;
    // The <= gives a last line without a newline its turn; after a final newline it yields one
    // more empty line, which is skipped.
    while (pos <= all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = trim(all.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        // Throws, so the checks below need no return after it. Blank and comment lines were
        // counted too, so the number matches an editor's.
        auto fail = [&](const std::string& problem) {
            throw std::runtime_error(sourceName + ":" + std::to_string(lineNo) + ": " + problem);
        };
        if (line.empty() || line.front() == '#') continue;
        // The first "=" splits the line, so a value may itself contain "=", as Base64 padding
        // does.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) fail("expected \"key = value\"");
        std::string key(trim(line.substr(0, eq)));
        std::string_view value = trim(line.substr(eq + 1));
        if (key.empty()) fail("missing key before \"=\"");
        // The set lives for one call: a later text may set the same key again and override it.
        if (!seen.insert(key).second) fail("\"" + key + "\" is set twice");

        auto k = std::find_if(keys.begin(), keys.end(), [&](const SettingKey& c) { return c.name == key; });
        if (k == keys.end()) fail("unknown key \"" + key + "\"");
        switch (k->kind) {
        case SettingKind::Password:
            // Never echo a secret in an error.
            if (value.size() != 100 || !printableAscii(value))
                fail(key + " must be 100 printable ASCII characters without spaces (got " +
                     std::to_string(value.size()) + " characters)");
            break;
        case SettingKind::Salt: {
            long bytes = base64Size(value);
            if (bytes < 0) fail(key + " is not standard Base64");
            if (bytes != kSaltBytes)
                fail(key + " must hold 1024 bytes (it holds " + std::to_string(bytes) + ")");
            break;
        }
        case SettingKind::Address:
            if (!httpsAddress(value)) fail(key + " must be an https:// address without spaces");
            break;
        case SettingKind::Flag:
            if (value != "true" && value != "false") fail(key + " must be true or false");
            break;
        case SettingKind::Name:
            if (!noControls(value)) fail(key + " holds a control character");
            break;
        }
        // Stored as soon as its line passes, so an error further down leaves the earlier values in
        // place.
        k->store(std::string(value));
    }
}

std::string readSettingsFile(const std::string& path) {
    return eng::readRegularFile(path, kMaxSettingsBytes, "settings file");
}
