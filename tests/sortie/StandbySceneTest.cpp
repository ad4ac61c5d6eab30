// The standby scene headless: the weapon draw with its reveal, restarts in every draw state, the
// tutorial steps, the share, and the deck selection with its rate, start button, lecture, rest
// button, departure and notifications.
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "shell/SystemBase.h"
#include "sortie/DeckSelectionPanel.h"
#include "sortie/WeaponDraw.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Runs the standby scene from a prepared save up to the battle scene and checks the screen, the
// stored keys and records, and the recorded sounds, posts and notifications. The key SceneState
// carries the progress: 1 once the draw is open, 2 after the reveal and 3 when the weapon is
// accepted and the deck panel takes over. A test calls boot, then openStandby, then reveal;
// DeckTest skips the draw by writing state 3 and a fixed weapon itself. Tests that loop over cases
// begin a round with freshSave and end it with kill, so no state passes from one to the next.
const char* kGacha = "StandbyScene:Canvas/Gacha";
const char* kDeck = "StandbyScene:Canvas/Deck";

class StandbyTest : public testsupport::GameTest {
  protected:
    // A player who has played before, on the title, with the record tables ready.
    void boot(std::map<std::string, std::string> prefs) {
        // A SceneState given by the test is kept. The save must be written before launch.
        prefs.emplace("SceneState", "0");
        prepareSave(prefs);
        launch();
        session().frames(2);
    }
    // Opens the standby scene as the stage talk does.
    void openStandby() {
        game().scenes().load("StandbyScene");
        ASSERT_TRUE(waitForScene("StandbyScene", 2));
        session().frames(2);
    }
    DataService& db() { return DataService::of(game()); }
    std::vector<UserWeapon> weapons() { return db().read<UserWeapon>(); }
    void setDeck(int slot, int strategy) {
        UserDeck d;
        d.ID = slot;
        d.StrategyId = strategy;
        db().update(d);
    }
    // Looked up anew at each call, so after a restart it finds the component of the new scene. A
    // reference held across kill would dangle.
    WeaponDraw& draw() { return *node(kGacha).get<WeaponDraw>(); }
    DeckSelectionPanel& deck() { return *node(kDeck).get<DeckSelectionPanel>(); }
    // Throwing names the path in the test's report, where a null pointer would end the whole run.
    // Tests that expect a node to be absent use session().find.
    eng::Node& node(const std::string& path) {
        eng::Node* n = session().find(path);
        if (!n) throw std::runtime_error("no node " + path);
        return *n;
    }
    // Asks for the whole chain of parents, so a button in a hidden panel counts as inactive even
    // if it is switched on itself.
    bool active(const std::string& path) { return node(path).activeInHierarchy(); }
    // The marker tells a key that was never written from one that holds an empty text.
    std::string pref(const std::string& key) { return session().readPref(key).value_or("<missing>"); }
    // Taps to reveal and waits for the result panel.
    void reveal() {
        session().tap(std::string(kGacha) + "/TapArea");
        // The reveal takes over three seconds of game time before the result appears, hence the
        // limit of six. On failure just this helper returns.
        ASSERT_TRUE(
            advanceUntil([&] { return active(std::string(kGacha) + "/Result"); }, 6, "the result panel"));
    }
    const std::vector<std::string>& effects() { return session().recorders().audio->effects; }
    bool miniStoryLoaded() { return session().sceneLoaded("MiniStoryScene"); }
    // The short talk laid over the screen ends (read to its end), uncovering the screen.
    void closeMiniStory() {
        // The talk must be loaded. The frame after it lets the screen below react before the next
        // tap.
        game().scenes().unload("MiniStoryScene");
        session().frames(1);
    }
};

} // namespace

