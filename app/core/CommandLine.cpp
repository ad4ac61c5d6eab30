/*
 * Turns the argument list into a filled CommandLine, or throws std::invalid_argument for a line it
 * refuses. describe() declares the options on a CLI11 app and binds them to the result or, for
 * values that need checking, to a Raw holder; modeOf() then reads the mode from the subcommands
 * that were met. parseCommandLine() runs these in order and applies the checks CLI11 was not asked
 * to make. Help, version and simulate return early, before those checks.
 */
#include "app/core/CommandLine.h"

#include "cli/Parser.h"

#include <stdexcept>

namespace zarvok {

namespace {

const char* kFooter = R"(
One game per save folder: the window and `run` hold the folder while they run, and a second
one on the same folder stops with "another Zarvok is already using the save folder ...".
`prefs dump`, `save export` and `check-data` only read and work beside a running game;
`save import` waits for no one: it stops while a game holds the folder.

The save is SAVE_DIR/mossgate.db. Each start keeps a copy in SAVE_DIR/backups/ (the newest
three different ones); `zarvok save import SAVE_DIR/backups/FILE` brings one back. Before any
repair or import the save is copied into SAVE_DIR/backup-<time>/. A save that cannot be written
(a full disk) stops the game with an error; it keeps everything up to the last saved action.

exit status: 0 done; 1 an error, or a failed expectation in a script; 2 a wrong command line,
no display, the save folder in use by another Zarvok, or a save written with another cipher
pair (nothing in it is changed))";

// The text values of the command line, checked once CLI11 has taken it apart.
struct Raw {
    // Kept as text so that a bad value gets a message naming its option. An empty text counts as
    // not given and leaves the default in CommandLine.
    std::string windowSize, quitAfterFrames, sorties;
    bool version = false;
};

// The whole command line, with every option bound to `cl`. Options of the game apply to every
// command and may stand before or after it (`zarvok run X --save-dir D`).
void describe(CLI::App& app, CommandLine& cl, Raw& raw) {
    // Must come before the subcommands are added: CLI11 copies this setting into each subcommand
    // when it is created, and a later call would not reach them.
    app.fallthrough();
    app.footer(kFooter);
    app.add_flag("--version", raw.version, "print the version and exit");
    app.add_option("--save-dir", cl.saveDir,
                   "save folder (default $XDG_DATA_HOME/zarvok, ~/.local/share/zarvok)")
        ->type_name("DIR");
    // Each --data-dir takes a single folder. A CLI11 option bound to a vector otherwise goes on
    // taking words, so in `run --data-dir D X` the script X would become a second folder.
    app.add_option("--data-dir", cl.dataDirs,
                   "read-only data folder (repeatable; default: the installed or the build's data)")
        ->type_name("DIR")
        ->allow_extra_args(false);
    app.add_option("--settings", cl.settingsFile, "settings file (key = value lines) overriding the build's")
        ->type_name("FILE");
    app.add_option("--windowed-size", raw.windowSize, "window size (default 540x960)")->type_name("WxH");
    app.add_flag("--mute", cl.mute, "no sound");
    app.add_flag("--developer", cl.developer,
                 "show the developer shortcut on the title screen (window and run)");
    app.add_flag("--verbose", cl.verbose, "also print the debug log to stderr");
    app.add_option("--quit-after-frames", raw.quitAfterFrames,
                   "quit after N frames (benchmarks, checks under a virtual display)")
        ->type_name("N");

    CLI::App* run = app.add_subcommand("run", "play a scenario script headless under a fake clock");
    // Not marked as required, so CLI11 accepts a bare `run`; parseCommandLine() refuses the empty
    // script with its own message.
    run->add_option("SCRIPT", cl.script, "the script to play")->type_name("");
    // Replaces the game's long footer, which a subcommand otherwise inherits from the app.
    run->footer(
        "The game's options (--save-dir, --data-dir, --settings, --developer, --verbose) apply to it too.");
    CLI::App* check = app.add_subcommand("check-data", "check every master table, layout, picture and sound");
    check->add_option("DIR", cl.checkDir, "a source data folder (default: the game's data)")->type_name("");
    CLI::App* screens = app.add_subcommand(
        "check-screens", "play the game headless through its screens, save a screenshot of each and report "
                         "what looks unfinished");
    screens->add_option("--out", cl.outDir, "the folder for the screenshots")->type_name("DIR");
    screens->add_option("--sorties", raw.sorties, "how far the tour plays (default 6)")->type_name("N");
    CLI::App* prefs = app.add_subcommand("prefs", "the stored player values");
    CLI::App* dump = prefs->add_subcommand("dump", "print the stored player values (decrypted)");
    dump->add_flag("--raw", cl.raw, "print them as stored");
    CLI::App* save = app.add_subcommand("save", "keep the save in a file of its own, or bring one back");
    // Export and import bind their FILE to the same field; only the mode tells whether it is read
    // or written.
    save->add_subcommand("export", "write the whole save into FILE (a versioned file to keep)")
        ->add_option("FILE", cl.saveFile, "the file to write")
        ->type_name("");
    save->add_subcommand("import",
                         "replace the save with an exported FILE (the current save is copied aside)")
        ->add_option("FILE", cl.saveFile, "the exported file")
        ->type_name("");
    CLI::App* simulate =
        app.add_subcommand("simulate", "play thousands of sorties by the game's rules; the balance curves");
    // Everything after the word is the simulator's own command line.
    simulate->prefix_command();
    // Without arguments this removes the inherited help flag, so `simulate --help` reaches the
    // simulator instead of printing help here.
    simulate->set_help_flag();
    // Undoes the inherited fallthrough. With it on, the app would take its own options out of the
    // simulator's words, such as the --mute in `simulate --mute`.
    simulate->fallthrough(false);
}

// Needs a parsed app. A bare `prefs` gives PrefsDump and a bare `save` gives SaveExport, which
// suits a help topic, but parseCommandLine() has to check for the inner word itself before it acts
// on those two modes.
CommandLine::Mode modeOf(const CLI::App& app) {
    if (app.got_subcommand("run")) return CommandLine::Mode::Run;
    if (app.got_subcommand("check-data")) return CommandLine::Mode::CheckData;
    if (app.got_subcommand("check-screens")) return CommandLine::Mode::CheckScreens;
    if (app.got_subcommand("prefs")) return CommandLine::Mode::PrefsDump;
    if (app.got_subcommand("save"))
        return app.get_subcommand("save")->got_subcommand("import") ? CommandLine::Mode::SaveImport
                                                                    : CommandLine::Mode::SaveExport;
    if (app.got_subcommand("simulate")) return CommandLine::Mode::Simulate;
    return CommandLine::Mode::Play;
}

// std::stol stops at the first character it can't use, so the count of used characters must match
// the whole text: "12x" gives 12 with 2 of 3 used and is refused. Text without a number and a
// number too large for long throw inside the try and end in the same message. 0 is refused too,
// being the field's value when the option is absent.
long positiveFrames(const std::string& v) {
    try {
        size_t used = 0;
        long n = std::stol(v, &used);
        if (used != v.size() || n < 1) throw std::invalid_argument("");
        return n;
    } catch (const std::exception&) {
        throw std::invalid_argument("--quit-after-frames needs a positive number, got \"" + v + "\"");
    }
}

// Splits at the first x and requires both halves to be numbers to their last character. For
// "540x960" x is 3, so the halves must use 3 and 7 - 3 - 1 = 3 characters; "540x960x2" uses 3 of 5
// in the second half and fails. Each side may be 100 to 8000, both included.
void windowSize(const std::string& v, CommandLine& cl) {
    size_t x = v.find('x');
    try {
        if (x == std::string::npos) throw std::invalid_argument("");
        size_t p1 = 0, p2 = 0;
        cl.windowW = std::stoi(v.substr(0, x), &p1);
        cl.windowH = std::stoi(v.substr(x + 1), &p2);
        if (p1 != x || p2 != v.size() - x - 1 || cl.windowW < 100 || cl.windowH < 100 || cl.windowW > 8000 ||
            cl.windowH > 8000)
            throw std::invalid_argument("");
    } catch (const std::exception&) {
        throw std::invalid_argument("--windowed-size needs WIDTHxHEIGHT (e.g. 540x960), got \"" + v + "\"");
    }
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    Raw raw;
    CLI::App app{"Zarvok: plays the game in a window, or runs scenario scripts and tools headless.",
                 "zarvok"};
    describe(app, cl, raw);
    // Help is answered before any check below, so `zarvok run --help` works without a SCRIPT.
    if (cli::parse(app, args, "zarvok --help") == cli::Parsed::Help) {
        cl.mode = CommandLine::Mode::Help;
        cl.helpText = cli::help(app);
        cl.helpTopic = modeOf(app);
        return cl;
    }
    // Looked at before the mode, so --version wins over a subcommand on the same line, even one
    // that lacks its argument.
    if (raw.version) {
        cl.mode = CommandLine::Mode::Version;
        return cl;
    }
    cl.mode = modeOf(app);
    // The simulator parses its own words, so they are handed on as they stand, and none of the
    // checks below apply to them.
    if (cl.mode == CommandLine::Mode::Simulate) {
        cl.rest = app.get_subcommand("simulate")->remaining();
        return cl;
    }
    if (cl.mode == CommandLine::Mode::Run && cl.script.empty())
        throw std::invalid_argument("run needs a SCRIPT (zarvok run --help lists the script commands)");
    if (cl.mode == CommandLine::Mode::PrefsDump && !app.get_subcommand("prefs")->got_subcommand("dump"))
        throw std::invalid_argument("usage: zarvok prefs dump [--raw]");
    if (cl.mode == CommandLine::Mode::SaveExport || cl.mode == CommandLine::Mode::SaveImport) {
        CLI::App* save = app.get_subcommand("save");
        // Has to precede the FILE check: a bare `save` arrives here as SaveExport and would
        // otherwise be told that "save export" needs a FILE, though no export was asked for.
        if (!save->got_subcommand("export") && !save->got_subcommand("import"))
            throw std::invalid_argument("usage: zarvok save export FILE | zarvok save import FILE");
        if (cl.saveFile.empty())
            throw std::invalid_argument(std::string("save ") +
                                        (cl.mode == CommandLine::Mode::SaveImport ? "import" : "export") +
                                        " needs a FILE");
    }
    // Checked like the frame count, except that 0 is allowed. Without the option the default of 6
    // stays.
    if (!raw.sorties.empty()) {
        try {
            size_t used = 0;
            cl.sorties = std::stoi(raw.sorties, &used);
            if (used != raw.sorties.size() || cl.sorties < 0) throw std::invalid_argument("");
        } catch (const std::exception&) {
            throw std::invalid_argument("--sorties needs a number, got \"" + raw.sorties + "\"");
        }
    }
    if (!raw.quitAfterFrames.empty()) cl.quitAfterFrames = positiveFrames(raw.quitAfterFrames);
    if (!raw.windowSize.empty()) windowSize(raw.windowSize, cl);
    return cl;
}

} // namespace zarvok
