/*
 * Works out sizes, scroll positions, clicks and scripted animations for the widgets attached to
 * nodes. Text is parsed into runs and laid out afresh for each measurement. Scrolling is kept as a
 * clamped 0..1 position, which is turned into a pixel offset for the content node whenever it is
 * set and on each update. Animation states are read from JSON into stored functions, and playing
 * one builds a tween sequence on the node.
 */
#include "engine/Widgets.h"

#include "engine/Game.h"
#include "engine/RichText.h"
#include "engine/Tween.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

namespace eng {

void Image::setNativeSize() {
    if (auto s = game().resources().spriteSize(sprite_)) node().setSize(*s);
}

std::string Text::plainText() const {
    return stripRichText(text_);
}

float Text::preferredHeight() const {
    auto runs = parseRichText(text_, fontSize);
    // A width of 0 means no wrapping here, so a text with wrap off is as tall as its own line
    // breaks make it.
    auto lines = layoutText(runs, fontSize, wrap ? node().size().x : 0, game().textMeasurer(), lineSpacing);
    float h = 0;
    for (auto& l : lines)
        h += l.height;
    return h;
}

float Text::preferredWidth() const {
    auto runs = parseRichText(text_, fontSize);
    // Passes 0 even when wrap is on, so the result doesn't depend on the node's current width.
    auto lines = layoutText(runs, fontSize, 0, game().textMeasurer(), lineSpacing);
    float w = 0;
    for (auto& l : lines)
        w = std::max(w, l.width);
    return w;
}

bool Button::click() {
    // Returns true once these checks pass, even when no listener is registered.
    if (!interactable || !enabled() || !node().activeInHierarchy()) return false;
    // Copy: a listener may replace the listeners.
    auto fns = listeners_;
    for (auto& fn : fns)
        if (fn) fn();
    return true;
}

std::string Button::label() const {
    // A Text on the button's own node wins even if it is empty; the children are searched only
    // when there is none.
    if (auto* t = node().get<Text>()) return t->plainText();
    if (auto* t = node().getInChildren<Text>()) return t->plainText();
    return "";
}

void ScrollView::awake() {
    if (!contentPath.empty()) content_ = node().find(contentPath);
    // The first child serves when no path is given or the path finds nothing; content set earlier
    // is kept if the path is empty.
    if (!content_ && node().childCount() > 0) content_ = node().child(0);
}

void ScrollView::setNormalizedPosition(Vec2 p) {
    normalized_ = {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
    apply();
}

void ScrollView::scrollBy(Vec2 px) {
    if (!content_) return;
    Vec2 view = node().size(), size = content_->size();
    float rangeY = std::max(0.0f, size.y - view.y), rangeX = std::max(0.0f, size.x - view.x);
    Vec2 n = normalized_;
    // Turns pixels into a share of the hidden length. With a 600 px view over 1000 px of content
    // the range is 400, so px.y = -100 takes the position from 1 to 0.75. Content that fits has
    // range 0 and is skipped, which also avoids dividing by zero.
    if (vertical && rangeY > 0) n.y += px.y / rangeY;
    if (horizontal && rangeX > 0) n.x -= px.x / rangeX;
    setNormalizedPosition(n);
}

void ScrollView::update(float) {
    // Repeated each update so that a resized viewport or content keeps the same normalized
    // position.
    apply();
}

void ScrollView::apply() {
    if (!content_) return;
    // Content hangs from the viewport's top-left: its pivot and anchor are the top-left corner.
    content_->setPivot({0, 1});
    content_->setAnchor({0, 1});
    Vec2 view = node().size(), size = content_->size();
    float rangeY = std::max(0.0f, size.y - view.y), rangeX = std::max(0.0f, size.x - view.x);
    Vec3 p = content_->localPosition();
    // Position 1 gives offset 0, the top; 0.75 with a range of 400 raises the content by 100 px.
    // An axis that doesn't scroll keeps its own coordinate.
    if (vertical) p.y = (1.0f - normalized_.y) * rangeY;
    if (horizontal) p.x = -normalized_.x * rangeX;
    content_->setLocalPosition(p);
}

void Animator::play(const std::string& name) {
    current_ = name;
    auto it = states_.find(name);
    if (it == states_.end()) {
        game().log().warning("Animator on " + node().path() + ": no state \"" + name + "\"");
        return;
    }
    // Must come before the state runs, or it would also kill the tweens that state has just
    // started.
    tween::kill(node());
    it->second(node());
}

namespace {

Ease easeOf(const std::string& e) {
    static const std::map<std::string, Ease> names = {
        {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},
        {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
        {"InOutSine", Ease::InOutSine},   {"OutBack", Ease::OutBack},
        {"InOutFlash", Ease::InOutFlash}, {"InOutElastic", Ease::InOutElastic},
        {"OutElastic", Ease::OutElastic}};
    auto it = names.find(e);
    if (it == names.end()) throw std::runtime_error("unknown ease \"" + e + "\"");
    return it->second;
}

Vec3 v3(const nlohmann::json& j, float z) {
    // A single number fills x and y, so 1.2 with z = 1 gives (1.2, 1.2, 1).
    if (j.is_number()) return {j.get<float>(), j.get<float>(), z};
    return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : z};
}

} // namespace

// States in a layout: "states": {"Name": [step, ...]} where a step is
// {"type": "scale"|"move"|"fade"|"color"|"rotate"|"punchScale"|"wait"|"show"|"hide",
//  "to": ..., "duration": s, "ease": "OutBack", "loops": -1, "yoyo": true, "join": true}.
// Steps play one after another; "join" plays a step alongside the previous one.
void Animator::configure(const nlohmann::json& params) {
    if (!params.contains("states")) return;
    for (auto& [name, steps] : params["states"].items()) {
        nlohmann::json copy = steps;
        // Validate now so a bad layout fails when it loads.
        for (auto& s : copy) {
            std::string type = s.value("type", std::string());
            static const std::set<std::string> types = {"scale",      "move", "fade", "color", "rotate",
                                                        "punchScale", "wait", "show", "hide"};
            if (!types.count(type))
                throw std::runtime_error("animator state " + name + ": unknown step \"" + type + "\"");
            if (s.contains("ease")) easeOf(s["ease"].get<std::string>());
        }
        // The lambda holds its own copy of the steps, so the state can be played after params is
        // gone. Defining a name again replaces the earlier state.
        define(name, [copy](Node& n) {
            auto seq = tween::sequence(n);
            for (auto& s : copy) {
                std::string type = s["type"].get<std::string>();
                float d = s.value("duration", 0.0f);
                TweenPtr t;
                if (type == "scale")
                    t = tween::scaleTo(n, v3(s["to"], 1), d);
                else if (type == "move")
                    t = tween::localMoveTo(n, v3(s["to"], 0), d);
                else if (type == "fade")
                    t = tween::fadeTo(n, s["to"].get<float>(), d);
                else if (type == "color")
                    t = tween::colorTo(n, *Color::parseHex(s["to"].get<std::string>()), d);
                else if (type == "rotate")
                    t = tween::rotateTo(n, s["to"].get<float>(), d);
                else if (type == "punchScale")
                    t = tween::punchScale(n, v3(s["to"], 0), d, s.value("vibrato", 10));
                else if (type == "wait") {
                    seq->appendInterval(d);
                    // Waits and show or hide steps make no tween, so their ease, loops and join
                    // settings are not used.
                    continue;
                } else {
                    bool show = type == "show";
                    Node* target = &n;
                    seq->appendCallback([target, show] { target->setActive(show); });
                    continue;
                }
                if (s.contains("ease")) t->setEase(easeOf(s["ease"].get<std::string>()));
                // "yoyo" counts only together with "loops".
                if (s.contains("loops"))
                    t->setLoops(s["loops"].get<int>(),
                                s.value("yoyo", false) ? LoopType::Yoyo : LoopType::Restart);
                if (s.value("join", false))
                    seq->join(t);
                else
                    seq->append(t);
            }
        });
    }
}

} // namespace eng
