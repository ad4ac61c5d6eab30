/*
 * Plays a short story row by row: start loads the rows and wires the dialog and buttons, then each
 * accepted tap runs NextTalkButton, showNext and TalkSetUp. talkIndex is the shared cursor and
 * names the next row to show, so the call that finds it at talkMax ends the story. Once ended_ is
 * set, further taps show nothing more.
 */
#include "story/MiniStoryManager.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/ZDatabase.h"
#include "shell/MGDialogView.h"
#include "shell/MGSceneManager.h"
#include "shell/SEListener.h"
#include "story/CharacterManager.h"
#include "story/StoryManager.h"
#include "story/StoryManagerGUI.h"

#include <algorithm>

void MiniStoryManager::start() {
    StoryManager::BannerHide();
    story_manager_id = ZDatabase::ReadEnc(prefkey::Load_StoryId);
    LoadMaster();
    talkMax = static_cast<int>(storyMasterList.size());

    Dialog = MGDialogView::Of(node());
    if (!Dialog) throw std::runtime_error("MiniStoryManager: the scene has no Canvas/Dialog");
    Dialog->InitDialog([this](int button) { talkSkip(button); });
    storyGui = node().get<StoryManagerGUI>();
    if (!storyGui) throw std::runtime_error("MiniStoryManager: " + node().path() + " has no StoryManagerGUI");

    nextButton = require("NextButton").get<eng::Button>();
    if (!nextButton) throw std::runtime_error("MiniStoryManager: NextButton needs a button");
    nextButton->addListener([this] { NextTalkButton(); });
    if (auto* skip = require("SkipButton").get<eng::Button>())
        skip->addListener([this] { SkipTalkButton(); });

    // Without a matching row the header carries just the id, and start goes on instead of failing.
    StoryManagerMaster header;
    header.story_manager_id = story_manager_id;
    auto row =
        std::find_if(storyManagerMasterList.begin(), storyManagerMasterList.end(),
                     [&](const StoryManagerMaster& m) { return m.story_manager_id == story_manager_id; });
    if (row != storyManagerMasterList.end()) header = *row;
    storyGui->SetInitValue(header);
    characterManager = storyGui->characterManager;
    characterManager->SetCharacter();

    // The first line takes the same path as a tap; talkIndex is still 0, so showNext plays no
    // sound.
    NextTalkButton();
    nextButton->interactable = true;
}

void MiniStoryManager::LoadMaster() {
    StoryManager::LoadStoryMasters(story_manager_id, storyManagerMasterList, storyMasterList);
}

void MiniStoryManager::NextTalkButton() {
    if (ended_) return;
    if (!storyGui->isFinishTextSet()) return; // a tap while typing shows the whole line first
    showNext(true);
}

// The index rises after each TalkSetUp, so the recursion over empty lines moves forward until a
// line has text or EndTalk sets ended_.
void MiniStoryManager::showNext(bool withSound) {
    if (withSound && talkIndex != 0) shell::playEffect(game(), "s_4");
    TalkSetUp();
    ++talkIndex;
    // A line without text is passed over in the same tap.
    if (!ended_ && storyGui->isEmptyLine()) showNext(false);
}

void MiniStoryManager::TalkSetUp() {
    if (talkIndex >= talkMax) {
        EndTalk();
        return;
    }
    // With three rows, index 2 is the last and triggers FinishTalk; the next call arrives with
    // index 3 and ends the story.
    if (talkIndex + 1 == talkMax) storyGui->FinishTalk();
    storyGui->SetValue(storyMasterList[talkIndex]);
}

void MiniStoryManager::SkipTalkButton() {
    if (ended_) return;
    Dialog->SetDoubleDialog(StoryManager::kSkipQuestion, "いいえ", "はい");
    Dialog->Show();
}

void MiniStoryManager::talkSkip(int button) {
    Dialog->Hide();
    // A story without rows must stop here, or talkMax - 1 would address row -1.
    if (button != MGDialogView::DIALOGBUTTONTYPE::RIGHT || ended_ || talkMax == 0) return;
    talkIndex = talkMax - 1;
    showNext(false);
    // If the last row is empty, showNext has already run on into EndTalk, hence the check.
    if (!ended_) storyGui->isFinishTextSet();
}

void MiniStoryManager::EndTalk() {
    if (ended_) return;
    // Raised before anything else, so a second call can't record the story twice.
    ended_ = true;
    nextButton->interactable = false;
    StoryManager::BannerShow();
    StoryManager::RecordStory(game(), story_manager_id);
    game().scenes().unload(MGSceneManager::MiniStoryScene);
}
