// What a share shows in the window: the post (its picture, its text and its address) on a card
// laid over the game, with buttons to copy the text, to open the address in the browser and to
// close the card. It lives under the game's persistent root, above every scene, until closed; a
// new post replaces the card of the last one.
#pragma once

#include "engine/Component.h"
#include "engine/Services.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Game;
class Button;
class Text;
} // namespace eng

namespace desktop {

class DesktopShare;

class ShareView : public eng::Component {
  public:
    static constexpr const char* kNodeName = "SharePost";
    static constexpr const char* kCopyLabel = "テキストをコピー";
    static constexpr const char* kOpenLabel = "ブラウザでひらく";
    static constexpr const char* kCloseLabel = "とじる";
    static constexpr const char* kCopiedNote = "テキストをコピーしました！";
    // The picture of the post is registered under this sprite key.
    static constexpr const char* kPictureKey = "SharePost/picture";

    struct Actions {
        // Puts the text on the clipboard.
        std::function<void(const std::string& text)> copy;
        // Opens an address in the browser (the application's guarded openUrl).
        std::function<void(const std::string& url)> open;
    };

    // Shows `post`; `address` is what the open button opens (the share address, else the post's
    // link; none hides the button). The text copied is the post's text and its link.
    static ShareView& open(eng::Game& game, const eng::SharePost& post, const std::string& address,
                           Actions actions);

    // Makes `share` show each post on a card in the running game (eng::Game::current()), whose
    // open button opens the share's address through its openAddress; `copy` puts a text on the
    // clipboard.
    static void showPostsOf(DesktopShare& share, std::function<void(const std::string& text)> copy);

    void update(float dt) override;
    void copyText();
    void openAddress();
    void close();
    const std::string& copiedText() const { return copied_; }

  private:
    std::string copied_;
    std::string address_;
    Actions actions_;
    bool closed_ = false;
    eng::Text* note_ = nullptr;
    std::vector<std::pair<eng::Button*, std::function<void()>>> buttons_;
};

} // namespace desktop
