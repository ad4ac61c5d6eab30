/*
 * Takes the stored story id, feeds the matching lines one at a time to StoryLineView, and leaves
 * the scene when they run out. start() has to find the dialog, the line view and the pictures
 * before it asks for the first line, because the later steps use those pointers directly.
 * talkIndex and talkMax carry the progress; fading_ and ended_ mark the two stages of the ending,
 * which runs from startFade() through the tween to endTalk(). The static helpers take a game or a
 * node and touch no member, so they can be called without a StoryScreen.
 */
#include "story/StoryScreen.h"

#include "engine/Game.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"
#include "persistence/DataService.h"
#include "persistence/StoredValues.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"
#include "shell/MusicPlayer.h"
#include "shell/SceneRouter.h"
#include "shell/StoryMilestones.h"
#include "shell/SystemBase.h"
#include "social/BannerAdvert.h"
#include "story/PortraitSlots.h"
#include "story/StoryLineView.h"

#include <algorithm>

// ---- opening ----

void StoryScreen::start() {
    bannerHide(game());
    story_manager_id = StoredValues::of(game()).readEnc(prefkey::Load_StoryId);
    loadMaster();
    talkMax = static_cast<int>(storyMasterList.size());

    dialogView = DialogView::of(node());
    if (!dialogView) throw std::runtime_error("StoryManager: the scene has no Canvas/Dialog");
    dialogView->initDialog([this](int button) { talkSkip(button); });
    storyGui = node().get<StoryLineView>();
    if (!storyGui) throw std::runtime_error("StoryManager: " + node().path() + " has no StoryManagerGUI");

    scenery = require("BackGround").get<eng::Image>();
    fade = require("Fade").get<eng::Image>();
    nextButton = require("NextButton").get<eng::Button>();
    if (!scenery || !fade || !nextButton)
        throw std::runtime_error("StoryManager: BackGround and Fade need a picture, NextButton a button");
    nextButton->addListener([this] { nextTalkButton(); });
    // Unlike the three parts above, a SkipButton node without a button component is accepted: the
    // story then gets no skip listener.
    if (auto* skip = require("SkipButton").get<eng::Button>())
        skip->addListener([this] { skipTalkButton(); });

    StoryManagerMaster header;
    header.story_manager_id = story_manager_id;
    if (const StoryManagerMaster* row = storyHeader(story_manager_id, storyManagerMasterList)) {
        header = *row;
        // The picture changes only when the bundle call succeeds; a bg of 7 would then name "bg_7"
        // inside it.
        if (AssetLoader::readAssetBundleAssetBundle(game(), PortraitSlots::kBundle))
            scenery->setSprite(std::string("@") + PortraitSlots::kBundle + "/bg_" +
                               std::to_string(header.bg));
    }
    // setInitValue() finds the layout, and the view's characterManager starts out null, so the
    // pointer is copied only afterwards.
    storyGui->setInitValue(header);
    characterManager = storyGui->characterManager;
    characterManager->setCharacter();

    // isFinishTextSet() is true while there is no line, so this goes straight on to showNext().
    // talkIndex is still 0, which keeps the tap sound out.
    nextTalkButton();
    nextButton->interactable = true;
    shell::playMusic(game(), "b_14");
}

void StoryScreen::loadMaster() {
    loadStoryMasters(game(), story_manager_id, storyManagerMasterList, storyMasterList);
}

// ---- advancing ----

void StoryScreen::nextTalkButton() {
    // One tap either completes the line or advances, not both: isFinishTextSet() gives false when
    // it had to complete the text itself.
    if (fading_ || ended_) return;
    // A tap while the line is still typing shows the whole line first.
    if (!storyGui->isFinishTextSet()) return;
    showNext();
}

// The index also rises on the call that starts the fade. fading_ is set by then, so no later tap
// uses it.
void StoryScreen::showNext() {
    if (talkIndex != 0 && !skipFlag) shell::playEffect(game(), "s_4");
    setUpTalk();
    ++talkIndex;
}

void StoryScreen::setUpTalk() {
    // An empty story meets this at once, as 0 >= 0, and fades without showing a line.
    if (talkIndex >= talkMax) {
        startFade();
        return;
    }
    if (talkIndex + 1 == talkMax) storyGui->finishTalk();
    storyGui->setValue(storyMasterList[talkIndex]);
}

// ---- skipping ----

void StoryScreen::skipTalkButton() {
    if (fading_ || ended_) return;
    shell::playEffect(game(), "s_3");
    dialogView->setDoubleDialog(kSkipQuestion, "いいえ", "はい");
    dialogView->show();
}

// The dialog closes on either answer. はい is the last label handed to it, and Right is the value
// that confirms.
void StoryScreen::talkSkip(int button) {
    dialogView->hide();
    if (button != DialogView::DialogButtons::Right) {
        shell::playEffect(game(), "s_2");
        return;
    }
    shell::playEffect(game(), "s_1");
    if (fading_ || ended_ || talkMax == 0) return;
    talkIndex = talkMax - 1;
    // Set before showNext(), so that the confirming sound is not joined by the tap sound. It stays
    // set, which keeps the closing tap silent too.
    skipFlag = true;
    showNext();
    // The last line shows whole, so the next tap ends the story.
    storyGui->isFinishTextSet();
}

// ---- ending ----

