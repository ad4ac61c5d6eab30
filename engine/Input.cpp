/*
 * Hands queued input to one frame at a time; whatever arrives during a frame waits for the next.
 */
#include "engine/Input.h"

#include <algorithm>

namespace eng {

void Input::beginFrame() {
    events_ = std::move(queued_);
    queued_.clear();
    back_ = backQueued_;
    backQueued_ = false;
    for (auto& e : events_) {
        position_ = e.canvas;
        if (e.type == PointerEvent::Down) held_ = true;
        if (e.type == PointerEvent::Up) held_ = false;
    }
}

void Input::endFrame() {
    events_.clear();
    back_ = false;
}

// In a 540 by 1000 window the scale is 0.5 and offY 20, so (270, 20) becomes (0, 960), the
// canvas's top centre.
Vec2 Input::windowToCanvas(float wx, float wy, float ww, float wh) {
    float scale = std::min(ww / kCanvasWidth, wh / kCanvasHeight);
    float offX = (ww - kCanvasWidth * scale) / 2, offY = (wh - kCanvasHeight * scale) / 2;
    float cx = (wx - offX) / scale, cy = (wy - offY) / scale;
    return {cx - kCanvasWidth / 2, kCanvasHeight / 2 - cy};
}

} // namespace eng
