/*
 * Drives a short story from a row cursor, talkIndex, which names the next row to show. A tap
 * passes through nextTalkButton, which lets StoryLineView finish a line still being typed, and
 * then through showNext and setUpTalk, which hands the row to the view. The call that finds the
 * cursor at talkMax records the story and unloads the scene, and ended_ keeps later taps from
 * doing more.
 */
#include "story/MiniStoryPlayer.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/StoredValues.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"
#include "shell/SceneRouter.h"
#include "story/PortraitSlots.h"
#include "story/StoryLineView.h"
#include "story/StoryScreen.h"

void MiniStoryPlayer::start() {
    StoryScreen::bannerHide(game());
    story_manager_id = StoredValues::of(game()).readEnc(prefkey::Load_StoryId);
    loadMaster();
    talkMax = static_cast<int>(storyMasterList.size());

    dialogView = DialogView::of(node());
    if (!dialogView) throw std::runtime_error("MiniStoryManager: the scene has no Canvas/Dialog");
    dialogView->initDialog([this](int button) { talkSkip(button); });
    storyGui = node().get<StoryLineView>();
    if (!storyGui) throw std::runtime_error("MiniStoryManager: " + node().path() + " has no StoryManagerGUI");

    nextButton = require("NextButton").get<eng::Button>();
    if (!nextButton) throw std::runtime_error("MiniStoryManager: NextButton needs a button");
    nextButton->addListener([this] { nextTalkButton(); });
    if (auto* skip = require("SkipButton").get<eng::Button>())
        skip->addListener([this] { skipTalkButton(); });

    StoryManagerMaster header;
    header.story_manager_id = story_manager_id;
    if (const StoryManagerMaster* row = StoryScreen::storyHeader(story_manager_id, storyManagerMasterList))
        header = *row;
    // Must come before characterManager is read: setInitValue looks up the layout and fills that
    // pointer.
    storyGui->setInitValue(header);
    characterManager = storyGui->characterManager;
    characterManager->setCharacter();

    // setInitValue has emptied the text, so isFinishTextSet answers true and row 0 appears without
    // a tap or a sound.
    nextTalkButton();
    nextButton->interactable = true;
}

void MiniStoryPlayer::loadMaster() {
    StoryScreen::loadStoryMasters(game(), story_manager_id, storyManagerMasterList, storyMasterList);
}

void MiniStoryPlayer::nextTalkButton() {
    if (ended_) return;
    if (!storyGui->isFinishTextSet()) return; // a tap while typing shows the whole line first
    showNext(true);
}

// With texts "A", "" and "B", the second tap plays one sound, passes over index 1, shows "B" and
// leaves talkIndex at 3.
void MiniStoryPlayer::showNext(bool withSound) {
    if (withSound && talkIndex != 0) shell::playEffect(game(), "s_4");
    setUpTalk();
    ++talkIndex;
    // A line without text is passed over in the same tap.
    if (!ended_ && storyGui->isEmptyLine()) showNext(false);
}

void MiniStoryPlayer::setUpTalk() {
    if (talkIndex >= talkMax) {
        endTalk();
        return;
    }
    // The skip button goes away with the last row, since there is nothing left to skip.
    if (talkIndex + 1 == talkMax) storyGui->finishTalk();
    storyGui->setValue(storyMasterList[talkIndex]);
}

void MiniStoryPlayer::skipTalkButton() {
    if (ended_) return;
    dialogView->setDoubleDialog(StoryScreen::kSkipQuestion, "いいえ", "はい");
    dialogView->show();
}

void MiniStoryPlayer::talkSkip(int button) {
    dialogView->hide();
    // The test for zero rows keeps talkIndex from becoming -1 below.
    if (button != DialogView::DialogButtons::Right || ended_ || talkMax == 0) return;
    talkIndex = talkMax - 1;
    showNext(false);
    // Called for its side effect: it completes a line that is still typing, so the skipped-to row
    // stands whole at once.
    if (!ended_) storyGui->isFinishTextSet();
}

void MiniStoryPlayer::endTalk() {
    if (ended_) return;
    ended_ = true;
    nextButton->interactable = false;
    StoryScreen::bannerShow(game());
    StoryScreen::recordStory(game(), story_manager_id);
    game().scenes().unload(SceneRouter::MiniStoryScene);
}
