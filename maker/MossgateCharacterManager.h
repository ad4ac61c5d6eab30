// The profile page of one character on the maker page: the story portrait (body and face), the
// name plate, the profile text and a button that starts a reply post to the maker's account.
//
// Sits on "Canvas/CharacterDetail", with the children "Character" and "Face" (portrait layers),
// "Plate" (name plate), "Detail" (text) and "TweetButton" (with "Text").
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

class MGTabBar;
namespace eng {
class Image;
class Text;
} // namespace eng

class MossgateCharacterManager : public eng::Component {
  public:
    void awake() override;

    void SetCharacter(int characterId);
    // A reply to the maker's main account addressed from the character; no picture, no reward.
    void TwitterReply();
    // Makes BackEvent the tab bar's back action and shows the back button.
    void SetBackEvent();
    void BackEvent();

    // The portrait's offset from defaultRect for each type (1 to 5), in canvas pixels.
    static float portraitOffsetY(int type);

    eng::Image* Character = nullptr;
    eng::Image* Face = nullptr;
    eng::Image* Plate = nullptr;
    eng::Text* Detail = nullptr;
    eng::Node* TweetButton = nullptr;
    MGTabBar* tabBar = nullptr;
    int type = 1;
    std::string character_str;
    std::string character_name;
    eng::Vec2 defaultRect{-330, -195};
    std::string character_detail;
};
