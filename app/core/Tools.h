// The tool modes of `zarvok`: check-data, prefs dump and simulate.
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
// Plays many sorties by the game's rules and prints the balance curves; `args` are the words
// after "simulate" (see simulate/SimulateCommand.h). Wrong options: a message on stderr, 2.
int simulate(const std::vector<std::string>& args, std::ostream& out);

} // namespace zarvok
