// Shared by the persistence, master and desktop tests: a temporary folder, a fixed pair of test
// secrets (never the build's), a log that keeps its lines, and a small game whose preference
// storage is the real save database in a temporary save folder.
#pragma once

#include "engine/Game.h"
#include "master/AssetLoader.h"
#include "persistence/GameSettings.h"
#include "persistence/SaveCipher.h"
#include "persistence/SaveDatabase.h"
#include "platform/desktop/FilePrefStorage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kit {

// The shared temporary folder, plus the path of a file inside it.
class TempFolder : public testsupport::TempDir {
  public:
    std::string file(const std::string& name) const { return (path() / name).string(); }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const std::string& path, const std::string& data) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << data;
}

// The test pair: 100 printable characters and 1024 bytes.
inline const std::string& testPassword() {
    static const std::string pw = [] {
        std::string s = "Zk-test-cipher-password:NOT_FOR_RELEASE/"
                        "0123456789abcdefghijklmnopqrstuvwxyz!#$%&()*+-./:;<>?@[]^_";
        s.resize(100, '~');
        return s;
    }();
    return pw;
}
inline std::vector<std::uint8_t> testSaltBytes() {
    std::vector<std::uint8_t> salt(1024);
    for (size_t i = 0; i < salt.size(); ++i)
        salt[i] = std::uint8_t((i * 131 + 7) ^ (i >> 3));
    return salt;
}
// Standard Base64, as the cipher writes it.
inline std::string base64(const std::vector<std::uint8_t>& b) {
    return Base64::encode(b);
}
inline GameSettings testSettings() {
    GameSettings s;
    s.pref_password = testPassword();
    s.pref_salt = base64(testSaltBytes());
    return s;
}

class CapturingLog : public eng::ILog {
  public:
    void info(const std::string& t) override { lines.push_back("info: " + t); }
    void warning(const std::string& t) override { lines.push_back("warning: " + t); }
    void error(const std::string& t) override { lines.push_back("error: " + t); }
    int count(const std::string& part) const {
        int n = 0;
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    bool contains(const std::string& part) const { return count(part) > 0; }
    std::string all() const {
        std::string s;
        for (auto& l : lines)
            s += l + "\n";
        return s;
    }
    std::vector<std::string> lines;
};

class FolderApp : public eng::IApp {
  public:
    explicit FolderApp(std::string folder) : folder_(std::move(folder)) {}
    void openUrl(const std::string&) override {}
    void quit() override {}
    bool quitRequested() const override { return false; }
    std::string persistentDataPath() const override { return folder_; }
    bool captureScreen(const std::string&) override { return false; }

  private:
    std::string folder_;
};

// A game with the real save database in `saveDir`. With `separateFiles` the values live in the
// older preference file and DataService opens the database on a connection of its own, as tools do.
class TestGame {
  public:
    explicit TestGame(const std::string& saveDir, std::vector<std::string> dataDirs = {},
                      GameSettings settings = testSettings(), bool separateFiles = false)
        : log(std::make_shared<CapturingLog>()) {
        eng::Platform p;
        p.log = log;
        if (separateFiles)
            prefs = std::make_shared<FilePrefStorage>(saveDir, log.get());
        else
            prefs = std::make_shared<SaveDatabase>(saveDir, log.get());
        p.prefs = prefs;
        p.app = std::make_shared<FolderApp>(saveDir);
        p.settings = std::make_shared<GameSettings>(std::move(settings));
        p.dataDirs = std::move(dataDirs);
        p.archiveFolder = AssetLoader::kArchiveFolder;
        game = std::make_unique<eng::Game>(std::move(p));
    }
    std::shared_ptr<CapturingLog> log;
    std::shared_ptr<eng::IPrefStorage> prefs;
    std::unique_ptr<eng::Game> game;
};

// Whether a command-line tool can be run (for independent checks that need one).
inline bool haveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string hex(const std::uint8_t* p, size_t n) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

// Runs a shell command and returns its standard output.
inline std::string run(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* f = ::popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    int rc = ::pclose(f);
    if (status) *status = rc;
    return out;
}

} // namespace kit
