/*
 * Turns pointer events into flick messages. Down notes where and when a stroke began; Up measures
 * its length, duration and bearing against that, and sends the message of the first rule that
 * fits. Strokes that are too slow, too short or too long are dropped without a message.
 */
#include "battle/FlickGesture.h"

#include "battle/BattleCommon.h"
#include "engine/Game.h"

#include <cfenv>
#include <cmath>
#include <nlohmann/json.hpp>

void FlickGesture::configure(const nlohmann::json& params) {
    validityTouchTime = params.value("validityTouchTime", validityTouchTime);
    validityTouchDistance = params.value("validityTouchDistance", validityTouchDistance);
    validityFlickTime = params.value("validityFlickTime", validityFlickTime);
    validityFlickMinDistance = params.value("validityFlickMinDistance", validityFlickMinDistance);
    validityFlickMaxDistance = params.value("validityFlickMaxDistance", validityFlickMaxDistance);
    validityFlickDegRange = params.value("validityFlickDegRange", validityFlickDegRange);
    if (params.contains("rules")) {
        // Rules from the layout replace the present list instead of adding to it.
        rules.clear();
        for (auto& r : params["rules"])
            rules.push_back({r.value("deg", 0), r.value("callbackName", std::string())});
    }
}

void FlickGesture::update(float) {
    for (const eng::PointerEvent& e : game().input().events()) {
        eng::Vec3 p{e.canvas.x, e.canvas.y, 0};
        if (e.type == eng::PointerEvent::Down)
            Down(p);
        else if (e.type == eng::PointerEvent::Up)
            Up(p);
    }
}

void FlickGesture::Down(eng::Vec3 position) {
    touchPosition = position;
    touchTime = static_cast<float>(game().time());
    isTouch = true;
}

void FlickGesture::Up(eng::Vec3 position) {
    // A release without a noted press has no valid starting point, so it is ignored.
    if (!isTouch) return;
    eng::Vec3 d = position - touchPosition;
    float distance = std::sqrt(d.x * d.x + d.y * d.y);
    int deg = getDeg(touchPosition, position);
    float elapsed = static_cast<float>(game().time()) - touchTime;
    if (validateFlick(elapsed, distance)) {
        for (const FlickRule& rule : rules) {
            if (!validateFlickDeg(rule.deg, deg)) continue;
            lastMessage = rule.callbackName;
            battle::sendMessage(node(), rule.callbackName);
            // Only one message goes out per stroke; where windows overlap, the order of the rules
            // decides.
            break;
        }
    }
    isTouch = false;
}

bool FlickGesture::validateTouch(float deltaTime, float distance) const {
    return deltaTime <= validityTouchTime && distance <= validityTouchDistance;
}

bool FlickGesture::validateFlick(float deltaTime, float distance) const {
    // The time limit is inclusive but both distance limits are exclusive: with the defaults, a
    // stroke of exactly 30 or 300 is no flick.
    return deltaTime <= validityFlickTime && validityFlickMinDistance < distance &&
           distance < validityFlickMaxDistance;
}

bool FlickGesture::validateFlickDeg(int ruleDeg, int deg) const {
    int range = validityFlickDegRange;
    // The second window, shifted by 360, lets a rule at 0 catch bearings just left of up. With a
    // range of 20 it accepts 0 to 19 through the first test and 341 to 360 through the second.
    return (ruleDeg - range < deg && deg < ruleDeg + range) ||
           (ruleDeg - range + 360 < deg && deg < ruleDeg + range + 360);
}

int FlickGesture::getDeg(eng::Vec3 a, eng::Vec3 b) {
    // atan2 yields -180 to 180 degrees, and adding 180 moves that to 0 to 360. A stroke to the
    // right gives -90 + 180 = 90.
    float bearing = std::atan2(a.x - b.x, a.y - b.y) * 57.29578f + 180.0f;
    // Round half to even, whatever rounding mode the process runs in.
    int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    float r = std::nearbyint(bearing);
    std::fesetround(saved);
    return static_cast<int>(r);
}
