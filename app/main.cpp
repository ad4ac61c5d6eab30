// zarvok: plays the game in a window, or runs scenario scripts and tools headless.
#include "app/core/AppContext.h"
#include "app/core/BuildInfo.h"
#include "app/core/CommandLine.h"
#include "driver/Script.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

int runScenario(const zarvok::CommandLine& cl) {
    std::ifstream in(cl.script);
    if (!in) {
        std::cerr << "zarvok: cannot read script " << cl.script << "\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<driver::ScriptLine> lines;
    try {
        lines = driver::parseScript(ss.str());
    } catch (const std::exception& e) {
        std::cerr << cl.script << ":" << e.what() << "\n";
        return 1;
    }
    auto options = zarvok::headlessOptions(zarvok::resolveSaveDir(cl), zarvok::resolveDataDirs(cl),
                                           zarvok::resolveSettings(cl));
    options.verboseLog = cl.verbose;
    driver::Session session(options);
    auto result = driver::runScript(session, lines, cl.script, std::cout, std::cerr);
    return result.exitCode;
}

} // namespace

int main(int argc, char** argv) {
    zarvok::CommandLine cl;
    try {
        cl = zarvok::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "zarvok: " << e.what() << "\n";
        return 2;
    }
    try {
        switch (cl.mode) {
        case zarvok::CommandLine::Mode::Help:
            std::cout << zarvok::usageText();
            return 0;
        case zarvok::CommandLine::Mode::Version:
            std::cout << "zarvok " << buildinfo::version() << "\n";
            return 0;
        case zarvok::CommandLine::Mode::Run:
            return runScenario(cl);
        default:
            std::cerr << "zarvok: this mode is not available yet\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "zarvok: " << e.what() << "\n";
        return 1;
    }
}
