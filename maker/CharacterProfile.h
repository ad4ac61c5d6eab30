// The profile page of one character on the maker page: the story portrait (body and face), the
// name plate, the profile text and a button that starts a reply post to the maker's account.
//
// Sits on "Canvas/CharacterDetail", with the children "Character" and "Face" (portrait layers),
// "Plate" (name plate), "Detail" (text) and "TweetButton" (with "Text").
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

class TabBar;
namespace eng {
class Image;
class Text;
} // namespace eng

class CharacterProfile : public eng::Component {
  public:
    void awake() override;

    void setCharacter(int characterId);
    // A reply to the maker's main account addressed from the character; no picture, no reward.
    void twitterReply();
    // Makes goBack the tab bar's back action and shows the back button.
    void setBackEvent();
    void goBack();

    // The portrait's offset from defaultRect for each type (1 to 5), in canvas pixels.
    static float portraitOffsetY(int type);

    eng::Image* Character = nullptr;
    eng::Image* faceImage = nullptr;
    eng::Image* plateView = nullptr;
    eng::Text* detailText = nullptr;
    eng::Node* shareButton = nullptr;
    TabBar* tabBar = nullptr;
    int type = 1;
    std::string characterStr;
    std::string characterName;
    eng::Vec2 defaultRect{-330, -195};
    std::string profileDetail;
};