TEST_F(StandbyTest, AFirstDrawRecordsTheWeaponAtLevelZeroWithItsNewBadge) {
    boot({{"User_Tutorial", "4"}});
    openStandby();
    EXPECT_EQ(pref("SceneState"), "1");
    // The weapon is chosen when the scene opens, not at the tap, which lets tests prepare records
    // for it. Until the reveal nothing is stored.
    int armId = draw().pickUpArmId;
    ASSERT_NE(armId, 0);
    EXPECT_TRUE(weapons().empty());

    reveal();
    EXPECT_EQ(pref("SceneState"), "2");
    EXPECT_EQ(pref("Active_Arm"), std::to_string(armId));
    auto w = weapons();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].ArmId, armId);
    // The first copy counts as level 0, so no level text is shown; further copies raise it from
    // there.
    EXPECT_EQ(w[0].Lv, 0);
    EXPECT_TRUE(active(std::string(kGacha) + "/Result/NewIcon"));
    EXPECT_FALSE(active(std::string(kGacha) + "/Result/ArmTip/Lv"));
    EXPECT_EQ(session().text(std::string(kGacha) + "/Result/Information/Name"), draw().arm.title);
    // The card: the picture of the weapon's kind over the aura of its attribute.
    auto sprite = [&](const char* child) {
        return node(std::string(kGacha) + "/Result/ArmTip/" + child).get<eng::Image>()->sprite();
    };
    // The picture is numbered by the last two digits of the id: weapon 10101 would show
    // Arm/weapon1.
    EXPECT_EQ(sprite("Arm"), "Arm/weapon" + std::to_string(armId % 100));
    EXPECT_EQ(sprite("Aura"), "Arm/weapon_aura" + std::to_string(draw().arm.weakType));

    // The reveal's sounds: the tap, the first hit after 1 s, the second 2.2 s later, the fanfare.
    std::vector<std::string> order;
    for (auto& e : effects())
        if (e == "s_1" || e == "s_20" || e == "s_18" || e == "s_19") order.push_back(e);
    EXPECT_EQ(order, (std::vector<std::string>{"s_1", "s_20", "s_18", "s_19"}));
}

// 3 becomes 4, while 20 stays at the limit.
TEST_F(StandbyTest, ADrawnAgainWeaponGainsALevelButNeverPassesTwenty) {
    for (int before : {3, 20}) {
        SCOPED_TRACE(before);
        freshSave();
        boot({{"User_Tutorial", "4"}});
        openStandby();
        UserWeapon w;
        // Inserted between the choice and the reveal, so that the reveal finds the drawn weapon
        // already owned.
        w.ArmId = draw().pickUpArmId;
        w.Lv = before;
        db().insert(w);
        reveal();
        int expected = std::min(before + 1, 20);
        EXPECT_EQ(weapons().at(0).Lv, expected);
        EXPECT_FALSE(active(std::string(kGacha) + "/Result/NewIcon"));
        EXPECT_EQ(session().text(std::string(kGacha) + "/Result/ArmTip/Lv"), "+" + std::to_string(expected));
        session().kill();
    }
}

