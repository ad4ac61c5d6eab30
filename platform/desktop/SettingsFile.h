// The settings file: plain `key = value` lines with `#` comment lines, giving the build settings
// (the preference cipher's secrets, addresses, advert ids). Unknown keys and bad values are
// errors that name the source and the line.
#pragma once

#include "engine/Services.h"

#include <cstddef>
#include <string>

// A settings file is a few lines; anything much larger is not one.
constexpr std::size_t kMaxSettingsBytes = 1 << 20;

// Parses a whole settings text into a fresh Settings. Throws std::runtime_error
// ("SOURCE:LINE: problem").
eng::Settings parseSettingsText(const std::string& text, const std::string& sourceName);
// Applies only the keys the text sets onto `settings` (an override file over the build's own).
void applySettingsText(eng::Settings& settings, const std::string& text, const std::string& sourceName);
// The text of a settings file; throws std::runtime_error naming it when it is a folder, a FIFO or
// device, larger than kMaxSettingsBytes or unreadable.
std::string readSettingsFile(const std::string& path);
// Reads and parses a settings file; throws std::runtime_error when it cannot be read (a folder, a
// FIFO or device, a file over kMaxSettingsBytes) or parsed.
eng::Settings loadSettingsFile(const std::string& path);
// Reads a settings file and applies it over `settings`.
void applySettingsFile(eng::Settings& settings, const std::string& path);
