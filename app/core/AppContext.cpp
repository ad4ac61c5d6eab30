#include "app/core/AppContext.h"

#include "app/core/Autoplay.h"

#include "app/core/BuildInfo.h"
#include "app/core/GameSetup.h"
#include "app/core/Integrations.h"
#include "platform/desktop/Folders.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zarvok {

namespace fs = std::filesystem;

std::vector<std::string> resolveDataDirs(const CommandLine& cl) {
    if (!cl.dataDirs.empty()) return cl.dataDirs;
    std::error_code ec;
    if (fs::is_directory(fs::path(buildinfo::sourceDataDir()) / "Master", ec))
        return {buildinfo::sourceDataDir(), buildinfo::generatedDataDir()};
    return {buildinfo::installDataDir()};
}

std::string resolveSaveDir(const CommandLine& cl) {
    if (cl.saveDir) return *cl.saveDir;
    return desktop::defaultSaveDirPath();
}

eng::Settings parseSettings(const std::string& text, const std::string& source) {
    return integrations::parseSettingsText(text, source);
}

eng::Settings resolveSettings(const CommandLine& cl) {
    eng::Settings s = parseSettings(buildinfo::settingsText(), "build settings");
    if (cl.settingsFile) {
        std::ifstream in(*cl.settingsFile);
        if (!in) throw std::runtime_error("cannot read settings file " + *cl.settingsFile);
        std::stringstream ss;
        ss << in.rdbuf();
        eng::Settings over = parseSettings(ss.str(), *cl.settingsFile);
        s = integrations::mergeSettings(s, over, ss.str());
    }
    return s;
}

driver::Options headlessOptions(const std::string& saveDir, std::vector<std::string> dataDirs,
                                eng::Settings settings) {
    driver::Options o;
    o.saveDir = saveDir;
    o.dataDirs = std::move(dataDirs);
    o.settings = std::move(settings);
    o.launch = [](eng::Game& g) { launch(g); };
    integrations::fillHeadless(o);
    registerAutoplayCommands(o);
    return o;
}

} // namespace zarvok
