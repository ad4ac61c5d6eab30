// The share mechanism every sharing screen uses. A screen:
//   1. sets ShareFlow::callbackMethod(game()) to its reward handler (or clears it for a post
//      without a reward);
//   2. for a fresh screenshot hides its plate, calls ShareFlow::captureScreen(game()) (writes
//      "image.png" in the save folder), waits 0.5 s and shows the plate again;
//   3. calls ShareFlow::twitterShareAction(game(), text, ShareFlow::imagePath(game()), true)
//      (or (game(), "…", "", false) for a text-only reply without link).
// The handler runs right after the share sheet has been opened, whatever the player does in it;
// every handler clears the slot first.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>

class ShareFlow : public eng::Component {
  public:
    using callback_TweetFinish = std::function<void()>;

    // The single handler slot of `game`.
    static callback_TweetFinish& callbackMethod(eng::Game& game);

    // Shares `text` with the image; the link is the game's web address when `share` is true.
    static void twitterShareAction(eng::Game& game, const std::string& text, const std::string& imagePath,
                                   bool share);
    // Opens the share sheet with text, link and image, then runs csCallback() at once.
    static void shareAndroid(eng::Game& game, const std::string& text, const std::string& imagePath,
                             const std::string& link);
    // Runs the handler in the slot, if any.
    static void csCallback(eng::Game& game);
    // Copies a picture of the game's resources to the save folder + filepath unless that file
    // exists; returns the written path or "" when it existed (or the picture is missing).
    static std::string saveImage(eng::Game& game, const std::string& filepath);

    // The save folder + "/image.png".
    static std::string imagePath(eng::Game& game);
    // Captures the current screen into imagePath(); false when the platform cannot.
    static bool captureScreen(eng::Game& game);
};
