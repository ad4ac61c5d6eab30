// Which external addresses the game may open: only https addresses taken from the build
// settings (the web page, the store link, the two account pages) and addresses made from the
// settings' share template with url-encoded text and link. Everything else is refused.
#pragma once

#include "engine/Services.h"

#include <regex>
#include <string>
#include <vector>

namespace desktop {

class UrlGuard {
  public:
    explicit UrlGuard(const eng::Settings& settings);
    bool allows(const std::string& url) const;
    // The share template with {text} and {url} filled in (url-encoded); "" without a usable
    // (https) template.
    std::string shareAddress(const std::string& text, const std::string& link) const;

    // Percent-encodes every byte but the unreserved characters (RFC 3986).
    static std::string urlEncode(const std::string& s);

  private:
    std::vector<std::string> exact_;
    std::string template_;
    bool hasTemplate_ = false;
    std::regex templatePattern_;
};

} // namespace desktop
