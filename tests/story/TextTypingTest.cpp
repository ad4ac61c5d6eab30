// Cutting a rich-text line for typing: tags are kept whole and closed, and are not counted.
#include "story/StoryLineView.h"

#include <gtest/gtest.h>

// Checks that cutting a line after a number of visible characters counts each kana as one, leaves
// tags out of the count, and closes a tag that is still open at the cut.
TEST(Typing, APartOfALineKeepsItsColourTagsWholeAndClosed) {
    const std::string line = "ここは<color=#FACC2E>じごく</color>です";
    struct Case {
        int visible;
        const char* shown;
    } cases[] = {
        {0, ""},
        {2, "ここ"},
        {3, "ここは"},
        {4, "ここは<color=#FACC2E>じ</color>"},
        {6, "ここは<color=#FACC2E>じごく</color>"},
        {7, "ここは<color=#FACC2E>じごく</color>で"},
        {99, "ここは<color=#FACC2E>じごく</color>です"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoryLineView::visiblePart(line, c.visible), c.shown) << c.visible;
    // Three characters before the tag, three inside it and two after make 8.
    EXPECT_EQ(StoryLineView::visibleLength(line), 8);
    EXPECT_EQ(StoryLineView::visiblePart("a<c", 2), "a<") << "a stray bracket is text";
    EXPECT_EQ(StoryLineView::visiblePart("<size=50>おお</size>", 1), "<size=50>お</size>");
}
