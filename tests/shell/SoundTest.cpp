// Music by id with loop points, effects by id.
#include "ShellFixture.h"

#include "shell/EffectPlayer.h"
#include "shell/LoopPlayback.h"
#include "shell/MusicPlayer.h"

using namespace shelltest;

namespace {

class Sound : public ShellGameTest {
  protected:
    void SetUp() override {
        ShellGameTest::SetUp();
        // The lengths are chosen for the tests: b_4 is longer than its loop end near 24.1 s, while
        // b_10 and battle_1 are short enough to reach their ends within a few seconds.
        writeMusicArchive(
            {{"b_2", 100}, {"b_4", 30}, {"b_10", 5}, {"battle_1", 8}, {"s_3", 0.3}, {"s_21", 0.3}});
        launch(); // the opening (a stand-in without music)
        // Forgets what start-up played, so the tests compare only their own starts.
        rec_.audio->musicStarts.clear();
    }
    MusicPlayer& bgm() { return *MusicPlayer::Instance(game()); }
    void change(const std::string& id, bool loop) { bgm().changeBGM(id, loop); }
};

} // namespace

TEST_F(Sound, TheTrackB4PlaysItsIntroOnceThenRepeatsItsLoopSection) {
    change("b_4", true);
    EXPECT_EQ(rec_.audio->currentMusic(), "b_4");
    double highest = 0;
    bool jumped = false;
    double previous = 0;
    // The first pass ends at 24.101 s and each later one lasts 24.101 - 0.123 = 23.978 s, so jumps
    // fall near 24.1 s and 48.1 s.
    for (int i = 0; i < 60 * 60; ++i) { // a minute: more than two passes of the loop
        frames(1);
        double pos = rec_.audio->musicPosition();
        highest = std::max(highest, pos);
        // Within one track the position only falls at a jump. The upper bound of 0.05 s allows
        // three frames beyond the loop point.
        if (pos < previous) {
            jumped = true;
            EXPECT_GE(pos, 0.123) << "back to the loop point, never to the intro";
            EXPECT_LT(pos, 0.123 + 0.05);
        }
        previous = pos;
    }
    EXPECT_TRUE(jumped);
    EXPECT_LT(highest, 24.101 + 2.0 / 60) << "the end point is passed by at most a frame";
    EXPECT_EQ(rec_.audio->musicStarts, std::vector<std::string>{"b_4"}) << "a position jump, not a restart";
}

TEST_F(Sound, AskingForThePlayingTrackDoesNotRestartIt) {
    change("b_2", true);
    seconds(2);
    change("b_2", true);
    EXPECT_EQ(rec_.audio->musicStarts, std::vector<std::string>{"b_2"});
    // After two seconds a restarted track would be near 0 again.
    EXPECT_GT(rec_.audio->musicPosition(), 1.5);
    change("b_10", false);
    EXPECT_EQ(rec_.audio->musicStarts.back(), "b_10");
    seconds(6);
    EXPECT_FALSE(rec_.audio->musicPlaying()) << "a one-time track ends";
}

TEST_F(Sound, ATrackOutsideTheLoopTableLoopsWhole) {
    change("battle_1", true);
    // Without loop points there is no section to repeat, so the file as a whole must loop: 9
    // seconds into an 8-second track leaves the position near 1.
    EXPECT_FALSE(bgm().node().get<LoopPlayback>()->current().has_value());
    seconds(9);
    EXPECT_TRUE(rec_.audio->musicPlaying());
    EXPECT_LT(rec_.audio->musicPosition(), 2.0) << "wrapped at the track's end";
    bgm().stopBGM();
    EXPECT_FALSE(rec_.audio->musicPlaying());
}

TEST_F(Sound, EffectsPlayByIdAndResourceStyleNamesByTheirLastPart) {
    EffectPlayer::Instance(game())->playSE("s_3");
    EffectPlayer::Instance(game())->playSE("SE/s_3");
    EffectPlayer::Instance(game())->playSE("s_99"); // not in the archive: nothing
    // Three calls but two entries: the folder part is cut off, and the unknown id leaves no trace.
    EXPECT_EQ(rec_.audio->effects, (std::vector<std::string>{"s_3", "s_3"}));
}

TEST_F(Sound, WithoutTheMusicArchiveNothingPlaysAndNothingFails) {
    // The archive is taken away between two runs, so the new game starts without it.
    kill();
    std::filesystem::remove(data_ / "Android" / "musicasset");
    launch();
    MusicPlayer::Instance(game())->changeBGM("b_2", true);
    EffectPlayer::Instance(game())->playSE("s_1");
    EXPECT_FALSE(rec_.audio->musicPlaying());
    EXPECT_TRUE(rec_.audio->effects.empty());
}

TEST(LoopTable, HoldsTheEightTracksWithTheirPoints) {
    // The table is read without a game, hence a plain TEST. b_2, the six ids below and b_4 from
    // the first test make up the eight.
    auto b2 = MusicPlayer::loopPoints("b_2");
    ASSERT_TRUE(b2);
    EXPECT_FLOAT_EQ(b2->loopTime, 24.195f);
    EXPECT_FLOAT_EQ(b2->endTime, 98.07f);
    EXPECT_FLOAT_EQ(b2->startTime, 0);
    for (const char* id : {"b_14", "battle_2", "battle_3", "battle_4", "battle_5", "boss_1"})
        EXPECT_TRUE(MusicPlayer::loopPoints(id)) << id;
    EXPECT_FALSE(MusicPlayer::loopPoints("battle_1"));
    EXPECT_FLOAT_EQ(MusicPlayer::loopPoints("battle_5")->endTime, 126.58f);
}
