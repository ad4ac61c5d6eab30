// The tool modes of `zarvok`: check-data and prefs dump.
#pragma once

#include "app/core/CommandLine.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace zarvok {

// Checks tables, layouts, pictures and sounds; prints "file:line: message" lines; 0 when clean.
int checkData(const CommandLine& cl, std::ostream& out);
// Prints the stored player values of the save folder.
int prefsDump(const CommandLine& cl, std::ostream& out);
// Plays many sorties by the game's rules and prints the balance curves.
int simulate(const std::vector<std::string>& args, std::ostream& out);

} // namespace zarvok
