// Scenario scripts: one command per line, '#' starts a comment, arguments with spaces in double
// quotes. A failed expectation or a bad command stops the run naming the script's line.
#pragma once

#include "driver/Session.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace driver {

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
};

// Splits a script into commands; throws DriverError("LINE: ...") on an unterminated quote or a
// built-in command's number that is no number or out of its range (frames, wait, clock, wait-for).
std::vector<ScriptLine> parseScript(const std::string& text);
// Splits one line into words (quotes removed, \" and \\ understood inside quotes).
std::vector<std::string> splitWords(const std::string& line, int lineNumber);

struct RunResult {
    int exitCode = 0; // 0 success, 1 failure
    int commands = 0;
    int expectations = 0;
};

// The command list of `zarvok run --help`: every command with its grammar and what it does,
// the app's own commands (`options.commands`, `options.expectations`) after the driver's.
std::string commandHelp(const Options& options);

// Runs a parsed script against a session. Messages go to `out` (dumps, summary) and `err`
// (failures, as "SCRIPT:LINE: message").
RunResult runScript(Session& session, const std::vector<ScriptLine>& lines, const std::string& scriptName,
                    std::ostream& out, std::ostream& err);

} // namespace driver
