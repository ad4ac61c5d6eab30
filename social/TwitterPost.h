// The share mechanism every sharing screen uses. A screen:
//   1. sets TwitterPost::callback_method() to its reward handler (or clears it for a post without a
//      reward);
//   2. for a fresh screenshot hides its plate, calls TwitterPost::CaptureScreen() (writes
//      "image.png" in the save folder), waits 0.5 s and shows the plate again;
//   3. calls TwitterPost::twitterShareAction(text, TwitterPost::ImagePath(), true)
//      (or ("…", "", false) for a text-only reply without link).
// The handler runs right after the share sheet has been opened, whatever the player does in it;
// every handler clears the slot first.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>

class TwitterPost : public eng::Component {
  public:
    using callback_TweetFinish = std::function<void()>;

    // The single handler slot of the running game.
    static callback_TweetFinish& callback_method();

    // Shares `text` with the image; the link is the game's web address when `share` is true.
    static void twitterShareAction(const std::string& text, const std::string& imagePath, bool share);
    // Opens the share sheet with text, link and image, then runs cs_callback() at once.
    static void shareAndroid(const std::string& text, const std::string& imagePath, const std::string& link);
    // Runs the handler in the slot, if any.
    static void cs_callback();
    // Copies a picture of the game's resources to the save folder + filepath unless that file
    // exists; returns the written path or "" when it existed (or the picture is missing).
    static std::string saveImage(const std::string& filepath);

    // The save folder + "/image.png".
    static std::string ImagePath();
    // Captures the current screen into ImagePath(); false when the platform cannot.
    static bool CaptureScreen();
};
