// The screen inspector. Sections: geometry helpers · the checks of one screen · the tour ·
// the command.
#include "app/core/ScreenCheck.h"

#include "app/core/AppContext.h"
#include "app/core/Autoplay.h"
#include "driver/Session.h"
#include "engine/Game.h"
#include "engine/LayoutMarks.h"
#include "engine/RichText.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "platform/desktop/SimulatedVideo.h"
#include "platform/desktop/VideoOverlay.h"
#include "platform/render/OffscreenCanvas.h"
#include "social/RewardedVideoCountdown.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace zarvok {

namespace {

// ---- geometry helpers ----

constexpr eng::Rect kCanvas{-eng::kCanvasWidth / 2, -eng::kCanvasHeight / 2, eng::kCanvasWidth,
                            eng::kCanvasHeight};
constexpr float kSlack = 2; // canvas pixels of rounding allowed at every edge
constexpr const char* kShadeSprite = "UI/dim";

eng::Rect intersect(const eng::Rect& a, const eng::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
bool empty(const eng::Rect& r) {
    return r.w <= 0.5f || r.h <= 0.5f;
}
bool inside(const eng::Rect& inner, const eng::Rect& outer, float slack = kSlack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}
bool coversCanvas(const eng::Rect& r) {
    return inside(kCanvas, r, 4);
}
std::string fmt1(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}
std::string nameOf(const eng::Node& n) {
    return (n.scene() ? n.scene()->name() + ":" : "") + n.path();
}
bool drawnVisible(const eng::Node& n) {
    return n.activeInHierarchy() && !n.destroyed() && n.effectiveAlpha() > 0.02f;
}
// What of the node the clipping viewports above it let show.
eng::Rect shownRect(const eng::Node& n, eng::Rect r) {
    for (const eng::Node* p = n.parent(); p; p = p->parent())
        if (p->clipsChildren()) r = intersect(r, p->worldRect());
    return r;
}
bool clippedByViewport(const eng::Node& n, const eng::Rect& r) {
    for (const eng::Node* p = n.parent(); p; p = p->parent())
        if (p->clipsChildren() && !inside(r, p->worldRect())) return true;
    return false;
}
bool isShade(const eng::Node& n) {
    auto* img = n.get<eng::Image>();
    return img && (img->sprite() == kShadeSprite || img->sprite() == "UI/black");
}
// The part of the screen a text's glyphs take, and its lines, at the node's scale.
struct TextInk {
    eng::Rect rect;
    float needW = 0, needH = 0; // unscaled
};
TextInk inkOf(const eng::Text& t, const eng::ITextMeasurer& m) {
    const eng::Node& n = t.node();
    eng::Vec2 size = n.size();
    auto lines = eng::layoutText(eng::parseRichText(t.text(), t.fontSize), t.fontSize, t.wrap ? size.x : 0, m,
                                 t.lineSpacing);
    TextInk ink;
    for (auto& l : lines) {
        ink.needW = std::max(ink.needW, l.width);
        ink.needH += l.height;
    }
    eng::Rect box = n.worldRect();
    eng::Vec3 sc = n.worldScale();
    float w = std::min(ink.needW, size.x) * std::abs(sc.x), h = std::min(ink.needH, size.y) * std::abs(sc.y);
    float x = t.hAlign == eng::HAlign::Left    ? box.x
              : t.hAlign == eng::HAlign::Right ? box.x + box.w - w
                                               : box.x + (box.w - w) / 2;
    float y = t.vAlign == eng::VAlign::Bottom ? box.y
              : t.vAlign == eng::VAlign::Top  ? box.y + box.h - h
                                              : box.y + (box.h - h) / 2;
    // Overflowing text runs past the box the way the painter draws it (from the aligned edge).
    float fullW = ink.needW * std::abs(sc.x), fullH = ink.needH * std::abs(sc.y);
    if (fullW > w)
        x = t.hAlign == eng::HAlign::Left    ? box.x
            : t.hAlign == eng::HAlign::Right ? box.x + box.w - fullW
                                             : box.x + (box.w - fullW) / 2;
    if (fullH > h)
        y = t.vAlign == eng::VAlign::Bottom ? box.y
            : t.vAlign == eng::VAlign::Top  ? box.y + box.h - fullH
                                            : box.y + (box.h - fullH) / 2;
    ink.rect = {x, y, std::max(w, fullW), std::max(h, fullH)};
    return ink;
}

// ---- pixels ----

struct Pixels {
    std::vector<Uint32> argb;
    int w = 0, h = 0;
    static Pixels of(SDL_Surface* s) {
        Pixels p;
        p.w = s->w;
        p.h = s->h;
        p.argb.resize(static_cast<size_t>(p.w) * p.h);
        SDL_LockSurface(s);
        for (int y = 0; y < p.h; ++y)
            std::memcpy(&p.argb[static_cast<size_t>(y) * p.w], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                        static_cast<size_t>(p.w) * 4);
        SDL_UnlockSurface(s);
        return p;
    }
    // The pixel at canvas point (x, y).
    Uint32 at(float x, float y) const {
        int px = std::clamp(static_cast<int>(x + eng::kCanvasWidth / 2), 0, w - 1);
        int py = std::clamp(static_cast<int>(eng::kCanvasHeight / 2 - y), 0, h - 1);
        return argb[static_cast<size_t>(py) * w + px];
    }
};

double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(double r, double g, double b) {
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}
double contrast(double l1, double l2) {
    if (l1 < l2) std::swap(l1, l2);
    return (l1 + 0.05) / (l2 + 0.05);
}

// ---- the checks of one screen ----

class Inspection {
  public:
    Inspection(eng::Game& g, std::string screen, render::OffscreenCanvas& canvas)
        : g_(g), screen_(std::move(screen)), canvas_(canvas) {
        scale_ = std::min(eng::kDefaultWindowWidth / eng::kCanvasWidth,
                          eng::kDefaultWindowHeight / eng::surfaceHeight(g));
    }

    std::vector<ScreenFinding> run() {
        collect();
        for (eng::Node* n : drawn_)
            if (!underCover(*n)) offCanvas(*n);
        // What lies under a full-screen picture drawn after it (a shade, a cover) is not what
        // the player reads; the see-through check looks at what shows through such pictures.
        std::erase_if(texts_, [&](eng::Text* t) { return underCover(t->node()) || underPage(*t); });
        for (eng::Text* t : texts_) {
            textFits(*t);
            textCovered(*t);
        }
        for (eng::Button* b : buttons_)
            reachable(*b);
        contrastAll();
        seeThrough();
        return std::move(found_);
    }

  private:
    void add(const eng::Node& n, const std::string& what) { found_.push_back({screen_, nameOf(n), what}); }

    bool underCover(const eng::Node& n) const {
        int at = order_.at(&n);
        for (const eng::Node* c : covers_)
            if (order_.at(c) > at && !within(n, *c)) return true;
        return false;
    }

    // A text wholly under a picture of a page laid over its screen (a profile over the maker's
    // page) is hidden on purpose.
    bool underPage(const eng::Text& t) {
        const eng::Node& n = t.node();
        eng::Rect ink = inkOf(t, g_.textMeasurer()).rect;
        int at = order_.at(&n);
        for (const eng::Node* d : drawn_)
            if (order_.at(d) > at && d->get<eng::Image>() && d->effectiveAlpha() > 0.9f &&
                onOverlayAbove(*d, n) && inside(ink, d->worldRect(), 0))
                return true;
        return false;
    }

    void collect() {
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            if (!n.activeSelf() || n.destroyed() || n.groupAlpha() <= 0) return;
            order_[&n] = static_cast<int>(order_.size());
            if (n.effectiveAlpha() > 0.05f && n.get<eng::Image>() && coversCanvas(n.worldRect()) &&
                overlayLevel(n))
                covers_.push_back(&n);
            if (n.effectiveAlpha() > 0.02f) {
                auto* img = n.get<eng::Image>();
                auto* txt = n.get<eng::Text>();
                // A text whose colour is fully transparent is a stand-in for a label drawn in a picture.
                bool shows = txt && txt->enabled() && !txt->plainText().empty() && txt->textColor.a > 0.02f;
                if (shows) texts_.push_back(txt);
                if ((img && img->fillAmount > 0) || shows) drawn_.push_back(&n);
            }
            if (auto* b = n.get<eng::Button>(); b && b->enabled() && b->interactable) buttons_.push_back(b);
            for (auto& c : n.children())
                walk(*c);
        };
        for (eng::Scene* s : g_.scenes().scenes())
            walk(s->root());
        walk(g_.persistentRoot());
    }

    eng::Rect extentOf(const eng::Node& n) {
        if (auto* t = n.get<eng::Text>(); t && !n.get<eng::Image>()) return inkOf(*t, g_.textMeasurer()).rect;
        return n.worldRect();
    }

    // A picture drawn after a text over a good part of its glyphs hides them (a badge over a
    // label, a bubble over a map's names).
    void textCovered(const eng::Text& t) {
        const eng::Node& n = t.node();
        eng::Rect ink = intersect(shownRect(n, inkOf(t, g_.textMeasurer()).rect), kCanvas);
        if (empty(ink)) return;
        int at = order_.at(&n);
        for (const eng::Node* d : drawn_) {
            if (order_.at(d) <= at || within(*d, n) || within(n, *d) || !d->get<eng::Image>()) continue;
            if (d->get<eng::Image>()->raycastTarget && coversCanvas(d->worldRect())) continue;
            if (coversCanvas(d->worldRect()) || d->effectiveAlpha() < 0.3f) continue;
            // Pictures inside the text's own widget (a button's icon beside its label) are its own,
            // and a cover over the whole widget (a lock, a panel laid over the screen) hides it on
            // purpose.
            if (n.parent() && within(*d, *n.parent()) && d->parent() == n.parent()) continue;
            if (n.parent() && inside(n.parent()->worldRect(), d->worldRect())) continue;
            if (onOverlayAbove(*d, n)) continue;
            eng::Rect over = intersect(ink, shownRect(*d, d->worldRect()));
            if (empty(over)) continue;
            float share = over.w * over.h / (ink.w * ink.h);
            if (share >= 0.15f) {
                add(n, "text covered by " + nameOf(*d) + " over " + fmt1(100 * share) + "% of its glyphs");
                return;
            }
        }
    }

    void offCanvas(const eng::Node& n) {
        eng::Rect r = shownRect(n, extentOf(n));
        if (empty(r) || inside(r, kCanvas) || empty(intersect(r, kCanvas)) || eng::bleeds(n)) return;
        float left = kCanvas.x - r.x, right = r.x + r.w - (kCanvas.x + kCanvas.w);
        float bottom = kCanvas.y - r.y, top = r.y + r.h - (kCanvas.y + kCanvas.h);
        std::string edges;
        auto edge = [&](float d, const char* name) {
            if (d > kSlack) edges += (edges.empty() ? "" : ", ") + fmt1(d) + " px past the " + name + " edge";
        };
        edge(left, "left");
        edge(right, "right");
        edge(top, "top");
        edge(bottom, "bottom");
        if (!edges.empty()) add(n, "partly off the canvas (" + edges + "), not marked to bleed");
    }

    void textFits(const eng::Text& t) {
        const eng::Node& n = t.node();
        float px = t.fontSize * std::abs(n.worldScale().y) * scale_;
        float min = eng::minimumScreenPixels(eng::textRoleOf(n));
        if (px + 0.05f < min)
            add(n, "text " + fmt1(px) + " px on the screen, under the " + fmt1(min) + " px minimum (" +
                       (eng::textRoleOf(n) == eng::TextRole::Badge ? "badge" : "body") + ")");
        TextInk ink = inkOf(t, g_.textMeasurer());
        eng::Vec2 size = n.size();
        // A line's own height carries the leading, so a box may be a little short of it.
        float spare = t.fontSize * 0.2f;
        if (ink.needH > size.y + spare)
            add(n,
                "text clipped by its box: needs " + fmt1(ink.needH) + " px of height, has " + fmt1(size.y));
        else if (ink.needW > size.x + kSlack)
            add(n, "text clipped by its box: needs " + fmt1(ink.needW) + " px of width, has " + fmt1(size.x));
        if (clippedByViewport(n, ink.rect) || eng::bleeds(n)) return;
        // The panel it sits on: the nearest picture above it at least as large as its box.
        eng::Rect box = n.worldRect();
        for (const eng::Node* p = n.parent(); p; p = p->parent()) {
            auto* img = p->get<eng::Image>();
            if (!img || p->effectiveAlpha() <= 0.02f || isShade(*p)) continue;
            eng::Rect pr = p->worldRect();
            if (pr.w + kSlack < box.w || pr.h + kSlack < box.h || coversCanvas(pr)) continue;
            if (!inside(ink.rect, pr))
                add(n, "text runs outside its panel " + p->path() + " (text " + fmt1(ink.rect.w) + " x " +
                           fmt1(ink.rect.h) + " px at " + fmt1(ink.rect.x) + "," + fmt1(ink.rect.y) + ")");
            break;
        }
    }

    void reachable(const eng::Button& b) {
        const eng::Node& n = b.node();
        // An invisible tap area lies under what it surrounds by design.
        if (!drawnVisible(n) || (!n.get<eng::Image>() && !n.getInChildren<eng::Text>())) return;
        eng::Rect r = shownRect(n, n.worldRect());
        if (empty(r) || empty(intersect(r, kCanvas))) return;
        // A tap area over most of the screen lies under what it surrounds by design.
        if (r.w * r.h > 0.4f * kCanvas.w * kCanvas.h) return;
        // The middle and four points halfway to the corners: a person taps anywhere on it.
        const float spots[5][2] = {
            {0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
        for (auto& f : spots) {
            eng::Vec2 at{r.x + r.w * f[0], r.y + r.h * f[1]};
            if (const eng::Node* by = coveredBy(n, at)) {
                add(n, "button covered by " + nameOf(*by) + " at " + fmt1(at.x) + "," + fmt1(at.y) +
                           ": a tap there lands on it");
                return;
            }
        }
    }

    // What takes a tap at `at` instead of the button, if anything does.
    const eng::Node* coveredBy(const eng::Node& n, eng::Vec2 at) {
        eng::Button* hit = g_.hitTest(at);
        if (hit && within(hit->node(), n)) return nullptr; // itself, or a button inside it
        // Pictures of one row or group overlapping each other: the tap goes to the one drawn on
        // top, which is the one seen there.
        if (hit && hit->node().parent() == n.parent() && drawnVisible(hit->node())) return nullptr;
        const eng::Node* by = hit ? &hit->node() : catcher(at);
        if (!by || within(*by, n)) return nullptr;
        // Under a modal cover (a dialog's shade, a full-screen panel and what it holds) nothing of
        // the screen below is meant to be tapped.
        for (const eng::Node* p = by; p && p->parent(); p = p->parent())
            if (coversCanvas(p->worldRect()) && overlayLevel(*p) && !within(n, *p)) return nullptr;
        return by;
    }
    // Whether `d` belongs to a full-screen overlay (a page laid over the screen) that `n` is not
    // part of: what lies under such a page is not on show.
    bool onOverlayAbove(const eng::Node& d, const eng::Node& n) const {
        for (const eng::Node* p = &d; p && p->parent(); p = p->parent())
            if (overlayLevel(*p) && coversCanvas(p->worldRect()) && !within(n, *p)) return true;
        return false;
    }
    // Whether a node lies below a scene's canvas (its panels and what they hold) or is one of
    // the platform's overlays on the persistent root (the simulated video): the levels at which
    // a full-screen picture is laid over a screen rather than being the screen's own backdrop.
    bool overlayLevel(const eng::Node& n) const {
        return n.parent() && (n.parent()->parent() || n.parent() == &g_.persistentRoot());
    }
    static bool within(const eng::Node& x, const eng::Node& ancestor) {
        for (const eng::Node* p = &x; p; p = p->parent())
            if (p == &ancestor) return true;
        return false;
    }

    const eng::Node* catcher(eng::Vec2 p) {
        const eng::Node* found = nullptr;
        std::function<void(const eng::Node&)> walk = [&](const eng::Node& x) {
            if (found || !x.activeSelf() || x.destroyed()) return;
            bool in = x.worldRect().contains(p);
            if (x.clipsChildren() && !in) return;
            for (size_t i = x.children().size(); i-- > 0 && !found;)
                walk(*x.children()[i]);
            if (found || !in) return;
            if (auto* img = x.get<eng::Image>(); img && img->raycastTarget) found = &x;
        };
        walk(g_.persistentRoot());
        auto scenes = g_.scenes().scenes();
        for (size_t i = scenes.size(); i-- > 0 && !found;)
            walk(scenes[i]->root());
        return found;
    }

    // The screen drawn without any text: the background every text stands on.
    void contrastAll() {
        if (texts_.empty()) return;
        std::vector<eng::Text*> all;
        g_.forEachNode([&](eng::Node& n) {
            if (auto* t = n.get<eng::Text>(); t && t->enabled()) all.push_back(t);
        });
        for (auto* t : all)
            t->setEnabled(false);
        canvas_.draw(g_);
        Pixels bg = Pixels::of(canvas_.surface());
        for (auto* t : all)
            t->setEnabled(true);
        for (eng::Text* t : texts_)
            textContrast(*t, bg);
    }

    void textContrast(const eng::Text& t, const Pixels& bg) {
        const eng::Node& n = t.node();
        eng::Rect r = intersect(shownRect(n, inkOf(t, g_.textMeasurer()).rect), kCanvas);
        if (empty(r)) return;
        float px = t.fontSize * std::abs(n.worldScale().y) * scale_;
        double need = px >= 24 ? 3.0 : 4.5;
        float alpha = n.effectiveAlpha();
        std::vector<eng::Color> colors{t.textColor};
        for (auto& run : eng::parseRichText(t.text(), t.fontSize))
            if (run.color && !run.text.empty()) colors.push_back(*run.color);
        // Background samples on a grid over the glyphs' box.
        std::vector<Uint32> samples;
        int steps = 12;
        for (int i = 0; i < steps; ++i)
            for (int j = 0; j < steps; ++j)
                samples.push_back(bg.at(r.x + r.w * (i + 0.5f) / steps, r.y + r.h * (j + 0.5f) / steps));
        double worst = 1e9;
        for (const eng::Color& c : colors) {
            double a = std::clamp(c.a * alpha, 0.0f, 1.0f);
            std::vector<double> cs;
            for (Uint32 s : samples) {
                double br = ((s >> 16) & 255) / 255.0, bgc = ((s >> 8) & 255) / 255.0, bb = (s & 255) / 255.0;
                double fr = c.r * a + br * (1 - a), fg = c.g * a + bgc * (1 - a), fb = c.b * a + bb * (1 - a);
                cs.push_back(contrast(luminance(fr, fg, fb), luminance(br, bgc, bb)));
            }
            std::sort(cs.begin(), cs.end());
            double v = cs[cs.size() / 5]; // four fifths of the background give at least this
            // An outline a screen pixel wide or more stands between the glyphs and the background.
            if (t.outlineWidth * std::abs(n.worldScale().y) * scale_ >= 1.0f) {
                const eng::Color& o = t.outlineColor;
                v = std::max(v, contrast(luminance(c.r, c.g, c.b), luminance(o.r, o.g, o.b)));
            }
            worst = std::min(worst, v);
        }
        if (worst + 1e-6 < need)
            add(n, "text contrast " + fmt1(worst) + ":1 on the drawn background, under " + fmt1(need) + ":1");
    }

    // The topmost full-screen panels with a backdrop of their own: nothing of what lies below
    // them may show through.
    void seeThrough() {
        std::vector<eng::Node*> panels;
        std::function<void(eng::Node&, int)> walk = [&](eng::Node& n, int depth) {
            if (!n.activeSelf() || n.destroyed() || n.groupAlpha() <= 0 || depth > 3) return;
            if (depth >= 2 && coversCanvas(n.worldRect()) && !isShade(n) && backdrop(n) && !modal(n) &&
                !n.get<eng::SeeThrough>())
                panels.push_back(&n);
            for (auto& c : n.children())
                walk(*c, depth + 1);
        };
        for (eng::Scene* s : g_.scenes().scenes())
            walk(s->root(), 0);
        if (panels.empty()) return;
        canvas_.draw(g_);
        Pixels full = Pixels::of(canvas_.surface());
        int tested = 0;
        for (size_t i = panels.size(); i-- > 0 && tested < 2; ++tested)
            panelOpaque(*panels[i], full);
    }

    static bool backdrop(const eng::Node& n) {
        auto opaqueCover = [](const eng::Node& x) {
            auto* img = x.get<eng::Image>();
            return img && !isShade(x) && x.activeSelf() && x.color().a > 0.05f && coversCanvas(x.worldRect());
        };
        if (opaqueCover(n)) return true;
        for (auto& c : n.children())
            if (opaqueCover(*c)) return true;
        return false;
    }
    static bool modal(const eng::Node& n) {
        if (isShade(n)) return true;
        for (auto& c : n.children())
            if (c->activeSelf() && isShade(*c) && coversCanvas(c->worldRect())) return true;
        return false;
    }

    void panelOpaque(eng::Node& panel, const Pixels& full) {
        // Hide everything drawn before the panel: earlier siblings along its path, the pictures
        // of its ancestors and every scene below its own.
        std::vector<std::pair<eng::Node*, float>> groups, colors;
        for (eng::Node* c = &panel; c->parent(); c = c->parent()) {
            eng::Node* p = c->parent();
            for (auto& sib : p->children()) {
                if (sib.get() == c) break;
                groups.push_back({sib.get(), sib->groupAlpha()});
            }
            colors.push_back({p, p->color().a});
        }
        for (eng::Scene* s : g_.scenes().scenes()) {
            if (s == panel.scene()) break;
            groups.push_back({&s->root(), s->root().groupAlpha()});
        }
        for (auto& [n, a] : groups)
            n->setGroupAlpha(0);
        for (auto& [n, a] : colors)
            n->setAlpha(0);
        canvas_.draw(g_);
        Pixels alone = Pixels::of(canvas_.surface());
        for (auto& [n, a] : groups)
            n->setGroupAlpha(a);
        for (auto& [n, a] : colors)
            n->setAlpha(a);
        long differ = 0, total = 0;
        float sx = 0, sy = 0;
        for (int y = 0; y < static_cast<int>(eng::kCanvasHeight) && y < full.h; y += 2)
            for (int x = 0; x < full.w; x += 2) {
                Uint32 a = full.argb[static_cast<size_t>(y) * full.w + x],
                       b = alone.argb[static_cast<size_t>(y) * full.w + x];
                ++total;
                int d = 0;
                for (int sh = 0; sh < 24; sh += 8)
                    d = std::max(
                        d, std::abs(static_cast<int>((a >> sh) & 255) - static_cast<int>((b >> sh) & 255)));
                if (d > 24) {
                    if (differ == 0) sx = x - eng::kCanvasWidth / 2, sy = eng::kCanvasHeight / 2 - y;
                    ++differ;
                }
            }
        double share = total ? 100.0 * differ / total : 0;
        if (share > 0.5)
            add(panel, "full-screen panel shows what lies below it through " + fmt1(share) +
                           "% of the canvas (first at " + fmt1(sx) + "," + fmt1(sy) + ")");
    }

    eng::Game& g_;
    std::string screen_;
    render::OffscreenCanvas& canvas_;
    float scale_ = 0.5f;
    std::map<const eng::Node*, int> order_; // draw order
    std::vector<const eng::Node*> covers_;  // full-screen pictures
    std::vector<eng::Node*> drawn_;
    std::vector<eng::Text*> texts_;
    std::vector<eng::Button*> buttons_;
    std::vector<ScreenFinding> found_;
};

std::string fileNameOf(int index, const std::string& state) {
    std::string s;
    for (char c : state)
        s += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    if (s.size() > 80) s.resize(80);
    char num[16];
    std::snprintf(num, sizeof num, "%03d_", index);
    return num + s + ".png";
}

// After the played sorties, the screens a player opens from the world map by choice: every shop
// tab and its purchase panel, the collection's books, the maker's profiles, the deck, the video.
class Visits {
  public:
    Visits(driver::Session& s, ScreenTour& tour, std::ostream& notes) : s_(s), tour_(tour), notes_(notes) {}

    void run() {
        tab(3, "ShopScene");
        for (const char* t : {"Strategy", "Item", "Special"})
            if (press(std::string("Canvas/Shop/Tabs/") + t)) tour_.lookAs(std::string("shop tab ") + t);
        tab(4, "CollectionScene");
        for (const char* book :
             {"ArmButton", "StrategyButton", "EnemyButton", "StageButton", "StoryButton"}) {
            press(std::string("Canvas/Collection/Root/") + book, 90);
            press("Canvas/TabBar/Item0", 90);
        }
        tab(5, "MossGateScene");
        for (int i = 1; i <= 5; ++i) {
            if (press("Canvas/Mossgate/Characters/Character" + std::to_string(i)))
                tour_.lookAs("profile " + std::to_string(i));
            press("Canvas/TabBar/Item0");
        }
        tab(2, "BuildDeckScene");
        tab(1, "WorldScene");
        video();
        fights();
        regions();
    }

  private:
    // The rewarded video as the window plays it: the desktop's simulated video in place of the
    // recorder, which answers at once. The player waits out the cool-down first.
    void video() {
        eng::Game& g = s_.game();
        s_.clockJump(static_cast<double>(RewardedVideoCountdown::kCoolDownSeconds) + 1);
        settle(30);
        auto recorder = g.platform().video;
        g.platform().video = std::make_shared<desktop::SimulatedVideo>(true, g.platform().log);
        if (press("Canvas/WorldSelect/PresentButton", 30) &&
            press("Canvas/Dialog/Window/DoubleUI/RightButton", 60)) {
            tour_.lookAs("video");
            if (!s_.advanceUntil([&] { return !g.persistentRoot().find(desktop::VideoOverlay::kNodeName); },
                                 desktop::SimulatedVideo::kSeconds + 5))
                notes_ << "check-screens: note: the video did not end\n";
            settle(30);
            tour_.lookAs("video reward");
            press("Canvas/Dialog/Window/SingleUI/SingleButton", 30);
        }
        g.platform().video = recorder;
    }

    // The sorties above were waited out by moving the clock: two more are watched as they run,
    // for the fight's end and the coins a beaten enemy leaves.
    void fights() {
        tour_.watchFights(2);
        Autoplay player(s_);
        player.afterFrames = [&] { tour_.observe(); };
        Autoplay::Goal goal;
        goal.kind = Autoplay::Goal::Kind::Sorties;
        goal.value = 2;
        player.play(goal);
        tour_.watchFights(0);
    }

    // Every region's map, as a player who has come to the last one sees them going back: the
    // progress is moved there (the tour's own save), then the left arrow walks the regions.
    void regions() {
        int last = 1;
        for (const WorldMaster& row : SharedTables::of(s_.game()).getWorldMaster())
            last = std::max(last, row.world_id / 100);
        std::string stage = std::to_string(last * 10000 + 101);
        s_.writePref("User_CurrentStage", stage);
        s_.writePref("User_SelectStage", stage);
        tab(2, "BuildDeckScene");
        tab(1, "WorldScene");
        // The regions still to come greet the player with a notice over the map.
        const std::string notice = "Canvas/Dialog/Window/SingleUI/SingleButton";
        for (int region = last; region >= 1; --region) {
            if (eng::Node* ok = s_.find(notice); ok && ok->activeInHierarchy()) press(notice, 30);
            if (region > 1 && !press("Canvas/WorldSelect/LeftArrow", 30)) break;
        }
    }

    void settle(int frames) {
        for (int i = 0; i < frames; i += 10) {
            s_.frames(10);
            tour_.observe();
        }
        tour_.look();
    }
    bool press(const std::string& path, int frames = 60) {
        eng::Node* n = s_.find(path);
        auto* b = n ? n->get<eng::Button>() : nullptr;
        if (!b || !n->activeInHierarchy() || !b->interactable) {
            notes_ << "check-screens: note: " << path << " cannot be pressed here\n";
            return false;
        }
        // Pressed even when something lies over it: the tour reports covered buttons itself.
        s_.tap(path, true);
        settle(frames);
        return true;
    }
    void tab(int item, const std::string& scene) {
        if (press("Canvas/TabBar/Item" + std::to_string(item), 30) &&
            !s_.advanceUntil([&] { return s_.sceneLoaded(scene); }, 5))
            notes_ << "check-screens: note: " << scene << " did not open\n";
        settle(90);
    }
    driver::Session& s_;
    ScreenTour& tour_;
    std::ostream& notes_;
};

} // namespace

std::vector<ScreenFinding> inspectScreen(eng::Game& game, const std::string& screen,
                                         render::OffscreenCanvas& canvas) {
    eng::Game::Activation active(game);
    return Inspection(game, screen, canvas).run();
}

// Nodes that tell screens of one layout apart: by their picture (a won, lost or tutorial result,
// the banner of a rest, the region a map shows), by being seen at all (a battle's enemy, faded
// out once beaten; its boss gauge; the party resting) or by holding something shown (the coins a
// beaten enemy leaves on the field).
enum class Tells { Picture, Seen, Holding };
struct Telling {
    const char* scene;
    const char* path;
    Tells by;
};
constexpr Telling kTelling[] = {
    {"ResultScene", "Canvas/Result/ResultPanel", Tells::Picture},
    {"ResultScene", "Canvas/Result/Card/Weak/Weak1/New", Tells::Seen},
    {"ResultScene", "Canvas/Result/Card/Weak/Weak2/New", Tells::Seen},
    {"ResultScene", "Canvas/Result/Card/Weak/Weak3/New", Tells::Seen},
    {"ResultScene", "Canvas/Result/Card/Weak/Weak4/New", Tells::Seen},
    {"ResultScene", "Canvas/Result/Card/Weak/Weak5/New", Tells::Seen},
    {"RestScene", "Canvas/Rest/Banner", Tells::Picture},
    {"WorldScene", "Canvas/WorldSelect/WorldTitle", Tells::Picture},
    {"BattleScene", "Canvas/BattleView/Field/Enemy", Tells::Seen},
    {"BattleScene", "Canvas/BattleView/HUD/BossHP", Tells::Seen},
    {"BattleScene", "Canvas/BattleView/Field/RestStage", Tells::Seen},
    {"BattleScene", "Canvas/BattleView/Field/CoinManager", Tells::Holding},
};

bool tells(const Telling& t, const eng::Node& n) {
    if (!drawnVisible(n)) return false;
    if (t.by != Tells::Holding) return true;
    for (auto& c : n.children())
        if (drawnVisible(*c)) return true;
    return false;
}

std::string screenState(eng::Game& game) {
    std::string state;
    std::function<void(eng::Node&, int, const std::string&)> walk = [&](eng::Node& n, int depth,
                                                                        const std::string& path) {
        if (!n.activeSelf() || n.destroyed() || n.groupAlpha() <= 0 || depth > 3) return;
        eng::Rect r = n.worldRect();
        bool large = depth >= 2 && r.w * r.h >= 0.3f * kCanvas.w * kCanvas.h && n.childCount() > 0;
        if (large) state += " " + path + n.name();
        for (auto& c : n.children())
            walk(*c, depth + 1, large ? path + n.name() + "/" : path);
    };
    for (eng::Scene* s : game.scenes().scenes()) {
        state += (state.empty() ? "" : " + ") + s->name();
        walk(s->root(), 0, "");
        for (const Telling& t : kTelling) {
            if (s->name() != t.scene) continue;
            eng::Node* n = s->root().find(t.path);
            if (!n || !tells(t, *n)) continue;
            auto* img = n->get<eng::Image>();
            state += " " + (t.by == Tells::Picture && img ? img->sprite() : n->name());
        }
    }
    // What the platform lays over every scene (the simulated video).
    for (auto& c : game.persistentRoot().children())
        walk(*c, 2, "");
    return state;
}

ScreenTour::ScreenTour(driver::Session& session, std::string outDir)
    : s_(session), outDir_(std::move(outDir)) {
    if (!outDir_.empty()) std::filesystem::create_directories(outDir_);
}

void ScreenTour::observe() {
    if (!s_.running() || inside_) return;
    std::string state = screenState(s_.game());
    if (!watching_ && fightsToWatch_ > 0 && state.rfind("BattleScene", 0) == 0 &&
        state.find("RestStage") == std::string::npos)
        watchFight();
    if (seen_.count(state)) return;
    // A new screen: let its fades and slide-ins finish (about half a second) as a person would
    // wait to look, unless it moves on by itself first.
    inside_ = true;
    bool steady = true;
    for (int i = 0; i < kSettleFrames && steady; ++i) {
        s_.frames(1);
        steady = screenState(s_.game()) == state;
    }
    inside_ = false;
    if (steady) inspect(state);
}

void ScreenTour::watchFight() {
    watching_ = true;
    --fightsToWatch_;
    auto coinsSeen = [&] {
        std::string state = screenState(s_.game());
        return state.find(" CoinManager") != std::string::npos && seen_.count(state) > 0;
    };
    // The watch leaves the sortie a few seconds before its end: whoever plays it finds the
    // battle as it left it.
    auto running = [&] {
        if (!s_.running() || !s_.sceneLoaded("BattleScene")) return false;
        long long finish = 0;
        if (auto v = s_.readPref("Battle_FinishTime")) finish = std::atoll(v->c_str());
        return finish - s_.game().clock().localTicks() > 3 * eng::kTicksPerSecond;
    };
    for (int frame = 0; frame < kWatchSeconds * 60 && running(); frame += 10) {
        s_.frames(10);
        observe();
        if (coinsSeen()) {
            fightsToWatch_ = 0;
            break;
        }
    }
    watching_ = false;
}

void ScreenTour::look() {
    if (!s_.running()) return;
    std::string state = screenState(s_.game());
    if (!seen_.count(state)) inspect(state);
}

void ScreenTour::lookAs(const std::string& what) {
    if (!s_.running()) return;
    std::string state = screenState(s_.game()) + " · " + what;
    if (!seen_.count(state)) inspect(state);
}

void ScreenTour::inspect(const std::string& state) {
    seen_.insert(state);
    eng::Game& g = s_.game();
    auto* canvas = g.object<render::OffscreenCanvas>();
    if (!canvas) canvas = &g.setObject(std::make_shared<render::OffscreenCanvas>());
    if (!outDir_.empty()) {
        canvas->draw(g);
        canvas->savePng(outDir_ + "/" + fileNameOf(static_cast<int>(seen_.size()), state));
    }
    for (auto& f : inspectScreen(g, state, *canvas)) {
        // A fault of a layout shows on every screen it is part of: report it once.
        std::string key = f.path + "|" + f.what.substr(0, f.what.find_first_of("0123456789"));
        if (reported_.insert(key).second) findings_.push_back(f);
    }
}

// ---- the command ----

int checkScreens(const CommandLine& cl, std::ostream& out) {
    namespace fs = std::filesystem;
    std::string saveDir;
    bool temporary = !cl.saveDir;
    if (temporary) {
        saveDir =
            (fs::temp_directory_path() / ("zarvok-check-screens-" + std::to_string(::getpid()))).string();
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
    } else {
        saveDir = resolveSaveDir(cl);
    }
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            if (!dir.empty()) fs::remove_all(dir, ec);
        }
    } cleanup{temporary ? saveDir : ""};

    auto options = headlessOptions(saveDir, resolveDataDirs(cl), resolveSettings(cl));
    options.verboseLog = cl.verbose;
    int screens = 0;
    std::vector<ScreenFinding> findings;
    {
        driver::Session session(options);
        ScreenTour tour(session, cl.outDir);
        session.launch();
        Autoplay player(session);
        player.afterFrames = [&] { tour.observe(); };
        try {
            Autoplay::Goal goal;
            goal.kind = Autoplay::Goal::Kind::Sorties;
            goal.value = cl.sorties;
            player.play(goal);
            Visits(session, tour, out).run();
        } catch (const std::exception& e) {
            out << "check-screens: the tour stopped: " << e.what() << "\n";
            return 1;
        }
        screens = tour.screens();
        findings = tour.findings();
    }
    for (auto& f : findings)
        out << f.line() << "\n";
    out << "check-screens: " << screens << " screens, " << findings.size() << " finding"
        << (findings.size() == 1 ? "" : "s") << "\n";
    return findings.empty() ? 0 : 1;
}

} // namespace zarvok
