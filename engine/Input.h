// Input of one frame: taps and pointer events in canvas pixels, and the back key.
#pragma once

#include "engine/Math.h"

#include <vector>

namespace eng {

// How far the pointer may wander between press and release, in canvas pixels, for the release to
// still be a tap. Past it the press is a drag: the scroll view under the press follows the
// pointer and no button fires. 24 canvas pixels are 12 pixels of the default half-size window,
// well inside a fingertip's jitter on a phone and below the shortest battle flick.
constexpr float kDragThreshold = 24.0f;

struct PointerEvent {
    enum Type { Down, Move, Up } type;
    Vec2 canvas; // canvas pixels, origin at the centre, y up
};

class Input {
  public:
    // Queued by the platform; delivered at the start of the next frame.
    void queuePointer(PointerEvent e) { queued_.push_back(e); }
    void queueTap(Vec2 canvas) {
        queued_.push_back({PointerEvent::Down, canvas});
        queued_.push_back({PointerEvent::Up, canvas});
    }
    void queueBack() { backQueued_ = true; }

    // During a frame: the back key was pressed for this frame.
    bool backPressed() const { return back_; }
    // Lets a screen consume the back key so that nothing else reacts to it this frame.
    void consumeBack() { back_ = false; }
    const std::vector<PointerEvent>& events() const { return events_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }

    // Frame loop: moves queued input into the frame.
    void beginFrame();
    void endFrame();

    // Converts a window point to canvas pixels for a window of the given size with the canvas
    // letterboxed in it.
    static Vec2 windowToCanvas(float wx, float wy, float windowW, float windowH);

  private:
    std::vector<PointerEvent> queued_, events_;
    bool backQueued_ = false, back_ = false, held_ = false;
    Vec2 position_{};
};

} // namespace eng
