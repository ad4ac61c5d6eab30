/*
 * Checks the recipe text from parsing to painting. The text goes through parseRecipeText into a
 * Recipes object, whose pictures hold a name pattern, a size, bounds and body lines; paintPicture
 * then runs one picture's body on a Canvas of that size, finding parts in the same Recipes.
 * Trouble at either stage arrives as a RecipeError, which two helpers turn into strings that the
 * tests search for the file, line and reason.
 */
#include "tools/assetgen/Recipe.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Painter.h"

#include <gtest/gtest.h>

using namespace zk::art;

namespace {

// The name given here, test.txt, is what the expected error messages start with.
Recipes parse(const std::string& text) {
    Recipes r;
    parseRecipeText(text, "test.txt", r);
    return r;
}

// Gives an empty string when parsing succeeds, so a case that wrongly parses fails its search.
// Exceptions of other types pass through.
std::string errorOf(const std::string& text) {
    try {
        parse(text);
    } catch (const RecipeError& e) {
        return e.what();
    }
    return "";
}

// Parsing stays outside the try block: a parse error escapes and fails the test instead of passing
// for a paint error.
std::string paintError(const std::string& text) {
    Recipes r = parse(text);
    try {
        Canvas c(r.pictures.at(0).w, r.pictures.at(0).h);
        paintPicture(c, r.pictures[0], r, {});
    } catch (const RecipeError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(Recipes, ForBlocksExpandRangesListsAndNesting) {
    Recipes r = parse("for c in red,blue\n"
                      "for i in 1..3\n"
                      "picture UI/${c}_$i $(i*10) 20\n"
                      "  rect 0 0 $(i+1) 4 #ffffff\n"
                      "endfor\n"
                      "endfor\n");
    // Two colours times three numbers, the outer loop changing slowest: index 2 is red with i = 3,
    // hence a width of 30 and a rect width of 4.
    ASSERT_EQ(r.pictures.size(), 6u);
    EXPECT_EQ(r.pictures[0].pattern, "UI/red_1");
    EXPECT_EQ(r.pictures[5].pattern, "UI/blue_3");
    EXPECT_EQ(r.pictures[2].w, 30);
    EXPECT_EQ(r.pictures[2].body.at(0).text, "  rect 0 0 4 4 #ffffff");
}

TEST(Recipes, PartsTakeDefaultsAndOverridesAtUse) {
    Recipes r = parse("part pill w=100 c=#ff0000\n"
                      "  rect 0 0 $(w/2) 10 $c\n"
                      "end\n"
                      "picture P 100 20\n"
                      "  use pill w=60\n");
    Canvas c(100, 20);
    paintPicture(c, r.pictures[0], r, {});
    auto px = c.rgba8();
    // Rows follow each other at four bytes a pixel: at(10, 5) starts at byte (5 * 100 + 10) * 4 =
    // 2040, and its byte 3 is the alpha.
    auto at = [&](int x, int y) { return &px[(size_t(y) * 100 + x) * 4]; };
    EXPECT_EQ(at(10, 5)[0], 255); // red fill from the default colour
    EXPECT_EQ(at(10, 5)[3], 255);
    EXPECT_EQ(at(40, 5)[3], 0); // width 60 / 2 = 30 px only
}

TEST(Recipes, ErrorsNameFileAndLine) {
    // An unclosed block is reported at its opening line. In the last case the name runs on through
    // the underscore, so $c_1 asks for c_1, which is why the loop test above writes ${c}_.
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"for i in 1..2\npicture A 1 1\n", "test.txt:1: 'for' without 'endfor'"},
        {"picture A 0 5\n", "test.txt:1: bad picture size"},
        {"palette ink #12345\n", "test.txt:1: bad colour"},
        {"part p\n  rect 0 0 1 1 #fff\n", "test.txt:1: part without 'end'"},
        {"wobble 1 2\n", "test.txt:1: expected picture"},
        {"picture A 4 4\n  rect 0 0 $(1/0) 1 #ffffff\n", "test.txt:2: division by zero"},
        {"for c in a\npicture UI/$c_1 4 4\nendfor\n", "test.txt:2: unknown name in 'UI/$c_1'"},
    };
    for (auto& c : cases) {
        std::string err = errorOf(c.text);
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.text << " -> " << err;
    }
}

TEST(Recipes, PaintErrorsNameTheOpLine) {
    EXPECT_NE(paintError("picture A 8 8\n\n  use nothing\n").find("test.txt:3: no part named 'nothing'"),
              std::string::npos);
    EXPECT_NE(paintError("picture A 8 8\n  rect 0 0 4 x #ffffff\n")
                  .find("test.txt:2: argument 4 should be a number"),
              std::string::npos);
    EXPECT_NE(
        paintError("picture A 8 8\n  rect 0 0 $wide 4 #ffffff\n").find("test.txt:2: unknown name $wide"),
        std::string::npos);
    EXPECT_NE(paintError("picture A 8 8\n  draw nosuch\n").find("no built-in drawer named 'nosuch'"),
              std::string::npos);
    EXPECT_NE(paintError("picture A 8 8\n  rect 0 0 4 4 @nocolour\n").find("no palette colour 'nocolour'"),
              std::string::npos);
}

TEST(Recipes, PatternsMatchOnePlaceholderWithinBounds) {
    std::string var, value;
    EXPECT_TRUE(matchPattern("Enemy/enemy_{id}", "Enemy/enemy_10103", var, value));
    EXPECT_EQ(var, "id");
    EXPECT_EQ(value, "10103");
    EXPECT_FALSE(matchPattern("Enemy/enemy_{id}", "Enemy/boss_3", var, value));
    EXPECT_FALSE(matchPattern("Talk/{f}", "Talk/a/b", var, value)); // a placeholder never spans folders
    EXPECT_TRUE(matchPattern("{f}", "12", var, value));

    // Both pictures share a pattern and divide the ids by their bounds: 15 is within 9999, 10103
    // is at least 10000. Text that is no number fails a bounded picture.
    Recipes r = parse("picture Enemy/enemy_{id} 4 4 max=9999\n"
                      "picture Enemy/enemy_{id} 8 8 min=10000\n");
    EXPECT_TRUE(r.pictures[0].accepts("15"));
    EXPECT_FALSE(r.pictures[0].accepts("10103"));
    EXPECT_TRUE(r.pictures[1].accepts("10103"));
    EXPECT_FALSE(r.pictures[1].accepts("abc"));
}
