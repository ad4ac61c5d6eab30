// The banner advert on the desktop: a placeholder strip of its own below the game's canvas, as
// nodes under the game's persistent root (laid below the canvas, it makes the window's drawing
// area taller: eng::surfaceHeight). It appears once requested (as a loaded banner does);
// show and hide before the request do nothing. While a modal shade dims the screen, the strip is
// dimmed the same way, and presses on it never reach the game.
#pragma once

#include "engine/Component.h"
#include "engine/Services.h"

#include <memory>
#include <string>

namespace eng {
class Node;
}

namespace desktop {

class PlaceholderBanner : public eng::IBanner {
  public:
    static constexpr const char* kNodeName = "AdBanner";
    static constexpr float kHeight = 150;
    // The log may be null (nothing is logged then).
    explicit PlaceholderBanner(std::shared_ptr<eng::ILog> log);

    // Builds the strip in the game whose frame is running.
    void request(const std::string& unitId) override;
    void show() override;
    void hide() override;
    bool visible() const override;

  private:
    std::shared_ptr<eng::ILog> log_;
    std::weak_ptr<eng::Node> strip_;
};

// On the strip: copies the modal shades of the scenes (full-canvas "UI/dim" pictures) onto the
// strip's own shade, so a dialog dims the banner as it dims the game.
class BannerShade : public eng::Component {
  public:
    static constexpr const char* kShadeSprite = "UI/dim";
    static constexpr int kLayers = 3;
    void update(float dt) override;
    // Matches the shades now, without waiting for the next frame.
    void refresh();
};

} // namespace desktop
