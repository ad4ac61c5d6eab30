// The command lines of `zarvok` and of its tools, all read by the one parser: what each
// accepts, its --help, and the one-line message of a wrong one.
#include "app/core/CommandLine.h"
#include "simulate/SimulateCommand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace {

using zarvok::CommandLine;
using zarvok::parseCommandLine;

TEST(CommandLine, CommandsTakeTheGameOptionsBeforeOrAfterThem) {
    CommandLine c = parseCommandLine({"run", "x.zs", "--save-dir", "s", "--verbose"});
    EXPECT_EQ(c.mode, CommandLine::Mode::Run);
    EXPECT_EQ(c.script, "x.zs");
    EXPECT_EQ(c.saveDir.value_or(""), "s");
    EXPECT_TRUE(c.verbose);
    c = parseCommandLine({"--save-dir", "s", "run", "x.zs"});
    EXPECT_EQ(c.mode, CommandLine::Mode::Run);
    EXPECT_EQ(c.saveDir.value_or(""), "s");

    // With no command word the mode is Play. 600x800 is split into width 600 and height 800, and a
    // repeated --data-dir adds to the list in the order given instead of replacing the first.
    c = parseCommandLine({"--windowed-size", "600x800", "--mute", "--developer", "--quit-after-frames", "5",
                          "--data-dir", "a", "--data-dir", "b", "--settings", "f"});
    EXPECT_EQ(c.mode, CommandLine::Mode::Play);
    EXPECT_EQ(c.windowW, 600);
    EXPECT_EQ(c.windowH, 800);
    EXPECT_TRUE(c.mute && c.developer);
    EXPECT_EQ(c.quitAfterFrames, 5);
    EXPECT_EQ(c.dataDirs, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c.settingsFile.value_or(""), "f");

    c = parseCommandLine({"check-data", "dir"});
    EXPECT_EQ(c.mode, CommandLine::Mode::CheckData);
    EXPECT_EQ(c.checkDir, "dir");
    c = parseCommandLine({"check-screens", "--out", "shots", "--sorties", "3"});
    EXPECT_EQ(c.mode, CommandLine::Mode::CheckScreens);
    EXPECT_EQ(c.outDir, "shots");
    EXPECT_EQ(c.sorties, 3);
    c = parseCommandLine({"prefs", "dump", "--raw"});
    EXPECT_EQ(c.mode, CommandLine::Mode::PrefsDump);
    EXPECT_TRUE(c.raw);
    // The simulator reads its own words, --data-dir and --help included.
    c = parseCommandLine({"simulate", "--players", "3", "--data-dir", "x", "--help"});
    EXPECT_EQ(c.mode, CommandLine::Mode::Simulate);
    EXPECT_EQ(c.rest, (std::vector<std::string>{"--players", "3", "--data-dir", "x", "--help"}));
    // An empty dataDirs shows that the pair went into rest untouched. Had the game's own options
    // claimed it, the simulator would never see which tables to read.
    EXPECT_TRUE(c.dataDirs.empty());

    EXPECT_EQ(parseCommandLine({"--version"}).mode, CommandLine::Mode::Version);
    c = parseCommandLine({"-h"});
    EXPECT_EQ(c.mode, CommandLine::Mode::Help);
    EXPECT_NE(c.helpText.find("--quit-after-frames"), std::string::npos) << c.helpText;
    c = parseCommandLine({"run", "--help"});
    EXPECT_EQ(c.helpTopic, CommandLine::Mode::Run);
    EXPECT_NE(c.helpText.find("SCRIPT"), std::string::npos) << c.helpText;
}

TEST(CommandLine, AWrongOneIsNamedInOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is looked for inside the thrown text, so an entry may leave out what comes
    // before or after it. Some values are well formed and still refused: 0 is a number but not a
    // positive one, and 50x50 has the right shape. run takes one script, so b.zs is the extra word
    // that gets named.
    const Case cases[] = {
        {{"run"}, "run needs a SCRIPT"},
        {{"prefs"}, "usage: zarvok prefs dump [--raw]"},
        {{"--quit-after-frames", "abc"}, "--quit-after-frames needs a positive number, got \"abc\""},
        {{"--quit-after-frames", "0"}, "--quit-after-frames needs a positive number, got \"0\""},
        {{"--windowed-size", "50x50"}, "--windowed-size needs WIDTHxHEIGHT (e.g. 540x960), got \"50x50\""},
        {{"--save-dir"}, "--save-dir needs a value"},
        {{"check-screens", "--sorties", "x"}, "--sorties needs a number, got \"x\""},
        {{"--bogus"}, "unknown argument \"--bogus\" (see zarvok --help)"},
        {{"--raw"}, "unknown argument \"--raw\""},
        {{"run", "a.zs", "b.zs"}, "unknown argument \"b.zs\""},
    };
    for (const Case& c : cases) {
        try {
            parseCommandLine(c.args);
            // Reached only when the parser returns. An exception of another type than
            // invalid_argument is not caught here and fails the test as a whole.
            ADD_FAILURE() << c.args[0] << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
        }
    }
}

