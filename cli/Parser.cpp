/*
 * Wraps CLI11 so that a wrong command line ends as one std::invalid_argument with a short message.
 * parse runs the library and rewords its errors, help prints the text of the subcommand in use,
 * and parseMain joins the two for a tool's main. wholeNumber throws the same exception type, so a
 * value check run through parseMain's callback is reported just like a parse error.
 */
#include "cli/Parser.h"

#include <cstdio>
#include <fmt/format.h>
#include <stdexcept>

namespace cli {

namespace {

// CLI11 names the option before a colon ("--players: 1 required TEXT missing").
std::string optionOf(const std::string& message) {
    size_t colon = message.find(": ");
    return colon == std::string::npos ? std::string() : message.substr(0, colon);
}

// Picks the wording by the error's CLI11 class. A missing value for "--players" becomes "--players
// needs a value"; an error that fits no case keeps the library's text with a pointer to the help.
std::string reword(const CLI::ParseError& e, const std::string& seeAlso) {
    std::string what = e.what();
    std::string option = optionOf(what);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && what.find("missing") != std::string::npos &&
        !option.empty())
        return option + " needs a value";
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        size_t colon = what.find(": ");
        std::string extras = colon == std::string::npos ? what : what.substr(colon + 2);
        return "unknown argument \"" + extras + "\" (see " + seeAlso + ")";
    }
    // A non-empty option means ": " was found right after it, so skipping its length plus 2 leaves
    // just the reason.
    if (dynamic_cast<const CLI::ValidationError*>(&e) && !option.empty())
        return option + " " + what.substr(option.size() + 2);
    return what + " (see " + seeAlso + ")";
}

// Follows parsed subcommands downwards by recursion and stops at the first app with none parsed
// below it.
const CLI::App& deepest(const CLI::App& app) {
    for (const CLI::App* sub : app.get_subcommands())
        if (sub->parsed()) return deepest(*sub);
    return app;
}

} // namespace

Parsed parse(CLI::App& app, const std::vector<std::string>& args, const std::string& seeAlso) {
    // CLI11 takes the arguments last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // Both help signals derive from CLI::ParseError, so they must be caught before it; otherwise
    // asking for help would be reported as an error.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return Parsed::Help;
    } catch (const CLI::CallForAllHelp&) {
        return Parsed::Help;
    } catch (const CLI::ParseError& e) {
        throw std::invalid_argument(reword(e, seeAlso));
    }
    return Parsed::Options;
}

std::string help(const CLI::App& app) {
    const CLI::App& shown = deepest(app);
    std::string text = shown.help();
    // CLI11 names a subcommand alone on its usage line; say the whole command.
    std::string full = shown.get_name();
    // Walks up through the parents and puts each name in front, so a subcommand "run" of "tool"
    // gives "tool run".
    for (const CLI::App* p = shown.get_parent(); p; p = p->get_parent())
        full = p->get_name() + " " + full;
    std::string usage = "Usage: " + shown.get_name();
    // If the expected usage text is not found, the help is left as it came.
    if (shown.get_parent() && text.find(usage) != std::string::npos)
        text.replace(text.find(usage), usage.size(), "Usage: " + full);
    return text;
}

int parseMain(CLI::App& app, int argc, char** argv, const std::function<void()>& check) {
    const std::string& name = app.get_name();
    try {
        if (parse(app, std::vector<std::string>(argv + 1, argv + argc), name + " --help") == Parsed::Help) {
            std::printf("%s", help(app).c_str());
            return 0;
        }
        if (check) check();
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
        return 2;
    }
    return -1;
}

// stol stops at the first character it can't use, so the used length must equal the whole text:
// "12abc" uses 2 of 5 characters and is refused. Empty text and numbers too large for long make
// stol throw; setting used to 0 sends them to the same message as an out-of-range value.
long wholeNumber(const std::string& option, const std::string& value, long lo, long hi) {
    size_t used = 0;
    long n = 0;
    try {
        n = std::stol(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != value.size() || n < lo || n > hi)
        throw std::invalid_argument(
            fmt::format("{} needs a whole number from {} to {}, got \"{}\"", option, lo, hi, value));
    return n;
}

} // namespace cli
