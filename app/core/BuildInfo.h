// What the build knows: its settings text, version and data folders.
#pragma once

namespace buildinfo {
const char* settingsText();
const char* version();
const char* sourceDataDir();
const char* generatedDataDir();
const char* installDataDir();
} // namespace buildinfo
