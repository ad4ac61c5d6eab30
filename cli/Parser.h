// The one command-line parser of the game and its tools (CLI11), and the project's way of saying
// what is wrong with a command line: one line naming the option and what it needs.
//
//   CLI::App app{"what the program does", "zk_tool"};
//   std::string jobs;
//   app.add_option("--jobs", jobs, "worker threads")->type_name("N");
//   if (cli::parse(app, args, "zk_tool --help") == cli::Parsed::Help) { std::cout << cli::help(app); return
//   0; } int n = cli::wholeNumber("--jobs", jobs, 1, 256);
//
// Values whose check needs more words than CLI11's own are taken as text and checked after the
// parse, so every tool words its errors alike.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace cli {

enum class Parsed { Options, Help };

// Parses `args` (without the program name). Throws std::invalid_argument with a one-line message
// for a wrong command line; `seeAlso` ("zarvok --help") is named after an unknown argument.
Parsed parse(CLI::App& app, const std::vector<std::string>& args, const std::string& seeAlso);

// The help of the deepest subcommand the command line named (the app's own when none).
std::string help(const CLI::App& app);

// For a tool's main(): parses argv, prints the help on stdout or "PROGRAM: message" on stderr.
// Returns the exit status when the program should stop there (0 after --help, 2 for a wrong
// command line), -1 when it should go on. `check` runs after the parse for the value checks and
// may throw std::invalid_argument too.
int parseMain(CLI::App& app, int argc, char** argv, const std::function<void()>& check = {});

// A whole number from `lo` to `hi`; throws std::invalid_argument
// ("--jobs needs a whole number from 1 to 256, got "abc"").
long wholeNumber(const std::string& option, const std::string& value, long lo, long hi);

} // namespace cli
