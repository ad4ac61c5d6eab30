/*
 * Displays one story line at a time, with its name plate and portraits, and types the text out by
 * the clock. setValue stores the line and its start time, update works out how many characters are
 * due, and showTyped renders that many through visiblePart. textLength and lineLength_ both count
 * visible characters, not bytes or tags, and the line is whole once they meet. setInitValue
 * prepares an empty window before the first line.
 */
#include "story/StoryLineView.h"

#include "engine/Game.h"
#include "engine/RichText.h"
#include "engine/Widgets.h"
#include "master/StoryManagerMaster.h"
#include "master/StoryMaster.h"
#include "persistence/StoredValues.h"
#include "shell/CharacterPalette.h"
#include "shell/EffectPlayer.h"
#include "story/PortraitSlots.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The rich-text tags the text widget understands, so typing never cuts one in half.
bool isTag(std::string_view s, size_t at, size_t& end, std::string& name, bool& closing) {
    if (s[at] != '<') return false;
    size_t close = s.find('>', at);
    if (close == std::string_view::npos) return false;
    std::string_view inner = s.substr(at + 1, close - at - 1);
    closing = !inner.empty() && inner[0] == '/';
    if (closing) inner.remove_prefix(1);
    std::string_view word = inner.substr(0, inner.find('='));
    if (word != "color" && word != "size" && word != "b") return false;
    name = std::string(word);
    end = close + 1;
    return true;
}

// Reads the character's length from the lead byte's high bits: 0xE3 starts a three-byte character.
// A byte that fits no pattern counts as 1, so the caller's loop still moves on.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

} // namespace

