#include "engine/PhraseBreaks.h"
#include "engine/Resources.h"
#include "engine/RichText.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(RichText, ColourTagsBecomeRunsAndNestedTagsRestoreTheOuterColour) {
    auto runs = parseRichText("あ<color=#FACC2E>い<color=#FF000080>う</color>え</color>お");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_FALSE(runs[0].color);
    EXPECT_EQ(*runs[1].color, *Color::parseHex("#FACC2E"));
    EXPECT_NEAR(runs[2].color->a, 128 / 255.0f, 1e-4);
    EXPECT_EQ(*runs[3].color, *Color::parseHex("#FACC2E"));
    EXPECT_FALSE(runs[4].color);
    EXPECT_EQ(stripRichText("あ<color=#FACC2E>い</color>う"), "あいう");
}

TEST(RichText, MalformedTagsStayAsTextAndNeverCrash) {
    struct Case {
        const char* in;
        const char* plain;
    } cases[] = {
        {"<color=#GGGGGG>x</color>", "<color=#GGGGGG>x</color>"},
        {"</color>x", "</color>x"},
        {"<color=#FFFFFF>x", "x"},
        {"a < b > c", "a < b > c"},
        {"<color=#FFF>x</color>", "<color=#FFF>x</color>"},
        {"<size=abc>x</size>", "<size=abc>x</size>"},
        {"<", "<"},
        {"", ""},
        {"\xff\xfe broken utf8", "\xEF\xBF\xBD\xEF\xBF\xBD broken utf8"},
    };
    for (auto& c : cases)
        EXPECT_EQ(stripRichText(c.in), c.plain) << c.in;
}

TEST(JapaneseWrapping, NoLineStartsWithClosingMarksOrSmallKanaNorEndsWithAnOpeningBracket) {
    ApproxTextMeasurer m;
    // 40 px glyphs, 5 per line of 200 px.
    auto lines = layoutText(parseRichText("あいうえお。かきくけこ"), 40, 200, m);
    ASSERT_GE(lines.size(), 2u);
    for (auto& l : lines) {
        ASSERT_FALSE(l.runs.empty());
        EXPECT_FALSE(isNoLineStart(l.runs.front().text.front())) << u32ToUtf8(l.runs.front().text);
        EXPECT_FALSE(isNoLineEnd(l.runs.back().text.back()));
    }
    // The 。 moved its word down instead of starting a line.
    EXPECT_EQ(u32ToUtf8(lines[0].runs[0].text), "あいうえ");
    auto br = layoutText(parseRichText("あいう「えお"), 40, 160, m);
    EXPECT_EQ(u32ToUtf8(br[0].runs[0].text), "あいう");
    auto small = layoutText(parseRichText("あいうえっと"), 40, 160, m);
    EXPECT_EQ(u32ToUtf8(small[1].runs[0].text).substr(0, 3), "え");
}

TEST(JapaneseWrapping, HardBreaksLatinWordsAndHeights) {
    ApproxTextMeasurer m;
    auto lines = layoutText(parseRichText("一行目\n二行目"), 40, 0, m);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].height, m.lineHeight(40));
    auto words = layoutText(parseRichText("hello world again"), 40, 260, m);
    for (auto& l : words) {
        std::string s = u32ToUtf8(l.runs[0].text);
        EXPECT_NE(s.front(), ' ');
    }
    EXPECT_EQ(u32ToUtf8(words[0].runs[0].text), "hello world");
    EXPECT_EQ(layoutText({}, 40, 100, m).size(), 1u);
    // A glyph wider than the line still progresses.
    EXPECT_EQ(layoutText(parseRichText("ああ"), 40, 10, m).size(), 2u);
}

namespace {
std::vector<std::string> linesOf(const std::vector<LaidOutLine>& laid) {
    std::vector<std::string> out;
    for (auto& l : laid) {
        std::string line;
        for (auto& r : l.runs)
            line += u32ToUtf8(r.text);
        out.push_back(line);
    }
    return out;
}
} // namespace

TEST(JapaneseWrapping, LinesEndBetweenPhrasesByTheShippedModel) {
    auto file = Resources::readFileBytes(ZK_TEST_SRC_DATA "/Text/phrase_breaks.txt");
    ASSERT_TRUE(file);
    PhraseBreaks model = PhraseBreaks::parse(std::string(file->begin(), file->end()));
    ApproxTextMeasurer m; // 40 px a full-width glyph
    struct Case {
        const char* text;
        int glyphs; // on a line
        std::vector<std::string> lines;
    } cases[] = {
        // Not "…大魔王ペルカ" / "のひみつ基地。": a line may end short of full between two words.
        {"ここは、じごくのかたすみにある大魔王ペルカのひみつ基地。",
         23,
         {"ここは、じごくのかたすみにある", "大魔王ペルカのひみつ基地。"}},
        // Not "…してやるの" / "じゃ！".
        {"あやつらに「積まなくてよい」と教えて、ぜんいんクズにしてやるのじゃ！",
         16,
         {"あやつらに「積まなくてよい」と", "教えて、ぜんいん", "クズにしてやるのじゃ！"}},
        // Not "…みなさんのやる" / "気が…": a word kept whole.
        {"ペルカさま、みなさんのやる気がへってきました……",
         13,
         {"ペルカさま、みなさんの", "やる気がへってきました……"}},
        // Not "…してや" / "るのじゃ！" (や as a particle would end a phrase).
        {"教えて、ぜんいんクズにしてやるのじゃ！", 17, {"教えて、ぜんいんクズに", "してやるのじゃ！"}},
        // Not "みんなでお" / "茶を…": an honorific stays with its word.
        {"みんなでお茶をのむのじゃ", 5, {"みんなで", "お茶を", "のむのじゃ"}},
        // Not "…きっちりして" / "おる": short of full at the comma rather than inside a word.
        {"落ちつきすぎて、みんなきっちりしておる", 17, {"落ちつきすぎて、", "みんなきっちりしておる"}},
        // After a comma as late as the line allows.
        {"ここがじごくの入り口、さんずのかわらじゃ！",
         16,
         {"ここがじごくの入り口、", "さんずのかわらじゃ！"}},
    };
    for (auto& c : cases)
        EXPECT_EQ(linesOf(layoutText(parseRichText(c.text), 40, c.glyphs * 40.0f, m, 1.0f, &model)), c.lines)
            << c.text;
}

TEST(JapaneseWrapping, AFaultyModelLineIsNamed) {
    for (const char* text : {"good 50\nkeep\n", "good 50\nprefix お\n", "pair kana hira 10\n"}) {
        try {
            PhraseBreaks::parse(text, "m.txt");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("m.txt:"), std::string::npos) << e.what();
        }
    }
}

TEST(JapaneseWrapping, AsciiLeadersAndMarksInJapaneseAreSetFullWidth) {
    ApproxTextMeasurer m;
    struct Case {
        const char* text;
        const char* set;
    } cases[] = {
        {"やる気がたりない...", "やる気がたりない…"},
        {"武器が出た!本当?", "武器が出た！本当？"},
        {"OK... really?!", "OK... really?!"}, // no Japanese: as written
        {"Lv2!", "Lv2!"},
    };
    for (auto& c : cases)
        EXPECT_EQ(linesOf(layoutText(parseRichText(c.text), 40, 0, m)), std::vector<std::string>{c.set})
            << c.text;
}
