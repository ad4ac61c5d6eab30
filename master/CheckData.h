// `zarvok check-data [DIR]`: reads every master table of the data folders the way the game does
// and checks that they fit together. Each problem is printed as "file:line: message"; the result
// is 0 when there is none and 1 otherwise.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A further check run after the tables (e.g. missing pictures and sounds); it prints its own
// problems as "file:line: message" and returns how many it found.
using CheckDataHook = std::function<int(const std::vector<std::string>& dataDirs, std::ostream& out)>;

int runCheckData(const std::vector<std::string>& dataDirs, std::ostream& out);
int runCheckData(const std::vector<std::string>& dataDirs, std::ostream& out,
                 const std::vector<CheckDataHook>& hooks);
