// The tool modes of `zarvok`: check-data, prefs dump and simulate.
#pragma once

#include "app/core/CommandLine.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace zarvok {

// Checks tables, layouts, pictures and sounds; prints "file:line: message" lines; 0 when clean.
int checkData(const CommandLine& cl, std::ostream& out);
// `save export FILE`: writes the save folder's whole save into FILE (persistence/SaveBackup.h).
// Only reads the save, and works beside a running game.
int saveExport(const CommandLine& cl, std::ostream& out);
// `save import FILE`: replaces the save with a save file, after copying the save it replaces into
// a backup-<time> folder. Throws, leaving the save as it was, for a file that is not a save file,
// is damaged or of a newer format (std::runtime_error), written with another cipher pair
// (eng::SaveRefused) or while a game holds the folder (SaveFolderInUse).
int saveImport(const CommandLine& cl, std::ostream& out);
// Prints the stored player values of the save folder.
int prefsDump(const CommandLine& cl, std::ostream& out);
// Plays many sorties by the game's rules and prints the balance curves; `args` are the words
// after "simulate" (see simulate/SimulateCommand.h). Wrong options: a message on stderr, 2.
int simulate(const std::vector<std::string>& args, std::ostream& out);

} // namespace zarvok
