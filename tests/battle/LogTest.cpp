// The battle log: lines by phase, chains, reactions, the actions of drawn fight lines, the growing
// list with fading older lines, and tables that have no line to start with.
#include "BattleFixture.h"

#include "battle/BattleCharacter.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLog.h"
#include "battle/CriticalCutIn.h"
#include "engine/Widgets.h"

namespace battletest {
namespace {

// Feeds the battle log small hand-made tables and checks which lines appear, when they appear and
// what a drawn line sets off. Most tests silence a fresh sortie with quietSortie, fill a phase's
// table with row, then set state and timeleft and let session time pass. timeleft runs downwards:
// at 0 a whole interval is still to come, at minus the interval the next line is due on the next
// frame. Results are read back through logLines, newest line first, and through nextId, which is 0
// when no chain is pending.
BattleLogMaster row(int id, int isFirst, int next, int chara, const std::string& text, int hit = 0) {
    BattleLogMaster r;
    r.id = id;
    r.isFirst = isFirst;
    r.next_id = next;
    r.character_id = chara;
    r.description = text;
    r.hit = hit;
    return r;
}

class LogTest : public BattleTest {
  protected:
    // A walking sortie whose log is silent until a test gives it a phase.
    void quietSortie() {
        startNew({.stage = 10102, .seconds = 900});
        // A random encounter would change the phase and with it the table the log reads.
        manager().encounterRoll = 0;
        log().state = BattleLog::None;
        log().timeleft = 0;
    }
    int linesShown() { return static_cast<int>(logLines().size()); }
};

TEST_F(LogTest, PhasesDrawFromTheirOwnTablesAtTheirOwnPace) {
    quietSortie();
    // A draw passes over the last row of a longer table, so each table ends in a filler row and
    // the row before it is the certain result.
    log().stageLogMasterList = {row(1, 1, 0, 100, "あるく"), row(2, 1, 0, 100, "(最後)")};
    log().battleLogMasterList = {row(1, 1, 0, 100, "たたかう"), row(2, 1, 0, 100, "(最後)")};
    log().restLogMasterList = {row(1, 1, 0, 100, "やすむ"), row(2, 1, 0, 100, "(最後)")};
    struct Case {
        BattleLog::State state;
        const char* line;
        double interval;
    };
    for (Case c : {Case{BattleLog::Default, "あるく", 10}, Case{BattleLog::Battle, "たたかう", 5},
                   Case{BattleLog::Rest, "やすむ", 10}}) {
        SCOPED_TRACE(c.line);
        log().state = c.state;
        log().timeleft = 0;
        int before = linesShown();
        // Brackets the moment a line falls due: in battle nothing may show at 4.9 s, and the line
        // must be there at 5.05 s.
        session().wait(c.interval - 0.1);
        EXPECT_EQ(linesShown(), before);
        session().wait(0.15);
        EXPECT_EQ(linesShown(), before + 1);
        EXPECT_EQ(logLines().front(), c.line); // two rows: always the first
    }
    log().state = BattleLog::None;
    int before = linesShown();
    // Three times the longest interval, so a phase that was merely slow would show up.
    session().wait(30);
    EXPECT_EQ(linesShown(), before);
}

TEST_F(LogTest, AChainFollowsAtTheIntervalAndOnlyItsDrawnLineActs) {
    quietSortie();
    manager().setEncounter(1);
    advanceUntil([&] { return manager().state == BattleScreen::Battle; }, 5, "the fight");
    // Enough hit points that the attack set off below cannot end the fight and change the phase in
    // mid-chain.
    enemy().hp = enemy().hpMax = 99;
    // Only row 1 can be drawn: rows 2 and 3 have isFirst 0 and row 4 is last. Rows 2 and 3 still
    // carry hit values, to show that these are ignored when a line is reached through next_id.
    // Character ids 3 and 2 belong to members 1 and 0.
    log().battleLogMasterList = {
        row(1, 1, 2, 3, "スズネのパンチ", 1), row(2, 0, 3, 2, "ミルテ「おみごと」", 1),
        row(3, 0, 0, 4, "ネココ「クリティカルにゃ」", 2), row(4, 1, 0, 100, "(最後)")};
    log().state = BattleLog::Battle;
    log().nextId = 0;
    // Minus the whole battle interval of 5 s, so the draw happens on the very next frame.
    log().timeleft = -5;
    session().frames(1);
    EXPECT_EQ(logLines().front(), "スズネのパンチ");
    EXPECT_TRUE(member(1).reaction->activeSelf());
    session().wait(0.5); // スズネ jumps at the enemy
    EXPECT_NEAR(member(1).node().position().x, -1.0f, 1e-3);
    // Together with the 0.5 s above this makes 5.1 s, just past the interval at which the chain
    // goes on.
    session().wait(4.6);
    EXPECT_EQ(logLines().front(), "ミルテ「おみごと」");
    EXPECT_TRUE(member(0).reaction->activeSelf());
    // About 0.6 s after the line appeared; an attacking member would be standing at the enemy by
    // now.
    session().wait(0.5);
    EXPECT_NEAR(member(0).node().position().x, BattleCharacter::homeOf(0).x, 1e-3); // no attack
    session().wait(4.6);
    EXPECT_EQ(logLines().front(), "ネココ「クリティカルにゃ」");
    EXPECT_FALSE(manager().criticalEffect->node().activeSelf()); // no cut-in
    EXPECT_EQ(log().nextId, 0);
}

TEST_F(LogTest, APhaseChangeDropsTheRestOfAChain) {
    quietSortie();
    log().stageLogMasterList = {row(1, 1, 2, 100, "はじまり"), row(2, 0, 0, 100, "つづき"),
                                row(3, 1, 0, 100, "(最後)")};
    log().state = BattleLog::Default;
    log().timeleft = -10;
    session().frames(1);
    EXPECT_EQ(log().nextId, 2);
    {
        manager().setDefault(); // a new walking phase
    }
    // The pending 2 must go at the phase change itself, before any further line falls due.
    EXPECT_EQ(log().nextId, 0);
    session().wait(10.05);
    EXPECT_EQ(logLines().front(), "はじまり");
}

TEST_F(LogTest, AfterALongSilenceTheFirstWalkingLineComesOnTheFirstFrame) {
    quietSortie();
    log().stageLogMasterList = {row(1, 1, 0, 100, "ひさしぶり")};
    // Longer than the 10 s walking interval. The countdown keeps running while the state is None,
    // so the line is already overdue when the phase begins.
    session().wait(12);
    int before = linesShown();
    log().state = BattleLog::Default;
    session().frames(1);
    EXPECT_EQ(linesShown(), before + 1);
    EXPECT_EQ(logLines().front(), "ひさしぶり"); // a table of one row: that row every time
}

TEST_F(LogTest, ATableWithoutAStartingLineShowsNothingAndWarnsOnce) {
    quietSortie();
    // Rows 1 and 2 may not start a chain, and row 3 may but is last, so no row can be drawn.
    log().stageLogMasterList = {row(1, 0, 2, 100, "つづき"), row(2, 0, 0, 100, "つづき2"),
                                row(3, 1, 0, 100, "最後だけ始められる")};
    log().state = BattleLog::Default;
    int before = linesShown();
    session().wait(35); // three intervals: the game keeps running
    EXPECT_EQ(linesShown(), before);
    auto& lines = session().recorders().log->lines;
    // Looks for one log entry holding all three words, and expects exactly one although several
    // draws have failed by now.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("warning") != std::string::npos &&
                                       l.find("stage_log_master") != std::string::npos &&
                                       l.find("isFirst") != std::string::npos;
                            }),
              1);
    log().stageLogMasterList.clear(); // an empty table too
    session().wait(11);
    EXPECT_EQ(linesShown(), before);
}