TEST_F(StandbyTest, ARestartAfterTheRevealShowsTheSameWeaponWithoutASecondLevel) {
    boot({{"User_Tutorial", "4"}});
    openStandby();
    UserWeapon w;
    w.ArmId = draw().pickUpArmId;
    w.Lv = 5;
    db().insert(w);
    reveal();
    // Copied now, because the component it belongs to is gone after the kill.
    std::string title = draw().arm.title;
    session().kill();

    launch(); // start-up routes SceneState 2 back to the standby scene
    ASSERT_TRUE(waitForScene("StandbyScene", 3));
    session().frames(2);
    EXPECT_TRUE(active(std::string(kGacha) + "/Result"));
    EXPECT_EQ(session().text(std::string(kGacha) + "/Result/Information/Name"), title);
    EXPECT_EQ(session().text(std::string(kGacha) + "/Result/ArmTip/Lv"), "+6");
    auto after = weapons();
    // A single record with level 6 shows that the restart neither added a row nor counted the draw
    // a second time.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].Lv, 6);
    EXPECT_EQ(pref("SceneState"), "2");
    // No second reveal from a stray tap.
    draw().startAnimation();
    EXPECT_EQ(weapons()[0].Lv, 6);

    // Accepting it and restarting goes straight to the deck selection.
    session().tap(std::string(kGacha) + "/Result/NextButton");
    ASSERT_TRUE(advanceUntil([&] { return active(kDeck); }, 1, "the deck panel"));
    EXPECT_FALSE(active(kGacha));
    EXPECT_EQ(pref("SceneState"), "3");
    EXPECT_FALSE(session().recorders().app->captures.empty());
    // This second restart happens in state 3, so the draw is skipped and the level must still be
    // 6.
    session().kill();
    launch();
    ASSERT_TRUE(waitForScene("StandbyScene", 3));
    session().frames(2);
    EXPECT_TRUE(active(kDeck));
    EXPECT_EQ(weapons()[0].Lv, 6);
}

// Step 1 plays story 1001 on opening and 1002 after the reveal. Each is closed before the next
// tap, as it lies over the buttons.
TEST_F(StandbyTest, TheFirstTutorialSortieSkipsDeckSelectionAndRunsThirtySeconds) {
    boot({{"User_Tutorial", "1"}});
    openStandby();
    EXPECT_TRUE(miniStoryLoaded());
    EXPECT_EQ(pref("Load_StoryId"), "1001");
    closeMiniStory();
    reveal();
    session().frames(1);
    EXPECT_EQ(pref("Load_StoryId"), "1002");
    EXPECT_TRUE(miniStoryLoaded());
    closeMiniStory();
    session().tap(std::string(kGacha) + "/Result/NextButton");
    // Taken after the tap, so the 30.5 seconds below are measured from the departure, with a tenth
    // of a second to spare for frames.
    std::int64_t now = game().clock().localTicks();
    ASSERT_TRUE(waitForScene("BattleScene", 2));
    EXPECT_EQ(pref("isRest"), "0");
    // The tutorial sets power, strategy and cost itself, since the player had no deck panel to
    // choose in.
    EXPECT_EQ(pref("Battle_Power"), "100");
    EXPECT_EQ(pref("Select_Strategy"), "101");
    EXPECT_EQ(pref("Strategy_Cost"), "20");
    std::int64_t end = std::stoll(pref("Battle_FinishTime"));
    EXPECT_NEAR(static_cast<double>(end - now) / eng::kTicksPerSecond, 30.5, 0.1);
    // The tutorial sortie announces no end.
    EXPECT_TRUE(session().recorders().notifications->history.empty());
    EXPECT_EQ(pref("SceneState"), "2"); // the battle scene takes it from here
}

// Both cases start at rank 1, so step 8 has to set rank 3 outright; adding one would give 2.
TEST_F(StandbyTest, RankUpStepsRaiseTheRankBeforeTheDraw) {
    struct Case {
        int step, nextStep, rank, story;
        const char* machine;
    } cases[] = {{6, 7, 2, 1008, "gacha_rank_2"}, {8, 9, 3, 1010, "gacha_rank_3"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.step);
        freshSave();
        // The step and the rank are raised while the scene opens, before the weapon is chosen, so
        // this draw already uses the new rank.
        boot({{"User_Tutorial", std::to_string(c.step)}, {"User_Rank", "1"}});
        openStandby();
        EXPECT_EQ(pref("User_Tutorial"), std::to_string(c.nextStep));
        EXPECT_EQ(pref("User_Rank"), std::to_string(c.rank));
        EXPECT_EQ(pref("Load_StoryId"), std::to_string(c.story));
        EXPECT_TRUE(miniStoryLoaded());
        EXPECT_EQ(node(std::string(kGacha) + "/Machine").get<eng::Image>()->sprite(), c.machine);
        // The weapon came from a pool this rank can draw.
        int armId = draw().pickUpArmId;
        auto& pool = draw().gachaMasterList;
        auto it = std::find_if(pool.begin(), pool.end(),
                               [&](const GachaMaster& g) { return g.weapon_id == armId; });
        // Must stop the test here, as the next line reads through the iterator.
        ASSERT_NE(it, pool.end());
        EXPECT_TRUE(it->gacha_level == 1 || it->gacha_level == 2);
        session().kill();
    }
}