TEST(CommandLine, TheManualPageNamesEveryCommandAndOption) {
    std::ifstream in(std::string(ZK_TEST_DIR) + "/../packaging/zarvok.6");
    ASSERT_TRUE(in) << "packaging/zarvok.6";
    std::stringstream ss;
    ss << in.rdbuf();
    // Manual page source writes a hyphen as backslash and hyphen, so \-\-save\-dir has to become
    // --save-dir before the plain searches below can match it.
    std::string page = std::regex_replace(ss.str(), std::regex(R"(\\-)"), "-");

    // The parser hands the simulator's --help on in rest, so its usage text is taken straight from
    // the simulator and simulate is left out of the list below.
    std::string helps = simulate::usage();
    for (std::vector<std::string> words :
         {std::vector<std::string>{}, {"run"}, {"check-data"}, {"check-screens"}, {"prefs", "dump"}}) {
        // The empty list becomes a bare --help and so brings in the general help; the last one
        // becomes prefs dump --help.
        words.push_back("--help");
        helps += parseCommandLine(words).helpText;
    }
    std::set<std::string> named;
    // At least two characters must follow the dashes, so --raw is picked up while the short -h is
    // not. The regex is a named variable because sregex_iterator keeps a pointer to it.
    std::regex option(R"((--[a-z][a-z-]+))");
    for (auto it = std::sregex_iterator(helps.begin(), helps.end(), option); it != std::sregex_iterator();
         ++it)
        named.insert((*it)[1]);
    // A command is a word indented by exactly two spaces and followed by two or more, as in a line
    // that pads run before its description. Option lines start with a dash and do not match.
    std::regex command(R"(\n  ([a-z][a-z-]+) {2,})");
    for (auto it = std::sregex_iterator(helps.begin(), helps.end(), command); it != std::sregex_iterator();
         ++it)
        named.insert((*it)[1]);
    // Guards against an empty check: if the help layout changed and the patterns matched little,
    // the loop below would pass without having compared much.
    EXPECT_GT(named.size(), 20u);
    for (const std::string& n : named)
        EXPECT_NE(page.find(n), std::string::npos) << "zarvok(6) does not mention " << n;
}

// Output and exit status of a command.
std::pair<int, std::string> shell(const std::string& cmd) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    std::array<char, 512> buf{};
    while (p && fgets(buf.data(), buf.size(), p))
        out += buf.data();
    int status = p ? pclose(p) : -1;
    // A program ended by a signal, or a pipe that could not be opened, gives -1, which matches
    // neither the 0 nor the 2 that the test expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(CommandLine, EveryProgramAnswersHelpAndRejectsABadValue) {
    struct Case {
        std::string program, help, bad, message;
    };
    const Case cases[] = {
        {ZK_ZARVOK_BIN, "--save-dir", "--quit-after-frames x", "--quit-after-frames needs a positive number"},
        {std::string(ZK_ZARVOK_BIN) + " simulate", "--players", "--players ten",
         "--players needs a whole number"},
        {ZK_ASSETGEN_BIN, "--jobs", "--data d --out o --jobs abc",
         "zk_assetgen: --jobs needs a whole number from 0 to 1024, got \"abc\""},
    };
    for (const Case& c : cases) {
        // The sanitizer pass takes the normal build's pictures and sounds and never builds the
        // generator; every other build has it.
        if (c.program == ZK_ASSETGEN_BIN && !std::filesystem::exists(c.program)) continue;
        auto [rc, out] = shell(c.program + " --help");
        EXPECT_EQ(rc, 0) << c.program << "\n" << out;
        EXPECT_NE(out.find(c.help), std::string::npos) << out;
        std::tie(rc, out) = shell(c.program + " " + c.bad);
        EXPECT_EQ(rc, 2) << c.program << "\n" << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
}

} // namespace
