// The content pipeline run: recipes in, pictures, sounds and archives out.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zk::art {

struct GenOptions {
    std::filesystem::path sourceData;   // the source data/ folder (recipes in Art/, tables in Master/)
    std::filesystem::path outDir;       // the generated data folder
    std::filesystem::path contactSheet; // when set, also write the contact sheet PNG here
    std::filesystem::path stamp;        // when set, touched after a successful run
    std::string only; // when set, only names containing this text; archive entries go to Preview/<archive>/
    int jobs = 0;     // worker threads; 0 = hardware concurrency
    bool sounds = true;
};

struct GenResult {
    size_t pictures = 0, sounds = 0, filesWritten = 0;
};

// Throws RecipeError / std::runtime_error with a message naming the file and line at fault;
// nothing already in outDir is removed or half-written when it does.
GenResult generate(const GenOptions& options);

} // namespace zk::art