TEST_F(StandbyTest, ARankOnePlayerAlwaysDrawsFromTheFirstPool) {
    boot({{"User_Tutorial", "4"}, {"User_Rank", "1"}});
    openStandby();
    int armId = draw().pickUpArmId;
    for (auto& g : draw().gachaMasterList)
        if (g.weapon_id == armId) {
            // With rank 1 the level is 1 for any roll, so this holds whatever the seed.
            EXPECT_EQ(g.gacha_level, 1);
        }
    EXPECT_EQ(node(std::string(kGacha) + "/Machine").get<eng::Image>()->sprite(), "gacha_rank_1");
}

// The three steps are the edges: 2 offers no bonus, 3 announces it without paying, and 4 pays.
TEST_F(StandbyTest, SharingTheWeaponPaysTenPercentOnlyFromStepFour) {
    for (int step : {2, 3, 4}) {
        SCOPED_TRACE(step);
        freshSave();
        boot({{"User_Tutorial", std::to_string(step)}});
        openStandby();
        reveal();
        std::string before = session().text(std::string(kGacha) + "/Result/TweetButton/Text");
        // Up to step 2 the button only offers to show off; later it offers the bonus and pulses.
        EXPECT_EQ(before, step <= 2 ? draw().arm.title + "をツイッターで自慢する！"
                                    : draw().arm.title + "を自慢すると\n侵略成功率10%UP！");
        EXPECT_EQ(draw().tween != nullptr, step > 2);
        session().tap(std::string(kGacha) + "/Result/TweetButton");
        // The button is hidden while the picture for the post is taken and must be back within 0.6
        // seconds.
        EXPECT_FALSE(active(std::string(kGacha) + "/Result/TweetButton")); // out of the picture
        session().wait(0.6);
        EXPECT_TRUE(active(std::string(kGacha) + "/Result/TweetButton"));
        auto& posts = session().recorders().share->posts;
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].text,
                  "『" + draw().arm.title + "』で" + draw().stageMaster.title + "の侵略を開始！ #Zarvok ");
        // Just the file name is compared, since the folder depends on where the run keeps its
        // data.
        EXPECT_NE(posts[0].imagePath.find("image.png"), std::string::npos);
        auto& events = session().recorders().analytics->events;
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, "Tweet_Arm");
        EXPECT_EQ(events.back().values.at("Type"), "A");
        if (step < 4) {
            // The post and the event are the same at each step; below step 4 no bonus key is
            // written and the offer stays.
            EXPECT_EQ(pref("Tweet_Arm"), "<missing>");
            EXPECT_EQ(session().text(std::string(kGacha) + "/Result/TweetButton/Text"), before);
        } else {
            EXPECT_EQ(pref("Tweet_Arm"), "10");
            // Once the bonus is stored the button reports it as gained, so the player sees that it
            // was counted.
            EXPECT_EQ(session().text(std::string(kGacha) + "/Result/TweetButton/Text"), "侵略率10%獲得済み");
            EXPECT_EQ(draw().tween, nullptr); // the pulse stops
            EXPECT_TRUE(session().visibleText("今回の侵略の侵略率が10%アップした！"));
            EXPECT_EQ(effects().back(), "s_5");
            session().tapLabel("はい!");
            EXPECT_FALSE(session().visibleText("今回の侵略の侵略率が10%アップした！"));
        }
        session().kill();
    }
}

// ---- deck selection ----

