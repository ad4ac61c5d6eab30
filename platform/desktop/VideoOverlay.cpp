#include "platform/desktop/VideoOverlay.h"

#include "engine/Game.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"

#include <cmath>

namespace desktop {

namespace {

eng::Node* panel(eng::Node& parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size,
                 eng::Color color) {
    eng::Node* n = parent.createChild(name);
    n->setLocalPosition(pos);
    n->setSize(size);
    n->setColor(color);
    n->add<eng::Image>();
    return n;
}

eng::Text* label(eng::Node& parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size,
                 const std::string& text, float fontSize, eng::Color color) {
    eng::Node* n = parent.createChild(name);
    n->setLocalPosition(pos);
    n->setSize(size);
    auto* t = n->add<eng::Text>();
    t->setText(text);
    t->fontSize = fontSize;
    t->textColor = color;
    return t;
}

} // namespace

VideoOverlay& VideoOverlay::open(eng::Game& game, float seconds, std::function<void(eng::VideoResult)> done) {
    eng::Node& root = game.persistentRoot();
    eng::Node* shade = panel(root, kNodeName, {0, 0, 0}, {eng::kCanvasWidth, eng::kCanvasHeight},
                             {0.05f, 0.05f, 0.1f, 0.94f});
    shade->get<eng::Image>()->raycastTarget = true;
    eng::Node* screen = panel(*shade, "Screen", {0, 200, 0}, {960, 540}, {0.16f, 0.16f, 0.3f, 1});
    eng::Text* title =
        label(*screen, "Title", {0, 60, 0}, {900, 120}, "ごろごろ動画 再生中…", 64, eng::Color::white());
    title->outlineWidth = 4;
    title->outlineColor = {0.1f, 0.1f, 0.2f, 1};
    label(*screen, "Note", {0, -90, 0}, {900, 80}, "(ほんものの広告のかわりです)", 36, {0.8f, 0.8f, 0.9f, 1});
    // A little bouncing star so the "video" visibly plays.
    eng::Text* star = label(*screen, "Star", {0, -190, 0}, {120, 120}, "★", 80, {1, 0.85f, 0.2f, 1});
    eng::tween::punchScale(star->node(), {0.3f, 0.3f, 0}, 1.0f, 4)->setLoops(-1);

    auto* overlay = shade->add<VideoOverlay>();
    overlay->remaining_ = seconds;
    overlay->done_ = std::move(done);
    overlay->countdown_ = label(*shade, "Countdown", {0, -200, 0}, {900, 100}, "", 56, eng::Color::white());

    eng::Node* skip = panel(*shade, "Skip", {0, -420, 0}, {360, 120}, {0.98f, 0.8f, 0.18f, 1});
    label(*skip, "Label", {0, 0, 0}, {360, 120}, kSkipLabel, 52, {0.2f, 0.12f, 0.05f, 1});
    overlay->skip_ = skip->add<eng::Button>();
    overlay->skip_->addListener([overlay] { overlay->skip(); });
    overlay->showCountdown();
    return *overlay;
}

void VideoOverlay::showCountdown() {
    int secs = static_cast<int>(std::ceil(std::max(0.0f, remaining_)));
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
        if (!skip_->node().worldRect().contains(e.canvas) || game().hitTest(e.canvas) == skip_) continue;
        skip();
        return;
    }
    remaining_ -= dt;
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
    if (over_) return;
    over_ = true;
    node().destroy();
    auto done = std::move(done_);
    if (done) done(result);
}

} // namespace desktop
