/*
 * Runs a pretend advert over the game: a dark shade with changing pictures, a countdown and a skip
 * button. open builds the nodes and hands the component its pieces; update then handles skip taps,
 * advances the clock and picks the picture for each frame. Running out of time and skipping both
 * end in finish, which removes the overlay and reports the result once.
 */
#include "platform/desktop/VideoOverlay.h"

#include "engine/Game.h"
#include "engine/LayoutMarks.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "platform/desktop/OverlayParts.h"

#include <cmath>

namespace desktop {

std::string VideoOverlay::frameName(int frame) {
    return "Video/ad_" + std::to_string(frame);
}

VideoOverlay& VideoOverlay::open(eng::Game& game, float seconds, std::function<void(eng::VideoResult)> done) {
    eng::Node& root = game.persistentRoot();
    eng::Node* shade = panel(root, kNodeName, {0, 0, 0}, {eng::kCanvasWidth, eng::kCanvasHeight},
                             {0.05f, 0.05f, 0.1f, 0.94f});
    shade->get<eng::Image>()->raycastTarget = true;
    // The video fills the screen: the banner's strip below the canvas goes as dark as the game.
    if (float strip = eng::surfaceHeight(game) - eng::kCanvasHeight; strip > 0)
        panel(*shade, "Strip", {0, -(eng::kCanvasHeight + strip) / 2, 0}, {eng::kCanvasWidth, strip},
              shade->color());
    // The "advert": a short cartoon for a pillow, its pictures changing like a clip.
    eng::Node* screen = panel(*shade, "Screen", {0, 200, 0}, {960, 540}, eng::Color::white());
    // Picture numbers start at 1, matching the + 1 in update().
    screen->get<eng::Image>()->setSprite(frameName(1));
    eng::Text* title =
        label(*shade, "Title", {0, 560, 0}, {960, 100}, "ごろごろ動画 再生中…", 56, eng::Color::white());
    title->outlineWidth = 4;
    title->outlineColor = {0.1f, 0.1f, 0.2f, 1};
    label(*shade, "Note", {0, -120, 0}, {960, 70}, "(ほんものの広告のかわりです)", 34, {0.8f, 0.8f, 0.9f, 1});

    // The fields are filled before showCountdown() at the end, which needs both remaining_ and
    // countdown_.
    auto* overlay = shade->add<VideoOverlay>();
    overlay->remaining_ = seconds;
    overlay->done_ = std::move(done);
    overlay->screen_ = screen->get<eng::Image>();
    overlay->countdown_ = label(*shade, "Countdown", {0, -230, 0}, {900, 100}, "", 56, eng::Color::white());

    eng::Node* skip = panel(*shade, "Skip", {0, -420, 0}, {340, 110}, eng::Color::white());
    skip->get<eng::Image>()->setSprite("UI/button_yellow");
    eng::Text* skipLabel = label(*skip, "Label", {0, 4, 0}, {340, 110}, kSkipLabel, 50, eng::Color::white());
    skipLabel->outlineWidth = 5;
    skipLabel->outlineColor = {0.42f, 0.29f, 0, 1};
    overlay->skip_ = skip->add<eng::Button>();
    // The listener keeps a plain pointer to the overlay; the button hangs below the overlay's own
    // node.
    overlay->skip_->addListener([overlay] { overlay->skip(); });
    overlay->showCountdown();
    return *overlay;
}

void VideoOverlay::showCountdown() {
    // Rounded up, so 4.2 seconds left shows 5 and 0 appears only when time is up. The max keeps a
    // late frame from showing a negative number.
    int secs = static_cast<int>(std::ceil(std::max(0.0f, remaining_)));
    // Frames come far more often than the number changes; the text is set only when it does.
    if (secs == shownSeconds_) return;
    shownSeconds_ = secs;
    countdown_->setText("あと " + std::to_string(secs) + " 秒でごほうび！");
}

void VideoOverlay::update(float dt) {
    if (over_) return;
    // Taps on the persistent root do not reach its buttons through the engine's hit test; take
    // those on the skip button here, unless the engine already delivered them.
    for (const eng::PointerEvent& e : game().input().events()) {
        if (e.type != eng::PointerEvent::Up) continue;
        // A tap the engine gives to the button itself arrives through the listener, so it is left
        // out here.
        if (!skip_->node().worldRect().contains(e.canvas) || game().hitTest(e.canvas) == skip_) continue;
        // Taps are handled before the clock moves, so a skip in the frame that would have ended
        // the video still counts as Skipped.
        skip();
        return;
    }
    remaining_ -= dt;
    played_ += dt;
    // Whole kFrameSeconds spans played, wrapped to 0 up to kFrames - 1 and shifted by one: the
    // first span shows picture 1, the second picture 2, and after the last it starts over.
    int frame = static_cast<int>(played_ / kFrameSeconds) % kFrames + 1;
    if (screen_ && screen_->sprite() != frameName(frame)) screen_->setSprite(frameName(frame));
    if (remaining_ <= 0) {
        finish(eng::VideoResult::Finished);
        return;
    }
    showCountdown();
}

void VideoOverlay::skip() {
    finish(eng::VideoResult::Skipped);
}

void VideoOverlay::finish(eng::VideoResult result) {
    // The first result wins: over_ is set before done runs, so a further skip or update cannot
    // report again.
    if (over_) return;
    over_ = true;
    node().destroy();
    // Moved to a local, so the callback is used up and does not run from the member.
    auto done = std::move(done_);
    if (done) done(result);
}

} // namespace desktop