namespace {

// Opens the scene directly at the deck panel with known numbers, so that rates can be worked out
// by hand and do not depend on the weapon drawn.
class DeckTest : public StandbyTest {
  protected:
    // The deck panel for weapon 10101 at level 3 on stage 10101 (difficulty 26, weaknesses 7 at
    // 100 % and 3 at 60 %).
    void openDeck(std::map<std::string, std::string> prefs, std::vector<std::pair<int, int>> slots = {}) {
        // These are defaults: emplace leaves a value the test has given. Step 4 is past the
        // tutorial's forced rates, and a rest already unlocked keeps its story from starting.
        prefs.emplace("User_Tutorial", "4");
        prefs.emplace("User_ActiveStage", "10101");
        prefs.emplace("User_CanRest", "1");
        boot(prefs);
        UserWeapon w;
        w.ArmId = 10101;
        w.Lv = 3;
        db().insert(w);
        // Slots that are not named keep the strategy of the starting deck.
        for (auto [slot, strategy] : slots)
            setDeck(slot, strategy);
        session().writePref("Active_Arm", "10101");
        // Written after boot, which starts at the title with state 0; a launch with state 3 would
        // go to the standby scene by itself, before weapon and deck are in place.
        session().writePref("SceneState", "3");
        openStandby();
        ASSERT_TRUE(active(kDeck));
    }
    std::string deckText(const std::string& path) { return session().text(std::string(kDeck) + "/" + path); }
    void start() {
        session().tap(std::string(kDeck) + "/GoAdventure");
        // The frames let the tap take effect; the caller still waits for the battle scene or
        // checks that it does not come.
        session().frames(8);
    }
};

} // namespace

TEST_F(DeckTest, ShowsTheBaseRateAndTheStrategyPartApart) {
    openDeck({}, {{1, 701}, {2, 301}, {3, 4002}});
    // Slot 1: 18 * 100 / 26 + 3 = 72.23, the strategy of attribute 7 adds 12 at 100 %.
    EXPECT_EQ(deckText("Rate/PercentText"), "72.2%");
    EXPECT_EQ(deckText("Rate/PlusPowerText"), "+12%");
    EXPECT_EQ(node(std::string(kDeck) + "/Rate/EffectIcon").get<eng::Image>()->sprite(), "up_icon");
    // With a plus beside it the rate moves left; standing alone it sits at 240, as checked for
    // slot 4 below.
    EXPECT_FLOAT_EQ(node(std::string(kDeck) + "/Rate/PercentText").localPosition().x, 146.7f);
    EXPECT_EQ(deckText("DeckInfo/Cost"), "やるき-10pt");
    size_t sounds = effects().size();

    // Strategy 301 has the 12 of its attribute scaled by the slot: 12 * 60 / 100 = 7.2.
    session().tap(std::string(kDeck) + "/DeckSelector/Deck2"); // attribute 3 at 60 %: 7.2
    EXPECT_EQ(deckText("Rate/PlusPowerText"), "+7.2%");
    EXPECT_EQ(effects().size(), sounds + 1);
    EXPECT_EQ(effects().back(), "s_4");
    EXPECT_FLOAT_EQ(node(std::string(kDeck) + "/DeckSelector/SelectTip").localPosition().x,
                    node(std::string(kDeck) + "/DeckSelector/Deck2").localPosition().x);

    session().tap(std::string(kDeck) + "/DeckSelector/Deck4"); // 401: attribute 4, not on this stage
    EXPECT_FALSE(active(std::string(kDeck) + "/Rate/PlusPowerText"));
    EXPECT_FALSE(active(std::string(kDeck) + "/Rate/EffectIcon"));
    EXPECT_FLOAT_EQ(node(std::string(kDeck) + "/Rate/PercentText").localPosition().x, 240.0f);

    // A flat strategy ignores the stage's weaknesses, so the 15 counts in full.
    session().tap(std::string(kDeck) + "/DeckSelector/Deck3"); // a flat +15
    EXPECT_EQ(deckText("Rate/PlusPowerText"), "+15%");
    EXPECT_EQ(deckText("DeckInfo/Title"), deck().selectStrategy.title);

    // A share bonus recomputes the rate.
    session().writePref("Tweet_Arm", "10");
    deck().setBattleLogic();
    EXPECT_EQ(deckText("Rate/PercentText"), "82.2%");
}

