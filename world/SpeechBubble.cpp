/*
 * Fills one speech bubble: awake looks up the face, name and text widgets once, and setTalkTip
 * then writes a line of talk into them.
 */
#include "world/SpeechBubble.h"

#include "engine/Widgets.h"
#include "shell/CharacterInfo.h"
#include "shell/CharacterPalette.h"

void SpeechBubble::awake() {
    characterImage = require("Face").get<eng::Image>();
    text = require("Text").get<eng::Text>();
    nameText = require("Name").get<eng::Text>();
    // A bubble lacking a widget stops here with its path, so setTalkTip uses the three pointers
    // unchecked.
    if (!characterImage || !text || !nameText)
        throw std::runtime_error("TalkTip: " + node().path() +
                                 " needs the image Face and the texts Name and Text");
}

std::string SpeechBubble::faceSprite(int characterId, int faceId) {
    return "Talk/" + CharacterInfo::imageOf(characterId) + "_icon_" + std::to_string(faceId);
}

// Needs awake to have run. It may be called again for another line, since picture, text and name
// are all replaced.
void SpeechBubble::setTalkTip(const std::string& _text, int characterId, int faceId) {
    characterImage->setSprite(faceSprite(characterId, faceId));
    text->setText(_text);
    nameText->setText(CharacterInfo::nameOf(characterId));
    // The name plate, when the bubble has one, takes the speaker's colours.
    if (eng::Node* plate = find("NamePlate")) {
        plate->setColor(CharacterPalette::CharacterColor::getCharacterColorPlate(characterId));
        nameText->textColor = CharacterPalette::CharacterColor::getCharacterColorText(characterId);
    }
}
