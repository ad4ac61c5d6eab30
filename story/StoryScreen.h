// The story player of "StoryScene": a title, a background, two portraits, a name plate and one
// line per tap. Which story plays is read from Load_StoryId (default 101).
//
// Opened on its own (StoryOpenFromCollection 0 or missing) a story that ends is recorded, passes
// its milestone through StoryMilestones::readStory and leads to the world map (or, after story
// 113, straight into story 1012). Opened over another screen (StoryOpenFromCollection 1, set by
// the shop or the collection before they lay "StoryScene" over themselves) it clears the flag,
// gives the screen below its music back and unloads itself.
//
// Layout (data/Scenes/StoryScene.json): "Canvas" carries StoryScreen and StoryLineView, with
// the children "BackGround", "Character" (PortraitSlots), "NextButton" (full screen),
// "Header", "MessageWindow", "SkipButton", "Fade" and the "Dialog" prefab.
#pragma once

#include "engine/Component.h"
#include "master/StoryManagerMaster.h"
#include "master/StoryMaster.h"

#include <string>
#include <vector>

namespace eng {
class Button;
class Image;
} // namespace eng

class PortraitSlots;
class DialogView;
class StoryLineView;

class StoryScreen : public eng::Component {
  public:
    static constexpr const char* storyManagerMasterPath = "Master/story_manager_master";
    static constexpr const char* storyMasterPath = "Master/story_master_";
    static constexpr const char* kSkipQuestion = "ストーリーをスキップしますか？";

    void start() override;

    void nextTalkButton();
    void skipTalkButton();
    void talkSkip(int button);
    void setUpTalk();
    void startFade();
    void endTalk();
    void loadMaster();

    // ---- shared with the mini story player and the opening ----
    // StoryOpenFromCollection as the player of `self`'s scene should take it: 0 when no other
    // scene lies below (a flag left over from a replay the game was closed in; then cleared).
    static int openedOver(const eng::Node& self);
    // Reads the story's header row and its lines (a story without a line file plays no lines).
    // The header row of a story in the story header table; null when the table has none.
    static const StoryManagerMaster* storyHeader(int storyId, const std::vector<StoryManagerMaster>& headers);
    static void loadStoryMasters(eng::Game& game, int storyId, std::vector<StoryManagerMaster>& managers,
                                 std::vector<StoryMaster>& lines);
    // Records the story as read (one UserStory row per story id).
    static void recordStory(eng::Game& game, int storyId);
    // Music of the screen a laid-over story returns to: the sortie's while one runs, else "b_2".
    static std::string returnBGM(eng::Game& game);
    static void restoreBGM(eng::Game& game);
    static void bannerHide(eng::Game& game);
    static void bannerShow(eng::Game& game);

    int story_manager_id = 101;
    int talkIndex = 0;
    int talkMax = 0;
    PortraitSlots* characterManager = nullptr;
    eng::Image* scenery = nullptr;
    eng::Image* fade = nullptr;
    eng::Button* nextButton = nullptr;
    std::vector<StoryManagerMaster> storyManagerMasterList;
    std::vector<StoryMaster> storyMasterList;
    StoryLineView* storyGui = nullptr;
    DialogView* dialogView = nullptr;
    bool skipFlag = false;

    bool fading() const { return fading_; }
    bool ended() const { return ended_; }

  private:
    void showNext();
    bool fading_ = false;
    bool ended_ = false;
};