// 10 points meet the cost of 10 exactly and may be spent; with 9 the button is locked, grey and
// says why.
TEST_F(DeckTest, TheLastMotivationPointMayBeSpentButNotMore) {
    for (int hp : {10, 9}) { // strategy 101 costs 10
        SCOPED_TRACE(hp);
        freshSave();
        openDeck({{"User_HP", std::to_string(hp)}}, {{1, 101}});
        bool enough = hp == 10;
        auto& button = *node(std::string(kDeck) + "/GoAdventure").get<eng::Button>();
        EXPECT_EQ(button.interactable, enough);
        EXPECT_EQ(deckText("GoAdventure/Text"), enough ? "侵略開始！" : "やる気がたりない...");
        EXPECT_EQ(node(std::string(kDeck) + "/GoAdventure").get<eng::Image>()->sprite(),
                  enough ? "buttonRed" : "buttonGray");
        // The mark on the slot is shown just when its strategy cannot be paid.
        EXPECT_EQ(active(std::string(kDeck) + "/DeckSelector/Deck1/Image"), !enough);
        // The whole bar would be used up: it blinks and the cost part is not drawn.
        auto* volume = session().find("StandbyScene:Canvas/Headder/HP/Gauge/Volume");
        auto* anim = volume->get<eng::Animator>();
        ASSERT_NE(anim, nullptr);
        // Holds in both rounds: with 10 points the cost leaves nothing, with 9 it exceeds what is
        // there.
        EXPECT_EQ(anim->current(), "Empty");
        EXPECT_FALSE(session().find("StandbyScene:Canvas/Headder/HP/Gauge/CostVolume")->activeSelf());
        session().kill();
    }
}

TEST_F(DeckTest, TheCostPreviewSitsAtTheEndOfTheMotivationBar) {
    openDeck({{"User_HP", "80"}, {"User_MaxHP", "100"}}, {{1, 101}});
    auto* gauge = session().find("StandbyScene:Canvas/Headder/HP/Gauge");
    auto* cost = gauge->find("CostVolume");
    ASSERT_TRUE(cost->activeSelf());
    float frame = gauge->find("Frame")->size().x;
    float volume = gauge->find("Volume")->size().x;
    // A cost of 10 out of a maximum of 100 is a tenth of the frame. The part ends where the filled
    // bar ends, so it covers the points about to be spent.
    EXPECT_FLOAT_EQ(cost->size().x, frame * 0.1f);
    EXPECT_FLOAT_EQ(cost->localPosition().x, volume - frame * 0.1f);
}

// Behind the panel: the region's map without names or compass (a small, soft picture), laid
// over the whole screen at the map's own size under the veil.
TEST_F(DeckTest, TheBackdropIsTheRegionsPlainMapAtTheMapsSize) {
    openDeck({});
    eng::Node& back = node(std::string(kDeck) + "/BackGround");
    // The number at the end is the region of stage 10101; the picture without names is asked for
    // by the word plain.
    EXPECT_EQ(back.get<eng::Image>()->sprite(), "@worldasset/world_plain_1");
    EXPECT_FLOAT_EQ(back.size().x, 1080);
    EXPECT_FLOAT_EQ(back.size().y, 1400);
    eng::Node& veil = node(std::string(kDeck) + "/Veil");
    EXPECT_GE(veil.color().a, 0.85f);
    // A higher sibling index is drawn later, so the veil covers the map.
    EXPECT_GT(veil.siblingIndex(), back.siblingIndex());
}

