// A log that keeps its lines in memory ("info: …", "warning: …", "error: …"), for test programs
// that give the engine's services a log of their own. Header only and free of the game.
#pragma once

#include "engine/Services.h"

#include <string>
#include <vector>

namespace testsupport {

class MemoryLog : public eng::ILog {
  public:
    void info(const std::string& t) override { lines.push_back("info: " + t); }
    void warning(const std::string& t) override { lines.push_back("warning: " + t); }
    void error(const std::string& t) override { lines.push_back("error: " + t); }
    // Whether any line contains the text.
    bool has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

} // namespace testsupport
