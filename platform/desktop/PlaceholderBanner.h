// The banner advert on the desktop: a placeholder strip at the bottom of the canvas, as nodes
// under the game's persistent root. It appears once requested (as a loaded banner does); show
// and hide before the request do nothing.
#pragma once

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

} // namespace desktop