TEST_F(DeckTest, ASortieWritesItsKeysAndAnnouncesItsEndAtThreeUtcForNoonInTokyo) {
    openDeck({{"Tweet_Arm", "10"}}, {{1, 701}});
    EXPECT_EQ(deckText("Rate/PercentText"), "82.2%");
    // 11:59:00 local in UTC+9: the one-minute sortie of the first areas ends at noon.
    const std::int64_t threeUtc = 1'798'772'400;
    // Set just before the start, since the end is computed from the clock at departure: 60 seconds
    // before noon plus one minute.
    session().clock().setUnixMillis((threeUtc - 60) * 1000);
    start();
    ASSERT_TRUE(waitForScene("BattleScene", 1));
    // The share bonus is spent by the sortie, so the next one starts without it.
    EXPECT_EQ(pref("Tweet_Arm"), "0");
    EXPECT_EQ(pref("isRest"), "0");
    // The power is stored unrounded: 69.23 + 3 + 10 + 12 = 94.23, with the strategy's part
    // included, unlike the rate on screen.
    EXPECT_NEAR(std::stof(pref("Battle_Power")), 18.0f * 100 / 26 + 3 + 10 + 12, 1e-4);
    EXPECT_EQ(pref("Select_Strategy"), "701");
    EXPECT_EQ(pref("Strategy_Cost"), "-10");
    std::int64_t end = std::stoll(pref("Battle_FinishTime"));
    EXPECT_EQ(eng::localTicksToUnixSeconds(end, 9 * 3600), threeUtc);
    // A reference to the live history, so the rest's notification appears in it further down.
    auto& notes = session().recorders().notifications->history;
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].id, 100);
    EXPECT_EQ(notes[0].unixSeconds, threeUtc);
    EXPECT_EQ(notes[0].text, "ミルテたちが石積みの河原の侵略から帰ってきたよ！");

    // A rest right after: the same id, its own text, three minutes, 70 back.
    session().writePref("SceneState", "3");
    game().scenes().load("StandbyScene");
    ASSERT_TRUE(waitForScene("StandbyScene", 1));
    session().frames(2);
    std::int64_t now = game().clock().localTicks();
    session().tap(std::string(kDeck) + "/RestButton");
    ASSERT_TRUE(advanceUntil([&] { return session().sceneLoaded("BattleScene"); }, 1, "the battle scene"));
    EXPECT_EQ(pref("isRest"), "1");
    EXPECT_EQ(pref("Battle_Power"), "0");
    EXPECT_EQ(pref("Select_Strategy"), "0");
    // The sign is that of the change: a strategy stores -10 for what it takes, a rest 70 for what
    // it gives.
    EXPECT_EQ(pref("Strategy_Cost"), "70");
    EXPECT_NEAR(static_cast<double>(std::stoll(pref("Battle_FinishTime")) - now) / eng::kTicksPerSecond,
                180.1, 0.05);
    ASSERT_EQ(notes.size(), 2u);
    // With the id shared, the new notification takes the place of the earlier one instead of
    // standing beside it.
    EXPECT_EQ(notes[1].id, 100);
    EXPECT_EQ(notes[1].text, "スズネのやる気が回復したよ！");
}

// Strategy 4001 takes 6 minutes once the first areas are passed, so a stage on each side of the
// edge tells the two rules apart.
TEST_F(DeckTest, SortieLengthAroundTheFirstAreas) {
    struct Case {
        const char* stage;
        int minutes;
    } cases[] = {{"10204", 1}, {"10301", 6}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stage);
        freshSave();
        openDeck({{"User_ActiveStage", c.stage}}, {{1, 4001}});
        // Read before start, whose frames are thus part of the measured time. The tolerance of
        // 0.01 minutes, 0.6 seconds, covers them.
        std::int64_t now = game().clock().localTicks();
        start();
        ASSERT_TRUE(waitForScene("BattleScene", 1));
        double minutes =
            static_cast<double>(std::stoll(pref("Battle_FinishTime")) - now) / eng::kTicksPerSecond / 60;
        EXPECT_NEAR(minutes, c.minutes, 0.01);
        session().kill();
    }
}

