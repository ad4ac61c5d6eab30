// The settings file: plain `key = value` lines with `#` comment lines, giving the build settings
// (the addresses and the video's readiness the platform uses, and the keys a game adds: the save
// cipher's secrets, advert ids). Unknown keys and bad values are errors that name the source and
// the line.
#pragma once

#include "engine/Services.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// A settings file is a few lines; anything much larger is not one.
constexpr std::size_t kMaxSettingsBytes = 1 << 20;

// What a setting's value must be.
enum class SettingKind {
    Address,  // an https:// address without white space (or nothing)
    Flag,     // true or false
    Name,     // any text without control characters
    Password, // exactly 100 printable ASCII characters without spaces
    Salt,     // standard Base64 of exactly 1024 bytes
};

// One key a settings file may set, and where its checked value goes.
struct SettingKey {
    std::string name;
    SettingKind kind;
    std::function<void(const std::string& value)> store; // a Flag's value is "true" or "false"
};

// The keys of the platform's settings, stored into `settings`.
std::vector<SettingKey> platformSettingKeys(eng::Settings& settings);

// Stores the keys a settings text sets through `keys` (the others keep their values). Throws
// std::runtime_error ("SOURCE:LINE: problem") for a line without "=", an unknown key, a key set
// twice or a bad value; a secret is never echoed in the message.
void applySettingsText(const std::vector<SettingKey>& keys, const std::string& text,
                       const std::string& sourceName);
// The text of a settings file; throws std::runtime_error naming it when it is a folder, a FIFO or
// device, larger than kMaxSettingsBytes or unreadable.
std::string readSettingsFile(const std::string& path);
