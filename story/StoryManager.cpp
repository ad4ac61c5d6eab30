/*
 * Plays one story from its opening until the player is handed on to another screen. start() reads
 * the stored story id, loads header and lines, wires the buttons and the skip dialog, and shows
 * the first line as if the player had tapped. A tap runs through NextTalkButton(), showNext() and
 * TalkSetUp(); once talkIndex reaches talkMax the fade starts, and its completion runs EndTalk().
 * A confirmed skip jumps to the last line and joins the same path. fading_ and ended_ keep late
 * taps and a second ending out.
 */
#include "story/StoryManager.h"

#include "engine/Game.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"
#include "persistence/DataService.h"
#include "persistence/ZDatabase.h"
#include "shell/BGMListener.h"
#include "shell/MGDialogView.h"
#include "shell/MGSceneManager.h"
#include "shell/SEListener.h"
#include "shell/StoryManagement.h"
#include "shell/SystemBase.h"
#include "social/AdMob.h"
#include "story/CharacterManager.h"
#include "story/StoryManagerGUI.h"

#include <algorithm>

// ---- opening ----

void StoryManager::start() {
    BannerHide();
    // The order matters: LoadMaster() picks the line table by this id, and talkMax counts what it
    // loaded.
    story_manager_id = ZDatabase::ReadEnc(prefkey::Load_StoryId);
    LoadMaster();
    talkMax = static_cast<int>(storyMasterList.size());

    Dialog = MGDialogView::Of(node());
    if (!Dialog) throw std::runtime_error("StoryManager: the scene has no Canvas/Dialog");
    Dialog->InitDialog([this](int button) { talkSkip(button); });
    storyGui = node().get<StoryManagerGUI>();
    if (!storyGui) throw std::runtime_error("StoryManager: " + node().path() + " has no StoryManagerGUI");

    backGround = require("BackGround").get<eng::Image>();
    fade = require("Fade").get<eng::Image>();
    nextButton = require("NextButton").get<eng::Button>();
    if (!backGround || !fade || !nextButton)
        throw std::runtime_error("StoryManager: BackGround and Fade need a picture, NextButton a button");
    nextButton->addListener([this] { NextTalkButton(); });
    if (auto* skip = require("SkipButton").get<eng::Button>())
        skip->addListener([this] { SkipTalkButton(); });

    // A story without a header row still plays: the header then carries its defaults and the id,
    // and the background stays as laid out.
    StoryManagerMaster header;
    header.story_manager_id = story_manager_id;
    auto row =
        std::find_if(storyManagerMasterList.begin(), storyManagerMasterList.end(),
                     [&](const StoryManagerMaster& m) { return m.story_manager_id == story_manager_id; });
    if (row != storyManagerMasterList.end()) {
        header = *row;
        if (AssetLoader::readAssetBundleAssetBundle(CharacterManager::kBundle))
            backGround->setSprite(std::string("@") + CharacterManager::kBundle + "/bg_" +
                                  std::to_string(header.bg));
    }
    storyGui->SetInitValue(header);
    characterManager = storyGui->characterManager;
    characterManager->SetCharacter();

    // With no lines this call already starts the fade, and from then on fading_ turns taps away.
    NextTalkButton();
    nextButton->interactable = true;
    shell::playMusic(game(), "b_14");
}

void StoryManager::LoadMaster() {
    LoadStoryMasters(story_manager_id, storyManagerMasterList, storyMasterList);
}

// ---- advancing ----

void StoryManager::NextTalkButton() {
    if (fading_ || ended_) return;
    // A tap while the line is still typing shows the whole line first.
    if (!storyGui->isFinishTextSet()) return;
    showNext();
}

// TalkSetUp() reads talkIndex before it is raised, so between taps talkIndex names the line that
// comes next, not the one on screen.
void StoryManager::showNext() {
    if (talkIndex != 0 && !skip_flag) shell::playEffect(game(), "s_4");
    TalkSetUp();
    ++talkIndex;
}

void StoryManager::TalkSetUp() {
    if (talkIndex >= talkMax) {
        StartFade();
        return;
    }
    // With 10 lines this holds at talkIndex 9; the tap after it finds 10 and starts the fade.
    if (talkIndex + 1 == talkMax) storyGui->FinishTalk();
    storyGui->SetValue(storyMasterList[talkIndex]);
}

// ---- skipping ----

void StoryManager::SkipTalkButton() {
    if (fading_ || ended_) return;
    shell::playEffect(game(), "s_3");
    Dialog->SetDoubleDialog(kSkipQuestion, "いいえ", "はい");
    Dialog->Show();
}

void StoryManager::talkSkip(int button) {
    Dialog->Hide();
    if (button != MGDialogView::DIALOGBUTTONTYPE::RIGHT) {
        shell::playEffect(game(), "s_2");
        return;
    }
    shell::playEffect(game(), "s_1");
    // The answer comes later than the tap that opened the dialog, so the flags are asked again.
    // Without lines the index below would become -1, which TalkSetUp() would use on the list.
    if (fading_ || ended_ || talkMax == 0) return;
    // Of 10 lines, index 9 is shown and showNext() leaves 10 behind. If the last line is already
    // up, it is shown once more.
    talkIndex = talkMax - 1;
    skip_flag = true;
    showNext();
    // The last line shows whole, so the next tap ends the story.
    storyGui->isFinishTextSet();
}

