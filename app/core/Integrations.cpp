#include "app/core/Integrations.h"

#include <sstream>
#include <stdexcept>

namespace zarvok::integrations {

// Temporary minimal parser until the desktop settings file reader is wired in.
eng::Settings parseSettingsText(const std::string& text, const std::string& source) {
    eng::Settings s;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        auto trim = [](std::string v) {
            size_t a = v.find_first_not_of(" \t\r"), b = v.find_last_not_of(" \t\r");
            return a == std::string::npos ? std::string() : v.substr(a, b - a + 1);
        };
        std::string k = trim(line.substr(0, eq)), v = trim(line.substr(eq + 1));
        if (k == "pref_password")
            s.pref_password = v;
        else if (k == "pref_salt")
            s.pref_salt = v;
        else if (k == "web_url")
            s.web_url = v;
        else if (k == "store_url")
            s.store_url = v;
        else if (k == "main_account_url")
            s.main_account_url = v;
        else if (k == "info_account_url")
            s.info_account_url = v;
        else if (k == "main_account_handle")
            s.main_account_handle = v;
        else if (k == "share_url_template")
            s.share_url_template = v;
        else if (k == "video_ready")
            s.video_ready = v == "true";
        else
            throw std::runtime_error(source + ":" + std::to_string(n) + ": unknown key \"" + k + "\"");
    }
    return s;
}

eng::Settings mergeSettings(const eng::Settings& base, const eng::Settings& over,
                            const std::string& overText) {
    eng::Settings s = base;
    auto has = [&](const char* key) { return overText.find(key) != std::string::npos; };
    if (has("pref_password")) s.pref_password = over.pref_password;
    if (has("pref_salt")) s.pref_salt = over.pref_salt;
    if (has("web_url")) s.web_url = over.web_url;
    if (has("store_url")) s.store_url = over.store_url;
    if (has("main_account_url")) s.main_account_url = over.main_account_url;
    if (has("info_account_url")) s.info_account_url = over.info_account_url;
    if (has("main_account_handle")) s.main_account_handle = over.main_account_handle;
    if (has("share_url_template")) s.share_url_template = over.share_url_template;
    if (has("video_ready")) s.video_ready = over.video_ready;
    return s;
}

void fillHeadless(driver::Options& o) {
    (void)o;
}

} // namespace zarvok::integrations
