// What the build knows: its settings text, version and data folders.
#pragma once

namespace buildinfo {
const char* settingsText();
// The settings file the build was configured with (or its generated development pair).
const char* settingsPath();
const char* version();
const char* sourceDataDir();
const char* generatedDataDir();
const char* installDataDir();
} // namespace buildinfo
