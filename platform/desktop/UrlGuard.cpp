/*
 * Decides which addresses may be opened and builds share addresses that pass the same check. The
 * constructor turns the settings into a list of exact addresses and one regular expression made
 * from the share template; allows tests against both. shareAddress walks the template the same way
 * and fills it with urlEncode, whose output is just what the expression accepts at a placeholder.
 */
#include "platform/desktop/UrlGuard.h"

#include <algorithm>
#include <cctype>

namespace desktop {

namespace {

bool isHttps(const std::string& url) {
    return url.rfind("https://", 0) == 0 && url.size() > 8;
}

// No spaces, controls or non-ASCII bytes: what an address from the settings never contains and
// what a helper program could read as something else.
bool plainAscii(const std::string& url) {
    return std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c < 0x7F; });
}

std::string escapeRegex(const std::string& s) {
    // Without the backslashes a "." in the template would match any character and a "?" would make
    // the one before it optional.
    static const std::string special = R"(\^$.|?*+()[]{})";
    std::string out;
    for (char c : s) {
        if (special.find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

} // namespace

UrlGuard::UrlGuard(const eng::Settings& s) {
    // An empty or unusable setting is left out, so it adds nothing to what allows() accepts.
    for (const std::string* u : {&s.web_url, &s.store_url, &s.main_account_url, &s.info_account_url})
        if (isHttps(*u) && plainAscii(*u)) exact_.push_back(*u);
    if (isHttps(s.share_url_template) && plainAscii(s.share_url_template)) {
        template_ = s.share_url_template;
        hasTemplate_ = true;
        // Literal parts exactly; each placeholder only url-encoded characters.
        std::string pattern;
        size_t i = 0;
        while (i < template_.size()) {
            // npos is the largest size_t, so min gives the nearer placeholder, and npos only when
            // neither is left.
            size_t next = std::min(template_.find("{text}", i), template_.find("{url}", i));
            pattern +=
                escapeRegex(template_.substr(i, next == std::string::npos ? std::string::npos : next - i));
            if (next == std::string::npos) break;
            // "/", "&" and "?" match only in percent-encoded form, so a filled-in value cannot add
            // a path or parameter. "?t={text}" becomes "\?t=" followed by this group.
            pattern += "(?:[A-Za-z0-9._~-]|%[0-9A-Fa-f]{2})*";
            // "{text}" is 6 characters long and "{url}" 5.
            i = next + (template_.compare(next, 6, "{text}") == 0 ? 6 : 5);
        }
        templatePattern_ = std::regex(pattern);
    }
}

bool UrlGuard::allows(const std::string& url) const {
    if (!isHttps(url) || !plainAscii(url)) return false;
    if (std::find(exact_.begin(), exact_.end(), url) != exact_.end()) return true;
    // regex_match needs the whole address to fit, so nothing may precede or follow the template's
    // form.
    return hasTemplate_ && std::regex_match(url, templatePattern_);
}

std::string UrlGuard::shareAddress(const std::string& text, const std::string& link) const {
    if (!hasTemplate_) return "";
    std::string out;
    size_t i = 0;
    while (i < template_.size()) {
        size_t t = template_.find("{text}", i), u = template_.find("{url}", i);
        size_t next = std::min(t, u);
        // Filled text goes to out and is never scanned again, so a "{url}" inside the shared text
        // is not replaced.
        out += template_.substr(i, next == std::string::npos ? std::string::npos : next - i);
        if (next == std::string::npos) break;
        out += urlEncode(next == t ? text : link);
        i = next + (next == t ? 6 : 5);
    }
    return out;
}

std::string UrlGuard::urlEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum and the hex indices need values from 0 to 255. The bytes C3 A9 of
    // "é" become "%C3%A9".
    for (unsigned char c : s) {
        // The 0x80 limit keeps bytes encoded that some locale would count as letters.
        if (std::isalnum(c) && c < 0x80) {
            out += static_cast<char>(c);
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace desktop
