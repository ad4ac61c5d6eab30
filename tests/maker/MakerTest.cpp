// The maker page: profiles, the reply post and the links behind their dialogs.
#include "support/GameFixture.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "maker/CharacterProfile.h"
#include "maker/MakerScreen.h"
#include "shell/DialogView.h"
#include "shell/Flavour.h"
#include "social/ShareFlow.h"

#include <algorithm>

namespace {

// Drives the maker page through a launched game: a test calls open() first, works page() or
// profile() as a player would, then reads back nodes, dialogs and what the recorders caught.
class MakerTest : public testsupport::GameTest {
  protected:
    // The save is written before launch(), and the frames after load() let the scene come up
    // before it is looked for.
    void open() {
        prepareSave({{"User_Tutorial", "9"}});
        launch();
        session().frames(2);
        game().scenes().load("MossGateScene");
        session().frames(3);
        ASSERT_TRUE(session().sceneLoaded("MossGateScene"));
    }
    // Looks the page up in the loaded scene on each call and dereferences the result, so open()
    // must have succeeded.
    MakerScreen& page() { return *session().find("MossGateScene:Canvas/Mossgate")->get<MakerScreen>(); }
    CharacterProfile& profile() {
        return *session().find("MossGateScene:Canvas/CharacterDetail")->get<CharacterProfile>();
    }
    std::vector<std::string>& effects() { return session().recorders().audio->effects; }
};

TEST_F(MakerTest, ProfileTwoShowsMilteThirtyAboveTheStart) {
    open();
    // Profile numbers start at 1 and the text list at 0, so 2 shows characterDetail[1].
    page().openCharacterDetail(2);
    EXPECT_TRUE(session().find("MossGateScene:Canvas/CharacterDetail")->activeSelf());
    EXPECT_EQ(profile().Character->node().localPosition().y, -195 + 30);
    EXPECT_EQ(profile().faceImage->node().localPosition().y, -195 + 30);
    EXPECT_EQ(profile().Character->node().localPosition().x, -330);
    EXPECT_EQ(session().text("MossGateScene:Canvas/CharacterDetail/TweetButton/Text"),
              "ミルテ" + std::string("に話しかける"));
    EXPECT_EQ(profile().plateView->sprite(), "milte_title");
    EXPECT_EQ(profile().detailText->text(), flavour::characterDetail[1]);

    // Opened straight over profile 2: the same panel takes the new text, with no goBack() in
    // between.
    page().openCharacterDetail(5);
    EXPECT_EQ(profile().detailText->text(), "rokuna");
    profile().goBack();
    EXPECT_FALSE(session().find("MossGateScene:Canvas/CharacterDetail")->activeSelf());
}

TEST_F(MakerTest, NoToAnyLinkOpensNothingAndPlaysS2) {
    open();
    ASSERT_NE(session().recorders().app, nullptr);
    auto& opened = session().recorders().app->opened;
    for (int link : {-1, 0, 1}) { // -1: the other app
        // Emptied in each round, so the s_2 read below is the sound of this round.
        effects().clear();
        if (link < 0)
            page().openApplication();
        else
            page().openTwitterAccount(link);
        DialogView* dlg = DialogView::of(page().node());
        ASSERT_TRUE(dlg->shown());
        dlg->leftAction();
        EXPECT_FALSE(dlg->shown());
        EXPECT_TRUE(opened.empty()) << link;
        EXPECT_EQ(effects().back(), "s_2") << link;
    }
    // The same link answered with the right button does open its address, and as the list is still
    // empty from the rounds above, exactly one entry is expected.
    page().openTwitterAccount(1);
    EXPECT_EQ(DialogView::of(page().node())->messageText->text(), "もすげーと情報局\nに飛びますか？");
    DialogView::of(page().node())->rightAction();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], game().settings().info_account_url);
}

TEST_F(MakerTest, TheReplyCarriesNoPictureAndNoReward) {
    open();
    page().openCharacterDetail(2);
    bool rewarded = false;
    // Set before the reply is posted, so a reward run by it would show in the flag.
    ShareFlow::callbackMethod(game()) = [&] { rewarded = true; };
    profile().twitterReply();
    auto& posts = session().recorders().share->posts;
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts[0].imagePath.empty());
    EXPECT_EQ(posts[0].text, "@" + game().settings().main_account_handle + " 【ミルテへ】 ");
    EXPECT_FALSE(rewarded);
}

} // namespace
