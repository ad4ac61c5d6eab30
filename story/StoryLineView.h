// The line renderer shared by the story players: the title and subtitle, the name plate in the
// speaker's colours, the message that types itself out, the skip button and the portraits.
//
// It lives on the same node as its player and finds, below that node: "Header/TitleText",
// "Header/SubTitleText", "MessageWindow/Window/NamePlate" (with "NameText"),
// "MessageWindow/Window/Message", "SkipButton" and "Character" (the PortraitSlots), and
// optionally "TypingButton" (with "Text"), the player's switch between the two ways of showing a
// line.
//
// Each line shows whole at once. A player who chose typing (the stored setting
// Option_TextTyping = 1) sees it type out at an even pace instead, complete `textDelay` seconds
// after it began; isFinishTextSet() tells whether it is complete, and otherwise completes it at
// once (what a tap during typing does).
#pragma once

#include "engine/Component.h"

#include <string>

namespace eng {
class Image;
class Text;
} // namespace eng

class PortraitSlots;
struct StoryManagerMaster;
struct StoryMaster;

class StoryLineView : public eng::Component {
  public:
    // Time between two characters while a line types out (a long line types faster, so that it
    // is complete within textDelay).
    static constexpr float kCharInterval = 0.045f;

    void update(float dt) override;

    // Finds the layout, sets title and subtitle, hides the name plate, empties the texts.
    void setInitValue(const StoryManagerMaster& master);
    // Shows the line (or starts typing it), sets the portraits and the name plate.
    void setValue(const StoryMaster& master);
    // The player's switch: lines type out, or show whole (the stored setting). Turning typing
    // off shows the current line whole.
    void setTyping(bool on);
    // Last line: the skip button goes.
    void finishTalk();
    // True when there is no line or it is shown whole; otherwise shows it whole and gives false.
    bool isFinishTextSet();
    // The line being shown has no text at all.
    bool isEmptyLine() const { return textString.empty(); }

    // The rich text `text` cut after `visible` characters (tags are not counted and are closed).
    static std::string visiblePart(const std::string& text, int visible);
    // Characters of a line, tags not counted.
    static int visibleLength(const std::string& text);

    eng::Text* titleText = nullptr;
    eng::Text* subTitleText = nullptr;
    eng::Node* namePlate = nullptr;
    eng::Image* namePlateSprite = nullptr;
    eng::Text* nameText = nullptr;
    eng::Text* messageText = nullptr;
    eng::Node* skipButton = nullptr;
    PortraitSlots* characterManager = nullptr;

    std::string textString;
    int textLength = 0;
    // The player's setting, read when the story opens: lines type out instead of showing whole.
    bool typing = false;
    float textDelay = 5.0f;
    double nextTime = 0;

  private:
    void findLayout();
    void showTypingLabel();
    eng::Text* typingLabel_ = nullptr;
    void showTyped();
    eng::Node* nextMark_ = nullptr;
    bool found_ = false;
    int lineLength_ = 0;
    double lineStart_ = 0;
};