TEST_F(LogTest, AChainPointingPastTheTableEndsWithAWarning) {
    quietSortie();
    log().stageLogMasterList = {row(1, 1, 9, 100, "はじまり"), row(2, 1, 0, 100, "(最後)")};
    log().state = BattleLog::Default;
    log().timeleft = -10;
    session().frames(1);
    // The 9 is stored as it stands in the row; that no such row exists matters only when the next
    // line falls due, and then the chain is dropped.
    EXPECT_EQ(log().nextId, 9);
    session().wait(10.05);
    EXPECT_EQ(log().nextId, 0);
    EXPECT_TRUE(session().recorders().log->contains("next_id 9"));
    session().wait(10.05); // the table starts afresh
    EXPECT_EQ(logLines().front(), "はじまり");
}

TEST_F(LogTest, OlderLinesMoveDownAndFade) {
    quietSortie();
    int before = linesShown();
    {
        // addText puts a line up directly, so neither the silent phase nor the countdown plays a
        // part here.
        log().addText("いちばん目");
        log().addText("にばん目");
    }
    auto& content = *log().scrollViewContents;
    size_t n = content.childCount();
    ASSERT_EQ(static_cast<int>(n), before + 2);
    // Children stand in order of arrival, the newest last, which is the reverse of logLines.
    eng::Node* newest = content.child(n - 1);
    eng::Node* older = content.child(n - 2);
    float h = newest->get<eng::Text>()->preferredHeight();
    EXPECT_NEAR(older->localPosition().y, newest->localPosition().y - (h + 5), 0.01f);
    EXPECT_FLOAT_EQ(older->color().a, 0.4f);
    EXPECT_FLOAT_EQ(newest->color().a, 1.0f);
    EXPECT_EQ(log().textCount, before + 2);
}

} // namespace
} // namespace battletest
