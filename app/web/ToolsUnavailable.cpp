// The browser build's page runs the game and scenario scripts; the tool modes (check-data, prefs
// dump, simulate, save export and import) read the data folders and the save folder from a shell and stay in
// the desktop build.
#include "app/core/Tools.h"

#include <ostream>

namespace zarvok {

namespace {
int unavailable(const char* tool, std::ostream& out) {
    out << "zarvok " << tool << " is not part of the browser build; run it with the desktop zarvok\n";
    return 2;
}
} // namespace

int checkData(const CommandLine&, std::ostream& out) {
    return unavailable("check-data", out);
}
int prefsDump(const CommandLine&, std::ostream& out) {
    return unavailable("prefs dump", out);
}
int saveExport(const CommandLine&, std::ostream& out) {
    return unavailable("save export", out);
}
int saveImport(const CommandLine&, std::ostream& out) {
    return unavailable("save import", out);
}
int simulate(const std::vector<std::string>&, std::ostream& out) {
    return unavailable("simulate", out);
}

} // namespace zarvok