// Cuts the text after the given number of characters and closes the tags left open. "<b>AB</b>C"
// with 1 visible gives "<b>A</b>", and with 2 gives "<b>AB</b>".
std::string StoryLineView::visiblePart(const std::string& text, int visible) {
    std::string out;
    std::vector<std::string> open;
    int shown = 0;
    for (size_t i = 0; i < text.size();) {
        size_t end;
        std::string name;
        bool closing;
        if (isTag(text, i, end, name, closing)) {
            if (shown >= visible && !closing) break; // nothing of it would show
            out.append(text, i, end - i);
            if (closing) {
                // The latest open tag is dropped without comparing names, so tags are expected to
                // nest properly.
                if (!open.empty()) open.pop_back();
            } else {
                open.push_back(name);
            }
            i = end;
            continue;
        }
        if (shown >= visible) break;
        // The minimum keeps a character cut off at the end of the string from reading past it.
        size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        out.append(text, i, n);
        i += n;
        ++shown;
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        out += "</" + *it + ">";
    return out;
}

// Has to skip the same tags as isTag, or the typed count and the line's length would drift apart.
int StoryLineView::visibleLength(const std::string& text) {
    return static_cast<int>(eng::utf8ToU32(eng::stripRichText(text)).size());
}

// The lookup happens once, and the public setters call it first, so they don't depend on each
// other's order. The next mark, the typing button and its label may be absent.
void StoryLineView::findLayout() {
    if (found_) return;
    titleText = require("Header/TitleText").get<eng::Text>();
    subTitleText = require("Header/SubTitleText").get<eng::Text>();
    namePlate = &require("MessageWindow/Window/NamePlate");
    namePlateSprite = namePlate->get<eng::Image>();
    nameText = require("MessageWindow/Window/NamePlate/NameText").get<eng::Text>();
    messageText = require("MessageWindow/Window/Message").get<eng::Text>();
    skipButton = &require("SkipButton");
    characterManager = require("Character").get<PortraitSlots>();
    nextMark_ = find("MessageWindow/Window/NextMark");
    if (eng::Node* t = find("TypingButton")) {
        if (auto* b = t->get<eng::Button>())
            b->addListener([this] {
                shell::playEffect(game(), "s_3");
                setTyping(!typing);
            });
        if (eng::Node* label = t->find("Text")) typingLabel_ = label->get<eng::Text>();
    }
    if (!titleText || !subTitleText || !nameText || !messageText || !characterManager)
        throw std::runtime_error("StoryManagerGUI: " + node().path() +
                                 " lacks a text of the header or the message window, or the "
                                 "CharacterManager on \"Character\"");
    found_ = true;
}

void StoryLineView::setInitValue(const StoryManagerMaster& master) {
    findLayout();
    titleText->setText(master.title);
    subTitleText->setText(master.subtitle);
    namePlate->setActive(false);
    nameText->setText("");
    messageText->setText("");
    // With the text empty, isFinishTextSet returns true, so the first request for a line isn't
    // taken as a tap on unfinished typing.
    textString.clear();
    textLength = 0;
    lineLength_ = 0;
    typing = StoredValues::of(game()).readEnc(prefkey::Option_TextTyping) == 1;
    showTypingLabel();
    if (nextMark_) nextMark_->setActive(false);
}

void StoryLineView::setValue(const StoryMaster& master) {
    findLayout();
    textLength = 0;
    lineStart_ = game().time();
    // The deadline by which update shows the whole line, however long it is.
    nextTime = lineStart_ + textDelay;
    textString = master.text;
    lineLength_ = visibleLength(textString);
    // With typing off the line counts as complete at once, and update has nothing to do.
    if (!typing) textLength = lineLength_;
    showTyped();
    characterManager->setValue(master.character_1, master.character_2, master.effect_1, master.effect_2);
    if (master.name_type == 0) {
        namePlate->setActive(false);
        return;
    }
    namePlate->setActive(true);
    eng::Color plate = CharacterPalette::CharacterColor::getCharacterColorPlate(master.name_type);
    if (namePlateSprite) namePlate->setColor(plate);
    nameText->textColor = CharacterPalette::CharacterColor::getCharacterColorText(master.name_type);
    nameText->setText(master.name);
}

void StoryLineView::setTyping(bool on) {
    findLayout();
    typing = on;
    StoredValues::of(game()).writeEnc(prefkey::Option_TextTyping, on ? 1 : 0);
    showTypingLabel();
    // Switching off in the middle of a line completes it. Switching on leaves a whole line as it
    // is and takes effect from the next one.
    if (!on && textLength < lineLength_) {
        textLength = lineLength_;
        showTyped();
    }
}

void StoryLineView::showTypingLabel() {
    if (typingLabel_) typingLabel_->setText(typing ? "文字送り:あり" : "文字送り:なし");
}

void StoryLineView::finishTalk() {
    findLayout();
    skipButton->setActive(false);
}

// More than a query: when a line is still typing, it completes it and returns false, so the caller
// uses up that tap. The next call returns true.
bool StoryLineView::isFinishTextSet() {
    if (textString.empty() || textLength >= lineLength_) return true;
    textLength = lineLength_;
    showTyped();
    return false;
}

void StoryLineView::update(float dt) {
    if (!found_ || textLength >= lineLength_) return;
    double now = game().time();
    // Long lines type faster than kCharInterval so that they fit into textDelay.
    float interval = std::min(kCharInterval, textDelay / static_cast<float>(std::max(lineLength_, 1)));
    // Counting from the start time lets a slow frame catch up by several characters. The +1 shows
    // the first one at once: at 0.02 s each, 0.05 s after the start gives floor(2.5) + 1 = 3.
    int due = now >= nextTime ? lineLength_ : static_cast<int>(std::floor((now - lineStart_) / interval)) + 1;
    due = std::clamp(due, 0, lineLength_);
    // Spares rebuilding the text in frames where no new character is due.
    if (due == textLength) return;
    textLength = due;
    showTyped();
}

void StoryLineView::showTyped() {
    bool whole = textLength >= lineLength_;
    messageText->setText(whole ? textString : visiblePart(textString, textLength));
    // The little arrow says "tap for the next line" once the line stands whole.
    if (nextMark_) nextMark_->setActive(whole);
}
