// The user-interface widgets: pictures, texts, buttons, scroll views and animators. Each is a
// component on a node; the node's rectangle, colour and alpha apply to it.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

// A sprite by resource path ("Arm/weapon3") or archive entry ("@bgasset/bg_1_1").
class Image : public Component {
  public:
    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string key) { sprite_ = std::move(key); }
    // Resizes the node to the sprite's native size (no-op for a missing sprite).
    void setNativeSize();
    // Nine-slice borders in pixels of the picture (left, top, right, bottom); all 0 = stretched.
    float slice[4] = {0, 0, 0, 0};
    bool sliced() const { return slice[0] > 0 || slice[1] > 0 || slice[2] > 0 || slice[3] > 0; }
    // Horizontal fill from the left, 0..1 (gauges).
    float fillAmount = 1.0f;
    // Whether this picture stops taps to things below it.
    bool raycastTarget = false;
    bool flipX = false;
    // Keep the sprite's aspect ratio inside the rectangle.
    bool preserveAspect = false;

  private:
    std::string sprite_;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// UTF-8 text with rich-text colour tags, laid out in the node's rectangle.
class Text : public Component {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string text) {
        if (text != text_) {
            text_ = std::move(text);
            ++revision_;
        }
    }
    // The text with its tags removed.
    std::string plainText() const;
    float fontSize = 40;
    Color textColor{0.1f, 0.1f, 0.12f, 1};
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1.0f;
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    bool bold = false;
    // Height the text needs at the node's width with the game's text measurer.
    float preferredHeight() const;
    float preferredWidth() const;
    // Changes whenever the text changes (renderers cache by it).
    unsigned revision() const { return revision_; }

  private:
    std::string text_;
    unsigned revision_ = 0;
};

// A pressable control. Taps reach the topmost active button under the point.
class Button : public Component {
  public:
    using Listener = std::function<void()>;
    void addListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs the listeners if the button is interactable and active; returns whether it did.
    bool click();
    bool interactable = true;
    // Tint multiplied into the node's picture while not interactable.
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.75f};
    // The label: its own Text or the first Text below it, "" when none.
    std::string label() const;

  private:
    std::vector<Listener> listeners_;
};

// A scrolling viewport over a content node (its first child, or the node named in the layout).
class ScrollView : public Component {
  public:
    void awake() override;
    Node* content() const { return content_; }
    void setContent(Node* n) { content_ = n; }
    bool vertical = true;
    bool horizontal = false;
    // 0..1 along each axis; vertical 1 = top, horizontal 0 = left.
    Vec2 normalizedPosition() const { return normalized_; }
    void setNormalizedPosition(Vec2 p);
    void setVerticalNormalized(float v) { setNormalizedPosition({normalized_.x, v}); }
    // Scrolls by a distance in pixels (wheel, drag).
    void scrollBy(Vec2 pixels);
    void update(float dt) override;
    std::string contentPath;

  private:
    void apply();
    Node* content_ = nullptr;
    Vec2 normalized_{0, 1};
};

// Named states, each a small scripted action (usually tweens) started by play().
class Animator : public Component {
  public:
    using State = std::function<void(Node&)>;
    void define(const std::string& name, State state) { states_[name] = std::move(state); }
    bool has(const std::string& name) const { return states_.count(name) > 0; }
    // Plays a state (unknown names are logged once and ignored).
    void play(const std::string& name);
    const std::string& current() const { return current_; }
    void configure(const nlohmann::json& params) override;

  private:
    std::map<std::string, State> states_;
    std::string current_;
};

} // namespace eng
