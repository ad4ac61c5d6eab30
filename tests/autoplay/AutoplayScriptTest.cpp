// The scripted player's script commands: record checks that match whole fields, and goals that
// are refused with their usage instead of playing forever.
#include "driver/Script.h"
#include "support/GameFixture.h"

#include <sstream>

namespace {

class AutoplayScript : public testsupport::GameTest {
  protected:
    // Runs script text on the session; returns the error output ("" on success).
    std::string run(const std::string& text) {
        std::ostringstream out, err;
        auto r = driver::runScript(session(), driver::parseScript(text), "t.zs", out, err);
        return r.exitCode == 0 ? "" : err.str();
    }
};

TEST_F(AutoplayScript, RecordChecksMatchWholeFields) {
    launch();
    ASSERT_TRUE(waitForScene("Opening", 10));
    // A new game owns strategies 101 … 701 and a deck of 101 … 501, one of each.
    struct Case {
        const char* line;
        bool passes;
    } cases[] = {
        {"expect db UserStrategy StrategyId 101", true},
        {"expect db UserStrategy StrategyId 10", false}, // a prefix of 101 is no match
        {"expect db UserStrategy StrategyId 1", false},
        {"expect db UserDeck StrategyId 501 1", true},
        {"expect db UserDeck StrategyId 501 2", false},
        {"expect db UserDeck rows 5", true},
        {"expect db UserDeck rows 7", false},
        {"expect db UserStory StoryId 101", false},
        {"expect db NoSuchTable StoryId 101", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(run(c.line).empty(), c.passes) << c.line;
    EXPECT_NE(run("expect db UserDeck StrategyId 501 2")
                  .find("UserDeck has 1 rows with StrategyId 501, expected 2"),
              std::string::npos);
}

TEST_F(AutoplayScript, GoalsOutsideTheGrammarAreRefusedWithTheUsage) {
    launch();
    ASSERT_TRUE(waitForScene("Opening", 10));
    for (const char* line : {"play", "play until story", "play until level 3", "play sorties x",
                             "play sorties -1", "play until stage 10301 many", "play sorties 2 3"})
        EXPECT_NE(run(line).find("usage: play until story ID"), std::string::npos) << line;
    // Nothing was played: the opening is still on.
    EXPECT_TRUE(session().sceneLoaded("Opening"));
    EXPECT_NE(run("expect played sorties 1").find("the player counted 0 sorties"), std::string::npos);
}

} // namespace
