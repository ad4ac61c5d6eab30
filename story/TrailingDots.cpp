/*
 * Rewrites a label on every update as a fixed base text plus the current number of dots.
 */
#include "story/TrailingDots.h"

#include "engine/Widgets.h"

#include <nlohmann/json.hpp>

void TrailingDots::configure(const nlohmann::json& params) {
    text = params.value("text", text);
}

void TrailingDots::start() {
    label_ = node().get<eng::Text>();
    if (!label_) throw std::runtime_error("LeaderText: " + node().path() + " has no text");
    // Taken before lead() writes to the label, so the dots do not become part of the base text.
    if (text.empty()) text = label_->text();
    lead();
}

void TrailingDots::lead() {
    timer = 0;
    leader = 3;
    show();
}

void TrailingDots::update(float dt) {
    // 0.1 per frame of 1/60 s, whatever the frame rate.
    timer += 0.1f * dt * 60.0f;
    show();
    if (timer > 10) {
        timer = 0;
        // From the start the count runs 3, 0, 1, 2.
        leader = (leader + 1) % 4;
    }
}

void TrailingDots::show() {
    if (label_) label_->setText(text + std::string(static_cast<size_t>(leader), '.'));
}
