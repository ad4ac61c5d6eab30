// Portraits: which pictures a line's codes show, where, and in which shade.
#include "StoryFixture.h"

#include "engine/Widgets.h"
#include "story/PortraitSlots.h"
#include "story/StoryScreen.h"

using namespace storytest;

namespace {

class Portraits : public StoryGameTest {
  protected:
    eng::Node* slot(int i) {
        return session().find("StoryScene:Canvas/Character/Character" + std::to_string(i));
    }
    std::string sprite(eng::Node* n) { return n->get<eng::Image>()->sprite(); }
    PortraitSlots& manager() { return *session().find("StoryScene:Canvas/Character")->get<PortraitSlots>(); }
    // Shows line `index` (0-based) whole.
    void showLine(int index) {
        while (true) {
            auto* gui = session().find("StoryScene:Canvas")->get<StoryScreen>();
            if (gui->talkIndex > index) break;
            session().tap("StoryScene:Canvas/NextButton");
        }
    }
};

} // namespace

TEST_F(Portraits, MilteWithFaceThreeDarkenedStandsThirtyPixelsAboveHerStartWithBodyAndFace) {
    addStories({{9101, {{2, "ミルテ", "はい", 203, 2, 0, 0}}}});
    launchToTitle();
    openStory(9101);
    eng::Node* body = slot(1);
    eng::Node* face = body->find("Face");
    ASSERT_TRUE(body->activeInHierarchy());
    EXPECT_EQ(sprite(body), "@storyresourceassetbundle/milte0");
    EXPECT_EQ(sprite(face), "@storyresourceassetbundle/milte3");
    eng::Vec3 start = manager().defaultRect[0];
    EXPECT_FLOAT_EQ(body->localPosition().y, start.y + 30);
    EXPECT_FLOAT_EQ(body->localPosition().x, start.x);
    EXPECT_FLOAT_EQ(face->worldPixels().y, body->worldPixels().y) << "the face stays on the body";
    for (eng::Node* n : {body, face}) {
        EXPECT_FLOAT_EQ(n->color().r, 0.5f);
        EXPECT_FLOAT_EQ(n->color().g, 0.5f);
        EXPECT_FLOAT_EQ(n->color().b, 0.5f);
    }
    EXPECT_FALSE(slot(2)->activeInHierarchy()) << "code 0 leaves the slot empty";
}

struct Shown {
    int code, effect;
    const char* body; // nullptr: hidden
    const char* face;
    float shift, grey;
};

TEST_F(Portraits, EachCodeShowsItsCharactersPicturesShiftAndShade) {
    const Shown cases[] = {
        {101, 0, "pelka0", "pelka1", 0, 1},      {305, 3, "suzune0", "suzune5", -30, 0},
        {412, 101, "nekoko0", "nekoko12", 0, 1}, {502, 2, "rokuna0", "rokuna2", -70, 0.5f},
        {604, 0, "pitan0", "pitan4", 0, 1},      {703, 0, "0", "3", 0, 1},
        {300, 0, nullptr, nullptr, 0, 1},        {905, 0, nullptr, nullptr, 0, 1},
    };
    std::vector<Line> lines;
    for (const Shown& c : cases)
        lines.push_back({0, "", "・", 0, 0, c.code, c.effect});
    addStories({{9102, lines}});
    launchToTitle();
    openStory(9102);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Shown& c = cases[i];
        SCOPED_TRACE("code " + std::to_string(c.code));
        showLine(static_cast<int>(i));
        eng::Node* body = slot(2);
        if (!c.body) {
            EXPECT_FALSE(body->activeInHierarchy());
            EXPECT_FALSE(body->find("Face")->activeSelf());
            continue;
        }
        ASSERT_TRUE(body->activeInHierarchy());
        EXPECT_EQ(sprite(body), std::string("@storyresourceassetbundle/") + c.body);
        EXPECT_EQ(sprite(body->find("Face")), std::string("@storyresourceassetbundle/") + c.face);
        EXPECT_FLOAT_EQ(body->localPosition().y, manager().defaultRect[1].y + c.shift);
        EXPECT_FLOAT_EQ(body->color().r, c.grey);
        EXPECT_FLOAT_EQ(body->find("Face")->color().g, c.grey);
    }
}

TEST_F(Portraits, EffectOneBringsItsSlotInFront) {
    addStories({{9103, {{1, "ペルカ", "わし", 101, 1, 201, 0}, {2, "ミルテ", "わたし", 101, 0, 201, 1}}}});
    launchToTitle();
    openStory(9103);
    eng::Node* holder = session().find("StoryScene:Canvas/Character");
    EXPECT_EQ(holder->children().back().get(), slot(1));
    session().tap("StoryScene:Canvas/NextButton");
    session().tap("StoryScene:Canvas/NextButton");
    EXPECT_EQ(holder->children().back().get(), slot(2));
    EXPECT_FLOAT_EQ(slot(1)->localPosition().y, manager().defaultRect[0].y) << "front or back, same place";
}

TEST_F(Portraits, WithoutTheStoryArchiveThePicturesStayAsTheyWere) {
    std::string standIns = extra_.str();
    reopen([standIns](driver::Options& o) { o.dataDirs = {standIns, ZK_TEST_SRC_DATA}; });
    launchToTitle();
    openStory(102); // its background is number 2
    ASSERT_TRUE(session().sceneLoaded("StoryScene"));
    std::string bg = session().find("StoryScene:Canvas/BackGround")->get<eng::Image>()->sprite();
    EXPECT_EQ(bg, "@storyresourceassetbundle/bg_1") << "the layout's picture";
    tapThrough("StoryScene");
    EXPECT_TRUE(waitForScene("WorldScene", 3)) << "the story still plays to its end";
}
