#include "platform/desktop/PlaceholderBanner.h"

#include "engine/Game.h"
#include "engine/Widgets.h"

namespace desktop {

PlaceholderBanner::PlaceholderBanner(std::shared_ptr<eng::ILog> log) : log_(std::move(log)) {}

void PlaceholderBanner::request(const std::string& unitId) {
    if (auto strip = strip_.lock(); strip && !strip->destroyed()) return;
    eng::Game* game = eng::Game::current();
    if (!game) {
        log_->warning("banner: no running game to show it in");
        return;
    }
    eng::Node* n = game->persistentRoot().createChild(kNodeName);
    n->setAnchor({0.5f, 0});
    n->setPivot({0.5f, 0});
    n->setSize(eng::kCanvasWidth, kHeight);
    n->setColor({0.93f, 0.93f, 0.9f, 1});
    n->add<eng::Image>();
    eng::Node* label = n->createChild("Label");
    label->setSize(eng::kCanvasWidth - 40, kHeight);
    auto* t = label->add<eng::Text>();
    t->setText("ここは広告のばしょ（デスクトップ版はおやすみ中）");
    t->fontSize = 36;
    t->textColor = {0.45f, 0.45f, 0.5f, 1};
    strip_ = n->shared_from_this();
    log_->info("banner: placeholder for unit " + (unitId.empty() ? std::string("none") : unitId));
}

void PlaceholderBanner::show() {
    if (auto strip = strip_.lock()) {
        strip->setActive(true);
        strip->setAsLastSibling();
    }
}

void PlaceholderBanner::hide() {
    if (auto strip = strip_.lock()) strip->setActive(false);
}

bool PlaceholderBanner::visible() const {
    auto strip = strip_.lock();
    return strip && !strip->destroyed() && strip->activeSelf();
}

} // namespace desktop
