// A temporary folder for one test, removed afterwards, that can also write text files below itself.
#pragma once

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace zk::testing {

class TempDir : public testsupport::TempDir {
  public:
    // Writes a text file below the folder, creating parent folders.
    std::filesystem::path write(const std::string& relative, const std::string& text) const {
        auto p = path() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

} // namespace zk::testing
