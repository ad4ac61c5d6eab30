// Interprets picture recipes: primitive ops, parts, and the built-in drawers (`draw KIND`).
#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Recipe.h"

#include <functional>
#include <map>
#include <string>

namespace zk::art {

// Arguments of one op, with typed getters that name the recipe line in their errors.
struct Args {
    Words words;
    const Recipes* recipes = nullptr;
    bool has(const std::string& key) const { return words.named.count(key) > 0; }
    std::string str(const std::string& key, const std::string& def = "") const;
    float num(const std::string& key, float def) const;
    int integer(const std::string& key, int def) const { return int(num(key, float(def))); }
    Color color(const std::string& key, Color def) const;
    Color parseColor(const std::string& text) const;
    Paint parsePaint(const std::string& text) const;
    Vec2 point(const std::string& text) const;
    [[noreturn]] void fail(const std::string& msg) const;
};

using Builtin = std::function<void(Canvas&, const Args&)>;
// All `draw KIND` drawers, by kind.
const std::map<std::string, Builtin>& builtins();

// Paints a whole picture; `vars` holds the value of the pattern placeholder, if any.
void paintPicture(Canvas& c, const PictureRecipe& pic, const Recipes& recipes,
                  const std::map<std::string, std::string>& vars);

// Shared style parsing for built-in drawers and ops: line=W:COLOR shadow=DX:DY:BLUR:COLOR gloss=F alpha=F
Style parseStyle(const Args& a, const std::string& fillText);

} // namespace zk::art
