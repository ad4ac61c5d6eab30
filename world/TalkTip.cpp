/*
 * Puts a character's face, name and line into a speech bubble, using the widgets that awake has
 * looked up by name.
 */
#include "world/TalkTip.h"

#include "engine/Widgets.h"
#include "shell/DefineCharacter.h"
#include "shell/DefineColor.h"

void TalkTip::awake() {
    characterImage = require("Face").get<eng::Image>();
    text = require("Text").get<eng::Text>();
    nameText = require("Name").get<eng::Text>();
    // Checked once here, because SetTalkTip uses all three pointers without testing them.
    if (!characterImage || !text || !nameText)
        throw std::runtime_error("TalkTip: " + node().path() +
                                 " needs the image Face and the texts Name and Text");
}

std::string TalkTip::faceSprite(int characterId, int faceId) {
    return "Talk/" + DefineCharacter::imageOf(characterId) + "_icon_" + std::to_string(faceId);
}

// Call it only after awake. Each call overwrites the previous face, text and name, while the
// colours change only on bubbles with a NamePlate.
void TalkTip::SetTalkTip(const std::string& _text, int characterId, int faceId) {
    characterImage->setSprite(faceSprite(characterId, faceId));
    text->setText(_text);
    nameText->setText(DefineCharacter::nameOf(characterId));
    // The name plate, when the bubble has one, takes the speaker's colours.
    if (eng::Node* plate = find("NamePlate")) {
        plate->setColor(DefineColor::CharacterColor::GetCharacterColorPlate(characterId));
        nameText->textColor = DefineColor::CharacterColor::GetCharacterColorText(characterId);
    }
}