TEST_F(DeckTest, TutorialStepTwoLecturesUntilTheSecondSlotIsChosen) {
    openDeck({{"User_Tutorial", "2"}});
    EXPECT_EQ(pref("Load_StoryId"), "1006");
    EXPECT_TRUE(miniStoryLoaded());
    closeMiniStory();
    // The forced rate of the step; weapon and stage alone would give 72.2.
    EXPECT_EQ(deckText("Rate/PercentText"), "70%");
    start();
    // The extra frames give a departure that is merely late the time to show itself.
    session().frames(30);
    EXPECT_FALSE(session().sceneLoaded("BattleScene"));
    EXPECT_TRUE(active(std::string(kDeck) + "/Lecture"));
    EXPECT_EQ(pref("Battle_FinishTime"), "<missing>");
    EXPECT_NE(std::find(effects().begin(), effects().end(), "s_11"), effects().end());

    session().tap(std::string(kDeck) + "/Lecture"); // the overlay closes on a tap
    EXPECT_FALSE(active(std::string(kDeck) + "/Lecture"));
    // Choosing slot 2 is what the lecture asks for. The shown rate stays at 70, and the next start
    // goes through with power 100.
    session().tap(std::string(kDeck) + "/DeckSelector/Deck2");
    EXPECT_EQ(deckText("Rate/PercentText"), "70%");
    std::int64_t now = game().clock().localTicks();
    start();
    ASSERT_TRUE(waitForScene("BattleScene", 1));
    EXPECT_EQ(pref("Battle_Power"), "100");
    EXPECT_NEAR(static_cast<double>(std::stoll(pref("Battle_FinishTime")) - now) / eng::kTicksPerSecond, 30.1,
                0.05);
}

// 40 is the last value that unlocks. At 41 the button stays hidden, the key stays 0 and no story
// plays.
TEST_F(DeckTest, TheRestButtonUnlocksTheFirstTimeMotivationIsFortyOrLess) {
    for (int hp : {40, 41}) {
        SCOPED_TRACE(hp);
        freshSave();
        openDeck({{"User_HP", std::to_string(hp)}, {"User_CanRest", "0"}});
        bool unlocked = hp == 40;
        EXPECT_EQ(active(std::string(kDeck) + "/RestButton"), unlocked);
        EXPECT_EQ(pref("User_CanRest"), unlocked ? "1" : "0");
        EXPECT_EQ(miniStoryLoaded(), unlocked);
        if (unlocked) {
            EXPECT_EQ(pref("Load_StoryId"), "1003");
        }
        session().kill();
    }
}

// Step 2 calls for story 1006 and 30 points of motivation for 1003, both on the same opening.
TEST_F(DeckTest, TwoShortStoriesDueTogetherPlayOneAfterTheOther) {
    openDeck({{"User_Tutorial", "2"}, {"User_HP", "30"}, {"User_CanRest", "0"}});
    EXPECT_EQ(pref("Load_StoryId"), "1006");
    // The unlock is stored at once, though its story is still waiting, so closing the game in
    // between would not lose the button.
    EXPECT_EQ(pref("User_CanRest"), "1");
    session().frames(10);
    EXPECT_EQ(pref("Load_StoryId"), "1006"); // the second waits while the first plays
    game().scenes().unload("MiniStoryScene");
    // The waiting story is started by later frames once the first scene is gone, so the test has
    // to let some pass.
    session().frames(3);
    EXPECT_EQ(pref("Load_StoryId"), "1003");
    EXPECT_TRUE(miniStoryLoaded());
}
