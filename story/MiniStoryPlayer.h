// The short-story player of "MiniStoryScene", always laid over another screen for the tutorial
// talks (1001 to 1011, the shop's talks). It plays the story named by Load_StoryId like the story
// player, but has no background, keeps the music of the screen below, passes over lines without
// text, and at its end records the story and unloads itself; the screen below carries on.
//
// A screen starts one like this:
//   StoredValues::of(game()).writeEnc(prefkey::Load_StoryId, 1005);
//   game().scenes().load(SceneRouter::MiniStoryScene, eng::SceneManager::Mode::Additive);
// and can tell it has ended when game().scenes().isLoaded("MiniStoryScene") turns false.
//
// Layout (data/Scenes/MiniStoryScene.json): "Canvas" carries MiniStoryPlayer and
// StoryLineView, with "Character", "NextButton", "Header", "MessageWindow", "SkipButton" and
// the "Dialog" prefab.
#pragma once

#include "engine/Component.h"
#include "master/StoryManagerMaster.h"
#include "master/StoryMaster.h"

#include <vector>

namespace eng {
class Button;
}

class PortraitSlots;
class DialogView;
class StoryLineView;

class MiniStoryPlayer : public eng::Component {
  public:
    void start() override;

    void nextTalkButton();
    void skipTalkButton();
    void talkSkip(int button);
    void setUpTalk();
    void endTalk();
    void loadMaster();

    int story_manager_id = 101;
    int talkIndex = 0;
    int talkMax = 0;
    PortraitSlots* characterManager = nullptr;
    eng::Button* nextButton = nullptr;
    std::vector<StoryManagerMaster> storyManagerMasterList;
    std::vector<StoryMaster> storyMasterList;
    StoryLineView* storyGui = nullptr;
    DialogView* dialogView = nullptr;

    bool ended() const { return ended_; }

  private:
    void showNext(bool withSound);
    bool ended_ = false;
};
