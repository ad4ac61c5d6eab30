// One speech bubble of a stage talk: the speaker's face, name and line.
//
// Layout: a node with this component and the children "Face" (image), "Name" and "Text" (texts);
// an optional "NamePlate" behind the name is tinted with the speaker's plate colour.
// The world map scene has two templates, "TalkTipRight" and "TalkTipLeft", for the two sides.
#pragma once

#include "engine/Component.h"

#include <string>

namespace eng {
class Image;
class Text;
} // namespace eng

class SpeechBubble : public eng::Component {
  public:
    void awake() override;

    // Shows `_text` spoken by character `characterId` with face `faceId`.
    void setTalkTip(const std::string& _text, int characterId, int faceId);

    // "Talk/" + the character's picture key + "_icon_" + face ("Talk/_icon_1" for the TV).
    static std::string faceSprite(int characterId, int faceId);

    eng::Image* characterImage = nullptr;
    eng::Text* text = nullptr;
    eng::Text* nameText = nullptr;
};
