// The pieces of the game that the app wires into the platform-neutral driver and start-up:
// settings parsing, the preference storage, stored-value access, screenshots and text metrics.
#pragma once

#include "driver/Session.h"
#include "engine/Services.h"
#include "persistence/GameSettings.h"
#include "platform/desktop/SettingsFile.h"

#include <string>
#include <vector>

namespace zarvok::integrations {

// Every key of a settings file: the platform's and the game's, stored into `settings`.
std::vector<SettingKey> settingKeys(GameSettings& settings);
// A whole settings text parsed into fresh settings. Throws std::runtime_error ("SOURCE:LINE: ...").
GameSettings parseSettingsText(const std::string& text, const std::string& source);
// Only the keys a settings text sets replace those of `settings` (an override over the build's own).
void applySettingsText(GameSettings& settings, const std::string& text, const std::string& source);
// The text of a settings file (a regular file of bounded size); throws naming it.
std::string readSettingsFile(const std::string& path);
void fillHeadless(driver::Options& options);
// Opens the save of a folder as the game does: the save database, with the stored values of an
// older save (prefs.journal) moved into it on the first start (the old file is copied aside and
// removed only once the move has committed). Read only (tools): an unmoved older save is read
// from its own file, and nothing is changed.
std::shared_ptr<eng::IPrefStorage> openSave(const std::string& saveDir, eng::ILog* log,
                                            bool readOnly = false);

} // namespace zarvok::integrations
