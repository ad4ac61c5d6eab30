// `zarvok simulate [OPTIONS]`: the balance simulator's command line, its tables and its CSV.
//
//   --players N        players of each kind (default 200)
//   --seed S           seed of the run (default 1); the same seed gives the same figures
//   --strategy KIND    casual, engaged or all (default all)
//   --regions A-B      regions reported (default 1-4); play always starts at stage 10101
//   --csv FILE         also write the per-stage curve as CSV
//   --data-dir DIR     data folder to read the tables from (repeatable; default the game's)
#pragma once

#include "simulate/Simulator.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace simulate {

struct CommandOptions {
    Options run;
    std::string csvFile;
    std::vector<std::string> dataDirs;
    bool help = false;
};

// Throws std::invalid_argument with a one-line message for a wrong command line.
CommandOptions parseOptions(const std::vector<std::string>& args);
std::string usage();

// The readable report: habits, a table per kind of player and region, the boss odds, the shop's
// prices against the purse, and what looks out of balance.
void printReport(const Report& report, const Tables& tables, std::ostream& out);
// The per-stage curve, one line per kind of player and stage.
void writeCsv(const Report& report, std::ostream& out);

// The whole command: 0 on success, 2 for a wrong command line or unusable tables (message on
// `err`), 1 when the CSV file cannot be written.
int runCommand(const std::vector<std::string>& args, const std::vector<std::string>& defaultDataDirs,
               std::ostream& out, std::ostream& err);

} // namespace simulate
