/*
 * Converts SDL events to canvas coordinates and sends each press either to the persistent root or
 * to the engine's input queue. The choice is made on the way down and holds until release:
 * pressOnRoot_ marks a press kept here, held_ one the engine is following. Mouse and touch share
 * this path through pointer(), while wheel and back keys go straight to the game.
 */
#include "platform/sdl/InputRouter.h"
#include "engine/LayoutMarks.h"

#include <SDL_touch.h>

#include <cmath>
#include <functional>

namespace sdl {

eng::Vec2 InputRouter::logicalToCanvas(float lx, float ly) {
    // On a 1080 x 1920 canvas the top-left corner (0, 0) becomes (-540, 960).
    return {lx - eng::kCanvasWidth / 2, eng::kCanvasHeight / 2 - ly};
}

bool InputRouter::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; their mouse copies are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        pointer(e.type == SDL_MOUSEBUTTONDOWN ? eng::PointerEvent::Down : eng::PointerEvent::Up,
                logicalToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        hover_ = logicalToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        // hover_ is updated even with no button down because the wheel uses it to find its scroll
        // view; a move is passed on only during a press.
        if ((held_ || pressOnRoot_) && !finger_) pointer(eng::PointerEvent::Move, hover_);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // The first finger down is followed until it lifts; events of other fingers are consumed
        // without effect.
        if (e.type == SDL_FINGERDOWN && !finger_) finger_ = e.tfinger.fingerId;
        if (!finger_ || *finger_ != e.tfinger.fingerId) return true;
        eng::Vec2 p =
            logicalToCanvas(e.tfinger.x * eng::kCanvasWidth, e.tfinger.y * eng::surfaceHeight(game_));
        if (e.type == SDL_FINGERDOWN) {
            pointer(eng::PointerEvent::Down, p);
        } else if (e.type == SDL_FINGERMOTION) {
            pointer(eng::PointerEvent::Move, p);
        } else {
            pointer(eng::PointerEvent::Up, p);
            finger_.reset();
        }
        return true;
    }
    case SDL_MOUSEWHEEL: {
        float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            dx = -dx;
            dy = -dy;
        }
        // Wheel up shows what is above: the content moves down.
        if (eng::ScrollView* sv = game_.scrollViewAt(hover_))
            sv->scrollBy({-dx * kWheelStep, dy * kWheelStep});
        return true;
    }
    case SDL_KEYDOWN:
        // Holding the key queues a single back, as repeats are not taken.
        if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
            game_.input().queueBack();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool InputRouter::rootHit(eng::Vec2 p, eng::Button*& button) {
    // Topmost first, as the engine delivers taps to scenes.
    button = nullptr;
    bool hit = false;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        if (hit || !n.activeSelf() || n.destroyed()) return;
        bool inside = n.worldRect().contains(p);
        if (n.clipsChildren() && !inside) return;
        auto& kids = n.children();
        // Children are tried before their parent and the last sibling first, matching what is
        // drawn on top.
        for (size_t i = kids.size(); i-- > 0 && !hit;)
            walk(*kids[i]);
        if (hit || !inside) return;
        if (auto* b = n.get<eng::Button>(); b && b->enabled()) {
            button = b;
            hit = true;
        } else if (auto* img = n.get<eng::Image>(); img && img->raycastTarget) {
            hit = true;
        }
    };
    eng::Node& root = game_.persistentRoot();
    for (size_t i = root.childCount(); i-- > 0 && !hit;)
        walk(*root.child(i));
    return hit;
}

// The press state is cleared before the click, so a listener that throws leaves no press behind.
// The click needs the same button to be the topmost hit at release, and the strong pointer keeps
// its node alive meanwhile.
void InputRouter::releaseOnRoot(eng::Vec2 p) {
    std::shared_ptr<eng::Node> pressed = rootButton_.lock();
    rootButton_.reset();
    pressOnRoot_ = false;
    if (!pressed || pressed->destroyed()) return;
    eng::Button* button = nullptr;
    if (!rootHit(p, button) || !button || &button->node() != pressed.get()) return;
    eng::Game::Activation active(game_);
    try {
        button->click();
    } catch (const std::exception& e) {
        throw eng::FrameError(e.what(), game_.persistentRoot().name(), "Button " + button->node().path());
    }
}

void InputRouter::pointer(eng::PointerEvent::Type type, eng::Vec2 p) {
    if (type == eng::PointerEvent::Down) {
        eng::Button* button = nullptr;
        pressOnRoot_ = rootHit(p, button);
        rootPressAt_ = p;
        rootButton_.reset();
        if (pressOnRoot_) {
            if (button) rootButton_ = button->node().shared_from_this();
            return;
        }
    } else if (pressOnRoot_) {
        // Once the pointer has gone beyond the threshold the button is forgotten, so moving back
        // does not restore the click. The press itself stays with the root until release.
        if (std::hypot(p.x - rootPressAt_.x, p.y - rootPressAt_.y) > eng::kDragThreshold) rootButton_.reset();
        if (type == eng::PointerEvent::Up) releaseOnRoot(p);
        return;
    }
    if (type == eng::PointerEvent::Move && !held_) return;
    game_.input().queuePointer({type, p});
    held_ = type != eng::PointerEvent::Up;
}

} // namespace sdl