// ---- ending ----

void StoryManager::StartFade() {
    if (fading_ || ended_) return;
    fading_ = true;
    nextButton->interactable = false;
    // The last line has already done this in TalkSetUp(); a story without lines comes here without
    // passing one.
    storyGui->FinishTalk();
    fade->node().setActive(true);
    // The scene is left only when the half-second fade has reached full opacity.
    eng::tween::fadeTo(fade->node(), 1.0f, 0.5f)->onComplete([this] { EndTalk(); });
}

void StoryManager::EndTalk() {
    if (ended_) return;
    ended_ = true;
    // The answer picks the ending: 0 records the story and moves on, another value returns to the
    // scene below.
    int fromCollection = OpenedOver(node());
    BannerShow();
    if (fromCollection == 0) {
        RecordStory(game(), story_manager_id);
        if (ZDatabase::ReadEnc(prefkey::User_Tutorial) == 3) ZDatabase::WriteEnc(prefkey::User_Tutorial, 4);
        // Taken before readStory(), so that only a scene change requested during that call counts;
        // the world scene is then not loaded as well.
        bool pendingBefore = game().scenes().hasPending();
        StoryManagement::readStory(story_manager_id);
        // After the last main story the scheduler opens the story scene again with its epilogue.
        if (!pendingBefore && game().scenes().hasPending()) return;
        MGSceneManager::LoadMainScene(MGSceneManager::WorldScene);
        return;
    }
    // Cleared so that the next story opened on its own is not taken for a replay.
    ZDatabase::WriteEnc(prefkey::StoryOpenFromCollection, 0);
    RestoreBGM();
    game().scenes().unload(MGSceneManager::StoryScene);
}

// ---- shared helpers ----

int StoryManager::OpenedOver(const eng::Node& self) {
    int flag = ZDatabase::ReadEnc(prefkey::StoryOpenFromCollection);
    if (flag == 0) return 0;
    eng::Game& g = eng::currentGame();
    // The player's own scene and scenes already unloading do not count as a screen to return to.
    for (eng::Scene* s : g.scenes().scenes())
        if (s != self.scene() && !s->unloading) return flag;
    // The flag outlived the replay that set it (the game was closed during it): this scene was
    // opened on its own, and unloading it would leave nothing on screen.
    g.log().warning("story: StoryOpenFromCollection was left over; playing on its own");
    ZDatabase::WriteEnc(prefkey::StoryOpenFromCollection, 0);
    return 0;
}

void StoryManager::LoadStoryMasters(int storyId, std::vector<StoryManagerMaster>& managers,
                                    std::vector<StoryMaster>& lines) {
    // The header table is loaded outside the try, so its errors reach the caller; only the line
    // table may be absent.
    StoryManagerMasterBase managerBase;
    managerBase.LoadMaster(storyManagerMasterPath);
    managers = managerBase.All();
    StoryMasterBase lineBase;
    std::string path = storyMasterPath + std::to_string(storyId);
    try {
        lineBase.LoadMaster(path);
        lines = lineBase.All();
    } catch (const MasterLoadError& e) {
        // A story id without a table (a damaged or outdated save) plays as a story without
        // lines: it ends at once instead of stopping the game.
        if (e.line != 0) throw;
        eng::currentGame().log().error(std::string("story: ") + e.what());
        lines.clear();
    }
}

void StoryManager::RecordStory(eng::Game& game, int storyId) {
    DataService* db = DataService::find(game);
    if (!db) throw std::runtime_error("story: the record database is not running");
    auto stories = db->Read<UserStory>();
    bool known =
        std::any_of(stories.begin(), stories.end(), [&](const UserStory& s) { return s.StoryId == storyId; });
    if (known) return;
    UserStory row;
    row.StoryId = storyId;
    db->Insert(row);
}

std::string StoryManager::ReturnBGM() {
    // Battle_BGM matters only while SceneState_Run is 4. There 100 gives "boss_1", 12 gives
    // "b_12", and a value of 3 would give "battle_3".
    if (ZDatabase::ReadEnc(prefkey::SceneState_Run) != 4) return "b_2";
    int bgm = ZDatabase::ReadEnc(prefkey::Battle_BGM);
    if (bgm == 100) return "boss_1";
    if (bgm == 12) return "b_12";
    return "battle_" + std::to_string(bgm);
}

void StoryManager::RestoreBGM() {
    shell::playMusic(eng::currentGame(), ReturnBGM());
}

// The title asks the platform for the banner itself (the shell sits below the advert wrapper),
// so the wrapper may not know there is one: then the platform's banner is hidden and shown.
void StoryManager::BannerHide() {
    AdMob& ad = AdMob::Instance();
    if (ad.requested())
        ad.BannerHide();
    else
        eng::currentGame().banner().hide();
}

void StoryManager::BannerShow() {
    AdMob& ad = AdMob::Instance();
    if (ad.requested())
        ad.BannerShow();
    else
        eng::currentGame().banner().show();
}