void StoryScreen::startFade() {
    // startFade() and endTalk() each check their own flag, so a repeated call cannot record the
    // story or change the scene twice.
    if (fading_ || ended_) return;
    fading_ = true;
    nextButton->interactable = false;
    storyGui->finishTalk();
    fade->node().setActive(true);
    eng::tween::fadeTo(fade->node(), 1.0f, 0.5f)->onComplete([this] { endTalk(); });
}

void StoryScreen::endTalk() {
    if (ended_) return;
    ended_ = true;
    // openedOver() can clear a leftover flag, so its result is kept and decides the branch below.
    int fromCollection = openedOver(node());
    bannerShow(game());
    if (fromCollection == 0) {
        recordStory(game(), story_manager_id);
        // Only step 3 moves on to 4; a story finished at another step leaves the tutorial value
        // alone.
        if (StoredValues::of(game()).readEnc(prefkey::User_Tutorial) == 3)
            StoredValues::of(game()).writeEnc(prefkey::User_Tutorial, 4);
        // Without this earlier reading, a scene change that was already waiting would look like
        // one caused by readStory(), and the world map would not be loaded.
        bool pendingBefore = game().scenes().hasPending();
        StoryMilestones::readStory(game(), story_manager_id);
        // After the last main story the scheduler opens the story scene again with its epilogue.
        if (!pendingBefore && game().scenes().hasPending()) return;
        SceneRouter::loadMainScene(game(), SceneRouter::WorldScene);
        return;
    }
    StoredValues::of(game()).writeEnc(prefkey::StoryOpenFromCollection, 0);
    // The screen below was never unloaded, so only its music, replaced by "b_14" in start(), has
    // to be put back.
    restoreBGM(game());
    game().scenes().unload(SceneRouter::StoryScene);
}

// ---- shared helpers ----

int StoryScreen::openedOver(const eng::Node& self) {
    eng::Game& g = *self.game();
    int flag = StoredValues::of(g).readEnc(prefkey::StoryOpenFromCollection);
    if (flag == 0) return 0;
    for (eng::Scene* s : g.scenes().scenes())
        if (s != self.scene() && !s->unloading) return flag;
    // The flag outlived the replay that set it (the game was closed during it): this scene was
    // opened on its own, and unloading it would leave nothing on screen.
    g.log().warning("story: StoryOpenFromCollection was left over; playing on its own");
    StoredValues::of(g).writeEnc(prefkey::StoryOpenFromCollection, 0);
    return 0;
}

// The result points into `headers`, so it holds only as long as that vector is neither changed nor
// destroyed; start() copies the row at once.
const StoryManagerMaster* StoryScreen::storyHeader(int storyId,
                                                   const std::vector<StoryManagerMaster>& headers) {
    auto row = std::find_if(headers.begin(), headers.end(),
                            [&](const StoryManagerMaster& m) { return m.story_manager_id == storyId; });
    return row == headers.end() ? nullptr : &*row;
}

void StoryScreen::loadStoryMasters(eng::Game& game, int storyId, std::vector<StoryManagerMaster>& managers,
                                   std::vector<StoryMaster>& lines) {
    StoryManagerTable managerBase;
    managerBase.loadMaster(game, storyManagerMasterPath);
    managers = managerBase.all();
    StoryTable lineBase;
    std::string path = storyMasterPath + std::to_string(storyId);
    try {
        lineBase.loadMaster(game, path);
        lines = lineBase.all();
    } catch (const MasterLoadError& e) {
        // A story id without a table (a damaged or outdated save) plays as a story without
        // lines: it ends at once instead of stopping the game.
        if (e.line != 0) throw;
        game.log().error(std::string("story: ") + e.what());
        lines.clear();
    }
}

void StoryScreen::recordStory(eng::Game& game, int storyId) {
    DataService* db = DataService::find(game);
    if (!db) throw std::runtime_error("story: the record database is not running");
    // Looked up first, so finishing the same story again inserts nothing.
    auto stories = db->read<UserStory>();
    bool known =
        std::any_of(stories.begin(), stories.end(), [&](const UserStory& s) { return s.StoryId == storyId; });
    if (known) return;
    UserStory row;
    row.StoryId = storyId;
    db->insert(row);
}

std::string StoryScreen::returnBGM(eng::Game& game) {
    StoredValues values(game);
    if (values.readEnc(prefkey::SceneState_Run) != 4) return "b_2";
    int bgm = values.readEnc(prefkey::Battle_BGM);
    if (bgm == 100) return "boss_1";
    if (bgm == 12) return "b_12";
    return "battle_" + std::to_string(bgm);
}

void StoryScreen::restoreBGM(eng::Game& game) {
    shell::playMusic(game, returnBGM(game));
}

// The title asks the platform for the banner itself (the shell sits below the advert wrapper),
// so the wrapper may not know there is one: then the platform's banner is hidden and shown.
void StoryScreen::bannerHide(eng::Game& game) {
    BannerAdvert& ad = BannerAdvert::of(game);
    if (ad.requested())
        ad.bannerHide();
    else
        game.banner().hide();
}

void StoryScreen::bannerShow(eng::Game& game) {
    // requested() is asked again here and not remembered from bannerHide(), so the choice follows
    // the wrapper's state at the end of the story.
    BannerAdvert& ad = BannerAdvert::of(game);
    if (ad.requested())
        ad.bannerShow();
    else
        game.banner().show();
}
