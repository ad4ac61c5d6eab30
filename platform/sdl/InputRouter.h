// Turns the window's SDL events into the engine's input: mouse and touch presses, moves and
// releases as pointer events in canvas pixels, Esc and the Android back key as the back key,
// and the mouse wheel as scrolling of the scroll view under the pointer. Drags of scroll views
// and the rule of which release is a tap are the engine's (eng::Game, eng::kDragThreshold).
//
// Nodes under the game's persistent root (the video overlay, the banner) draw on top of every
// scene but are outside the engine's tap delivery, so presses on them are handled here, by the
// engine's rule: a button there is clicked on release when the press went down on it and has not
// moved beyond the drag threshold, a picture that catches taps swallows them, and the scenes
// below see nothing of either.
//
// The renderer has the canvas (with the banner's strip below it) as its logical size, so SDL
// already hands mouse positions over in logical pixels (and finger positions as fractions of that
// area); letterbox bars fall outside. The strip catches every press on it: none reaches the game.
#pragma once

#include "engine/Game.h"
#include "engine/Widgets.h"

#include <SDL_events.h>

#include <memory>
#include <optional>

namespace sdl {

class InputRouter {
  public:
    static constexpr float kWheelStep = 120; // canvas pixels per wheel notch

    explicit InputRouter(eng::Game& game) : game_(game) {}
    // Handles one event; false when it is none of the input above. A button on the persistent
    // root is clicked right here: what its listeners throw comes out as an eng::FrameError.
    bool handle(const SDL_Event& e);

    // Canvas pixels (origin at the centre, y up) of a point in logical renderer pixels.
    static eng::Vec2 logicalToCanvas(float lx, float ly);

  private:
    void pointer(eng::PointerEvent::Type type, eng::Vec2 p);
    // What of the persistent root is under p: false when nothing there takes it, else true with
    // the button hit (null for a picture that swallows taps).
    bool rootHit(eng::Vec2 p, eng::Button*& button);
    void releaseOnRoot(eng::Vec2 p);

    eng::Game& game_;
    bool held_ = false;
    std::optional<SDL_FingerID> finger_; // the touch being followed (others are ignored)
    eng::Vec2 hover_{};
    bool pressOnRoot_ = false;            // the press went to the persistent root
    eng::Vec2 rootPressAt_{};             // where it went down
    std::weak_ptr<eng::Node> rootButton_; // the button it went down on, until it moves too far
};

} // namespace sdl
