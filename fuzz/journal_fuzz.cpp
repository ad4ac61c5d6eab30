// The preference journal reader must take any bytes as prefs.journal: a damaged file is read up
// to the damage, kept aside and repaired; nothing crashes, hangs or allocates without bound.
//
// Each input is written as the journal of a fresh save folder (in memory where /dev/shm exists)
// and opened twice: read-only (tools) and read-write (the game). The read-write open repairs a
// damaged file; reopening the repaired file must then find it sound, with the same values, and a
// value set and saved after that must survive another reopen.
#include "platform/desktop/FilePrefStorage.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

class CountingLog : public eng::ILog {
  public:
    void info(const std::string&) override {}
    void warning(const std::string&) override { ++warnings; }
    void error(const std::string&) override { ++errors; }
    int warnings = 0, errors = 0;
};

const fs::path& folder() {
    static const fs::path dir = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("zarvok-journal-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::map<std::string, std::string> contents(const FilePrefStorage& s) {
    std::map<std::string, std::string> out;
    for (auto& k : s.keys()) {
        check(s.has(k));
        out[k] = s.get(k);
    }
    return out;
}

void clearFolder() {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder(), ec))
        fs::remove(e.path(), ec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clearFolder();
    std::string dir = folder().string(), file = (folder() / FilePrefStorage::kFileName).string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    std::map<std::string, std::string> readOnly;
    {
        CountingLog log;
        FilePrefStorage s(dir, &log, {.readOnly = true});
        readOnly = contents(s);
        check(s.damagedCopy().empty());
        check(log.errors == 0);
    }
    {
        CountingLog log;
        FilePrefStorage s(dir, &log);
        check(contents(s) == readOnly);
        // Damage is reported exactly when a copy was kept.
        check((log.warnings > 0) == !s.damagedCopy().empty());
    }
    std::map<std::string, std::string> expected = readOnly;
    {
        CountingLog log;
        FilePrefStorage s(dir, &log);
        check(s.damagedCopy().empty() && log.warnings == 0);
        check(contents(s) == readOnly);
        if (!expected.empty()) {
            s.remove(expected.begin()->first);
            expected.erase(expected.begin());
        }
        s.set("Fuzz_Key", "value");
        expected["Fuzz_Key"] = "value";
        s.save();
    }
    {
        CountingLog log;
        FilePrefStorage s(dir, &log);
        check(s.damagedCopy().empty() && log.warnings == 0);
        check(contents(s) == expected);
    }
    clearFolder();
    return 0;
}
