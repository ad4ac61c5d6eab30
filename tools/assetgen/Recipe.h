// The recipe files of data/Art/: which pictures and sounds exist and how to make them.
//
// Parsing happens in two steps: a text step expands `for` blocks and `$(...)` arithmetic, then
// the lines are split into palettes, parts, pictures and sounds. See data/Art/README.md.
#pragma once

#include "tools/assetgen/Canvas.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zk::art {

// A recipe error names the file and the line.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SourceLine {
    std::string file;
    int line = 0;
    std::string text;
    std::string where() const { return file + ":" + std::to_string(line); }
};

// One op or directive split into words; "quoted text" stays one word (without the quotes).
struct Words {
    SourceLine src;
    std::vector<std::string> positional;
    std::map<std::string, std::string> named;
    std::string word(size_t i) const { return i < positional.size() ? positional[i] : std::string(); }
};
Words splitWords(const SourceLine& line);

struct PartRecipe {
    std::string name;
    std::map<std::string, std::string> defaults;
    std::vector<SourceLine> body;
};

struct PictureRecipe {
    std::string pattern; // name, possibly with one "{var}" placeholder
    std::string archive; // empty: loose picture under Resources/
    int w = 0, h = 0;
    std::vector<std::string> samples; // placeholder values always generated
    // Numeric bounds a placeholder value must keep to (when given), so that one name pattern
    // can have several recipes, e.g. ordinary enemies and bosses.
    bool hasMin = false, hasMax = false;
    long min = 0, max = 0;
    bool accepts(const std::string& value) const;
    std::vector<SourceLine> body;
    SourceLine src;
};

struct SoundRecipe {
    std::string name;
    bool music = false;
    std::map<std::string, std::string> params;
    std::vector<Words> body; // effect layers or music voices
    SourceLine src;
};

struct Recipes {
    std::filesystem::path sourceData; // the data folder, for drawers that follow the tables
    std::map<std::string, Color> palette;
    std::map<std::string, PartRecipe> parts;
    std::vector<PictureRecipe> pictures;
    std::vector<SoundRecipe> sounds;
};

// Reads every data/Art/pictures/*.txt and data/Art/sounds.txt (in name order).
Recipes loadRecipes(const std::filesystem::path& artDir);
// Parses recipe text (for tests); `file` names it in errors.
void parseRecipeText(const std::string& text, const std::string& file, Recipes& into);

// Expands `for` blocks and `$(expr)` in raw lines. Exposed for tests.
std::vector<SourceLine> expandMacros(const std::vector<SourceLine>& lines);
// Replaces $name / ${name} by values, then evaluates $(expr).
std::string substitute(const std::string& text, const std::map<std::string, std::string>& vars,
                       const SourceLine& where);
double evalExpression(const std::string& expr, const SourceLine& where);

// Matches a concrete name against a pattern with at most one "{var}"; fills the value.
bool matchPattern(const std::string& pattern, const std::string& name, std::string& var, std::string& value);

} // namespace zk::art
