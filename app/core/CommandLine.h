// The command line of `zarvok`.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarvok {

// A command line that names something that is not there (a data folder without the game's data):
// reported like a wrong command line, with exit status 2.
class CommandLineError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

struct CommandLine {
    enum class Mode {
        Play,
        Run,
        CheckData,
        CheckScreens,
        PrefsDump,
        SaveExport,
        SaveImport,
        Simulate,
        Help,
        Version
    } mode = Mode::Play;
    std::string script;                 // run
    std::string saveFile;               // save export FILE, save import FILE
    std::string checkDir;               // check-data [DIR]
    std::string outDir;                 // check-screens --out DIR: the screenshots
    int sorties = 6;                    // check-screens --sorties N: how far the tour plays
    std::optional<std::string> saveDir; // --save-dir
    std::vector<std::string> dataDirs;  // --data-dir (repeatable)
    std::optional<std::string> settingsFile;
    int windowW = 540, windowH = 960;
    bool mute = false;
    bool raw = false;              // prefs dump --raw
    bool developer = false;        // --developer: the title's developer shortcut
    bool verbose = false;          // --verbose: log to stderr too
    long quitAfterFrames = 0;      // --quit-after-frames N: benchmarks, checks under a virtual display
    std::vector<std::string> rest; // arguments a mode passes on (simulate)
    std::string helpText;          // --help: the help of the command it followed
    Mode helpTopic = Mode::Play;   // --help: which command that was (Play: the game's own)
};

// Parses argv; throws std::invalid_argument with a one-line message on a wrong command line.
CommandLine parseCommandLine(const std::vector<std::string>& args);

} // namespace zarvok
