#include "app/core/CommandLine.h"

#include <stdexcept>

namespace zarvok {

std::string usageText() {
    return R"(usage: zarvok [OPTIONS]                 play in a window
       zarvok run SCRIPT [OPTIONS]      play a scenario script headless under a fake clock
       zarvok check-data [DIR]          check every master table, layout, picture and sound
       zarvok check-screens [--out DIR] [--sorties N] [OPTIONS]
                                        play the game headless through its screens, save a
                                        screenshot of each and report what looks unfinished
       zarvok prefs dump [--raw] [OPTIONS]  print the stored player values
       zarvok simulate [--players N] [--seed S] [--strategy casual|engaged|all]
                       [--regions A-B] [--csv FILE] [--data-dir DIR]
                                        play thousands of sorties by the game's rules and print
                                        the balance curves (zarvok simulate --help)

options:
  --save-dir DIR        save folder (default $XDG_DATA_HOME/zarvok, ~/.local/share/zarvok)
  --data-dir DIR        read-only data folder (repeatable; default: the build's or installed data)
  --settings FILE       settings file (key = value lines) overriding the build's settings
  --windowed-size WxH   window size (default 540x960)
  --mute                no sound
  --developer           show the developer shortcut on the title screen
  --verbose             also print the debug log to stderr
  --quit-after-frames N quit after N frames (benchmarks, checks under a virtual display)
  --help, --version

One game per save folder: the window and `run` hold the folder while they run, and a second
one on the same folder stops with "another Zarvok is already using the save folder ...".
`prefs dump` and `check-data` only read and work beside a running game.

exit status: 0 done; 1 an error, or a failed expectation in a script; 2 a wrong command line,
no display, or the save folder in use by another Zarvok
)";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    size_t i = 0;
    auto value = [&](const std::string& opt) -> std::string {
        if (i + 1 >= args.size()) throw std::invalid_argument(opt + " needs a value");
        return args[++i];
    };
    if (!args.empty()) {
        const std::string& first = args[0];
        if (first == "run") {
            cl.mode = CommandLine::Mode::Run;
            if (args.size() < 2 || args[1].rfind("--", 0) == 0)
                throw std::invalid_argument("run needs a SCRIPT");
            cl.script = args[1];
            i = 2;
        } else if (first == "check-data") {
            cl.mode = CommandLine::Mode::CheckData;
            i = 1;
            if (i < args.size() && args[i].rfind("--", 0) != 0) cl.checkDir = args[i++];
        } else if (first == "check-screens") {
            cl.mode = CommandLine::Mode::CheckScreens;
            i = 1;
        } else if (first == "prefs") {
            if (args.size() < 2 || args[1] != "dump")
                throw std::invalid_argument("usage: zarvok prefs dump [--raw]");
            cl.mode = CommandLine::Mode::PrefsDump;
            i = 2;
        } else if (first == "simulate") {
            cl.mode = CommandLine::Mode::Simulate;
            cl.rest.assign(args.begin() + 1, args.end());
            return cl;
        }
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h")
            cl.mode = CommandLine::Mode::Help;
        else if (a == "--version")
            cl.mode = CommandLine::Mode::Version;
        else if (a == "--save-dir")
            cl.saveDir = value(a);
        else if (a == "--data-dir")
            cl.dataDirs.push_back(value(a));
        else if (a == "--settings")
            cl.settingsFile = value(a);
        else if (a == "--mute")
            cl.mute = true;
        else if (a == "--raw" && cl.mode == CommandLine::Mode::PrefsDump)
            cl.raw = true;
        else if (a == "--out" && cl.mode == CommandLine::Mode::CheckScreens)
            cl.outDir = value(a);
        else if (a == "--sorties" && cl.mode == CommandLine::Mode::CheckScreens) {
            std::string v = value(a);
            try {
                size_t used = 0;
                cl.sorties = std::stoi(v, &used);
                if (used != v.size() || cl.sorties < 0) throw std::invalid_argument("");
            } catch (const std::exception&) {
                throw std::invalid_argument("--sorties needs a number, got \"" + v + "\"");
            }
        } else if (a == "--developer")
            cl.developer = true;
        else if (a == "--verbose")
            cl.verbose = true;
        else if (a == "--quit-after-frames") {
            std::string v = value(a);
            try {
                size_t used = 0;
                cl.quitAfterFrames = std::stol(v, &used);
                if (used != v.size() || cl.quitAfterFrames < 1) throw std::invalid_argument("");
            } catch (const std::exception&) {
                throw std::invalid_argument("--quit-after-frames needs a positive number, got \"" + v + "\"");
            }
        } else if (a == "--windowed-size") {
            std::string v = value(a);
            size_t x = v.find('x');
            try {
                if (x == std::string::npos) throw std::invalid_argument("");
                size_t p1 = 0, p2 = 0;
                cl.windowW = std::stoi(v.substr(0, x), &p1);
                cl.windowH = std::stoi(v.substr(x + 1), &p2);
                if (p1 != x || p2 != v.size() - x - 1 || cl.windowW < 100 || cl.windowH < 100 ||
                    cl.windowW > 8000 || cl.windowH > 8000)
                    throw std::invalid_argument("");
            } catch (const std::exception&) {
                throw std::invalid_argument("--windowed-size needs WIDTHxHEIGHT (e.g. 540x960), got \"" + v +
                                            "\"");
            }
        } else
            throw std::invalid_argument("unknown argument \"" + a + "\" (see zarvok --help)");
    }
    return cl;
}

} // namespace zarvok
