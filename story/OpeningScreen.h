// The narrated opening of "Opening": a tall picture ("Tarot") scrolls up behind twelve lines of
// narration that fade in and out, 6 seconds each, then the prompt invites the player to begin.
// Taps jump to the next line, the skip button (after a question) jumps to the prompt, and the
// end button fades out.
//
// On the first launch start-up loads it on its own and it leads back to "RootScene". Replayed
// from the collection (StoryOpenFromCollection 1, loaded over the collection) it clears the
// flag, gives the screen below its music back and unloads itself.
//
// Layout (data/Scenes/Opening.json): "Canvas" carries OpeningScreen, with "Tarot" (the picture,
// its local y rising to 3750), "NextButton" (full screen), "EndButton" (full screen; its child
// "Message" shows the lines, so the button's label is the prompt once it is live), "SkipButton",
// "Fade" and the "Dialog" prefab. The end button takes taps only once the prompt shows. An
// optional "Illustration" picture shows the scene of each line ("Opening/scene_<line>", the
// prompt's being the last) and fades in and out with the line.
#pragma once

#include "engine/Component.h"
#include "engine/Tween.h"

#include <string>
#include <vector>

namespace eng {
class Button;
class Image;
class Text;
} // namespace eng

class DialogView;

class OpeningScreen : public eng::Component {
  public:
    static constexpr float kTarotEnd = 3750.0f;
    // Pixels the picture rises per frame of 1/60 s.
    static constexpr float kTarotStep = 1.5f;
    static constexpr float kFadeTime = 3.0f;
    static constexpr const char* kSkipQuestion = "スキップしますか？\n※あとでいつでも見られるよ！";

    void start() override;
    void update(float dt) override;

    void nextTalkButton();
    void skipTalkButton();
    void talkSkip(int button);
    void startFade();
    void setUpTalk();
    void nextDeckSelect();
    void endTalk();

    // Whether the end button takes taps (the prompt is showing).
    bool endButtonLive() const;

    int talkIndex = 0;
    std::vector<std::string> talkScript;
    int talkMax = 0;
    float alpha = 1;
    eng::Text* message = nullptr;
    eng::Node* tarot = nullptr;
    eng::Node* illustration = nullptr; // optional: the picture of the line
    eng::Node* skipButton = nullptr;
    eng::Node* endButton = nullptr;
    eng::Image* fade = nullptr;
    eng::TweenPtr tween;
    bool updateStop = false;
    DialogView* dialogView = nullptr;
    bool skipFlag = false;

  private:
    void advanceIndex();
    void stopSequence();
    void setEndButton(bool live);
    int sequence_ = 0; // the running line-timing sequence; steps of older ones do nothing
    bool fading_ = false;
    bool ended_ = false;
};
