/*
 * Builds an advert strip as nodes under the game's persistent root and keeps it dimmed in step
 * with the scenes. PlaceholderBanner holds only a weak pointer, so it does not keep the strip
 * alive; show() and hide() switch the strip on and off. BannerShade, added to the strip, walks the
 * scenes on each update and copies the shades it finds onto the layers that request() prepared.
 */
#include "platform/desktop/PlaceholderBanner.h"
#include "engine/LayoutMarks.h"

#include "engine/Game.h"
#include "engine/Widgets.h"

#include <functional>

namespace desktop {

PlaceholderBanner::PlaceholderBanner(std::shared_ptr<eng::ILog> log) : log_(std::move(log)) {}

void PlaceholderBanner::request(const std::string& unitId) {
    // A hidden strip counts as present: a second request neither rebuilds it nor shows it.
    if (auto strip = strip_.lock(); strip && !strip->destroyed()) return;
    eng::Game* game = eng::Game::current();
    if (!game) {
        if (log_) log_->warning("banner: no running game to show it in");
        return;
    }
    // Top edge on the canvas's bottom edge: the strip lies below the game, never over it.
    eng::Node* n = game->persistentRoot().createChild(kNodeName);
    n->setAnchor({0.5f, 0});
    n->setPivot({0.5f, 1});
    n->setSize(eng::kCanvasWidth, kHeight);
    n->setColor({0.93f, 0.93f, 0.9f, 1});
    n->add<eng::Image>()->raycastTarget = true;
    n->add<eng::Bleeds>();
    eng::Node* label = n->createChild("Label");
    label->setSize(eng::kCanvasWidth - 40, kHeight);
    auto* t = label->add<eng::Text>();
    t->setText("ここは広告のばしょ（デスクトップ版はおやすみ中）");
    t->fontSize = 36;
    t->textColor = {0.3f, 0.3f, 0.34f, 1};
    eng::Node* shade = n->createChild("Shade");
    shade->setSize(eng::kCanvasWidth, kHeight);
    for (int i = 0; i < BannerShade::kLayers; ++i) {
        eng::Node* layer = shade->createChild("Layer" + std::to_string(i + 1));
        layer->setSize(eng::kCanvasWidth, kHeight);
        layer->add<eng::Image>()->setSprite(BannerShade::kShadeSprite);
        layer->setActive(false);
    }
    // Added last, since refresh() looks up the Shade node and its layers.
    n->add<BannerShade>()->refresh();
    strip_ = n->shared_from_this();
    if (log_) log_->info("banner: placeholder for unit " + (unitId.empty() ? std::string("none") : unitId));
}

void PlaceholderBanner::show() {
    if (auto strip = strip_.lock()) {
        strip->setActive(true);
        strip->setAsLastSibling();
        if (auto* shade = strip->get<BannerShade>()) shade->refresh();
    }
}

void PlaceholderBanner::hide() {
    if (auto strip = strip_.lock()) strip->setActive(false);
}

bool PlaceholderBanner::visible() const {
    auto strip = strip_.lock();
    return strip && !strip->destroyed() && strip->activeSelf();
}

void BannerShade::update(float) {
    refresh();
}

void BannerShade::refresh() {
    eng::Game* game = node().game();
    eng::Node* layers = node().find("Shade");
    if (!game || !layers) return;
    // The shades showing over the game, bottom first, each as dark as it is drawn.
    std::vector<eng::Node*> shades;
    // A node is listed before its children, which gives the bottom-first order; an inactive or
    // fully faded node drops its whole subtree.
    std::function<void(eng::Node&, float)> walk = [&](eng::Node& n, float group) {
        if (!n.activeSelf() || n.destroyed()) return;
        group *= n.groupAlpha();
        if (group <= 0) return;
        if (auto* img = n.get<eng::Image>(); img && img->sprite() == kShadeSprite && n.color().a > 0) {
            eng::Rect r = n.worldRect();
            // Both sides and the bottom may fall short by up to one unit; the top edge is not
            // checked.
            if (r.x <= -eng::kCanvasWidth / 2 + 1 && r.x + r.w >= eng::kCanvasWidth / 2 - 1 &&
                r.y <= -eng::kCanvasHeight / 2 + 1)
                shades.push_back(&n);
        }
        for (auto& c : n.children())
            walk(*c, group);
    };
    for (eng::Scene* s : game->scenes().scenes())
        walk(s->root(), 1);
    // The topmost shades win: with 5 found and 3 layers, first is 2 and shades 2 to 4 are copied;
    // with 2 found, the third layer goes inactive.
    size_t first = shades.size() > kLayers ? shades.size() - kLayers : 0;
    for (size_t i = 0; i < kLayers; ++i) {
        eng::Node* layer = layers->child(i);
        if (!layer) continue;
        size_t k = first + i;
        layer->setActive(k < shades.size());
        if (k < shades.size()) {
            eng::Color c = shades[k]->color();
            // The layer lies outside the shade's own groups, so their fading has to go into its
            // colour.
            c.a = shades[k]->effectiveAlpha();
            layer->setColor(c);
        }
    }
}

} // namespace desktop
