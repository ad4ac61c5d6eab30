#include "platform/render/SceneRenderer.h"

#include "engine/Widgets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr float kHalfW = eng::kCanvasWidth / 2, kHalfH = eng::kCanvasHeight / 2;
// Text pictures of texts not drawn for this many frames are released (their widget is gone or
// hidden); drawing them again repaints them.
constexpr long kTextKeepFrames = 300;

Uint8 byte(float v) {
    return static_cast<Uint8>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

SDL_Texture* textureFrom(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts)
    : renderer_(renderer), painter_(std::move(fonts)) {
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    white_ = textureFrom(renderer_, s);
    SDL_FreeSurface(s);
}

SceneRenderer::~SceneRenderer() {
    clearCaches();
    if (white_) SDL_DestroyTexture(white_);
}

void SceneRenderer::clearCaches() {
    for (auto& [k, s] : sprites_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    sprites_.clear();
    spriteBytes_ = 0;
    for (auto& [k, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    texts_.clear();
}

void SceneRenderer::forgetSprite(const std::string& key) {
    auto it = sprites_.find(key);
    if (it == sprites_.end()) return;
    if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        spriteBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
    }
    sprites_.erase(it);
}

void SceneRenderer::draw(eng::Game& game) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    for (eng::Scene* s : game.scenes().scenes())
        drawTree(game, s->root());
    drawTree(game, game.persistentRoot());
    ++frame_;
    evictTexts();
    evictSprites();
}

void SceneRenderer::evictSprites() {
    if (spriteBytes_ <= spriteBudget_) return;
    std::vector<std::pair<long, std::string>> order;
    for (auto& [key, s] : sprites_)
        if (s.texture && s.lastUsed < frame_) order.emplace_back(s.lastUsed, key);
    std::sort(order.begin(), order.end());
    for (auto& [used, key] : order) {
        if (spriteBytes_ <= spriteBudget_) break;
        forgetSprite(key);
    }
}

void SceneRenderer::drawTree(eng::Game& game, eng::Node& root) {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    float group = 1;
    for (eng::Node* p = root.parent(); p; p = p->parent())
        group *= p->groupAlpha();
    drawNode(game, root, Xform{}, group);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::drawNode(eng::Game& game, eng::Node& n, const Xform& parent, float parentGroup) {
    if (!n.activeSelf() || n.destroyed()) return;
    float group = parentGroup * n.groupAlpha();
    if (group <= 0) return;

    Xform x = parent;
    if (float rot = n.rotation(); rot != 0) {
        // Children turn with this node about its pivot: X(p) = parent(P + R(p - P)).
        eng::Vec3 w = n.worldPixels();
        float px = w.x + kHalfW, py = kHalfH - w.y;
        float deg = -rot, rad = deg * static_cast<float>(M_PI) / 180.0f;
        float c = std::cos(rad), s = std::sin(rad);
        float qx = px - (c * px - s * py), qy = py - (s * px + c * py);
        x.deg = parent.deg + deg;
        float prad = x.deg * static_cast<float>(M_PI) / 180.0f;
        x.tx = parent.c * qx - parent.s * qy + parent.tx;
        x.ty = parent.s * qx + parent.c * qy + parent.ty;
        x.c = std::cos(prad);
        x.s = std::sin(prad);
    }

    float alpha = n.color().a * group;
    if (alpha > 0) {
        if (auto* img = n.get<eng::Image>()) drawImage(game, n, *img, x, alpha);
        if (auto* text = n.get<eng::Text>()) drawText(n, *text, x, alpha);
    }

    bool clip = n.clipsChildren();
    if (clip) {
        eng::Rect r = n.worldRect();
        Clip c{static_cast<int>(std::floor(r.x + kHalfW)), static_cast<int>(std::floor(kHalfH - (r.y + r.h))),
               0, 0};
        c.w = static_cast<int>(std::ceil(r.x + r.w + kHalfW)) - c.x;
        c.h = static_cast<int>(std::ceil(kHalfH - r.y)) - c.y;
        if (!clips_.empty()) {
            const Clip& o = clips_.back();
            int x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
            int x1 = std::min(c.x + c.w, o.x + o.w), y1 = std::min(c.y + c.h, o.y + o.h);
            c = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
        if (c.w <= 0 || c.h <= 0) return; // nothing of the children can show
        clips_.push_back(c);
        SDL_Rect sr{c.x, c.y, c.w, c.h};
        SDL_RenderSetClipRect(renderer_, &sr);
    }
    for (auto& child : n.children())
        drawNode(game, *child, x, group);
    if (clip) {
        clips_.pop_back();
        if (clips_.empty()) {
            SDL_RenderSetClipRect(renderer_, nullptr);
        } else {
            SDL_Rect sr{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
            SDL_RenderSetClipRect(renderer_, &sr);
        }
    }
}

const SceneRenderer::Sprite& SceneRenderer::sprite(eng::Game& game, const std::string& key) {
    std::uint64_t generation = game.resources().spriteGeneration(key);
    auto it = sprites_.find(key);
    if (it != sprites_.end()) {
        if (it->second.generation == generation) {
            it->second.lastUsed = frame_ + 1;
            return it->second;
        }
        forgetSprite(key); // the picture was replaced since the texture was made
    }
    Sprite s;
    s.lastUsed = frame_ + 1;
    s.generation = generation;
    if (auto bytes = game.resources().spriteBytes(key)) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        if (SDL_Surface* surf = IMG_Load_RW(rw, 1)) {
            s.texture = textureFrom(renderer_, surf);
            s.w = surf->w;
            s.h = surf->h;
            SDL_FreeSurface(surf);
        }
        if (!s.texture) game.log().warning("cannot decode picture " + key + ": " + IMG_GetError());
    }
    if (s.texture) spriteBytes_ += static_cast<size_t>(s.w) * s.h * 4;
    return sprites_[key] = s;
}

void SceneRenderer::drawImage(eng::Game& game, eng::Node& n, const eng::Image& img, const Xform& x,
                              float alpha) {
    SDL_Texture* tex = white_;
    float tw = 1, th = 1;
    if (!img.sprite().empty()) {
        const Sprite& s = sprite(game, img.sprite());
        if (!s.texture) return; // a missing picture leaves the image empty
        tex = s.texture;
        tw = static_cast<float>(s.w);
        th = static_cast<float>(s.h);
    }
    eng::Color c = n.color();
    if (auto* b = n.get<eng::Button>(); b && !b->interactable) {
        c = {c.r * b->disabledTint.r, c.g * b->disabledTint.g, c.b * b->disabledTint.b, c.a};
        alpha *= b->disabledTint.a;
    }
    if (alpha <= 0) return;

    eng::Rect r = n.worldRect();
    eng::Vec3 scale = n.worldScale();
    float bx = r.x + kHalfW, by = kHalfH - (r.y + r.h), w = r.w, h = r.h;
    if (w <= 0 || h <= 0) return;
    bool flipH = img.flipX != (scale.x < 0), flipV = scale.y < 0;
    bool solid = tex == white_;

    std::vector<Quad> quads;
    if (img.sliced() && !solid) {
        float sx = std::abs(scale.x), sy = std::abs(scale.y);
        float l = img.slice[0], t = img.slice[1], rr = img.slice[2], b = img.slice[3];
        float dl = l * sx, dr = rr * sx, dt = t * sy, db = b * sy;
        // Borders wider than the box shrink together so the corners still meet.
        if (dl + dr > w && dl + dr > 0) {
            float k = w / (dl + dr);
            dl *= k;
            dr *= k;
        }
        if (dt + db > h && dt + db > 0) {
            float k = h / (dt + db);
            dt *= k;
            db *= k;
        }
        const float sxs[4] = {0, l, tw - rr, tw}, dxs[4] = {0, dl, w - dr, w};
        const float sys[4] = {0, t, th - b, th}, dys[4] = {0, dt, h - db, h};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                Quad q{sxs[col], sys[row], sxs[col + 1] - sxs[col], sys[row + 1] - sys[row],
                       dxs[col], dys[row], dxs[col + 1] - dxs[col], dys[row + 1] - dys[row]};
                if (q.sw > 0 && q.sh > 0 && q.dw > 0 && q.dh > 0) quads.push_back(q);
            }
    } else {
        Quad q{0, 0, tw, th, 0, 0, w, h};
        if (img.preserveAspect && !solid) {
            float k = std::min(w / tw, h / th);
            q.dw = tw * k;
            q.dh = th * k;
            q.dx = (w - q.dw) / 2;
            q.dy = (h - q.dh) / 2;
        }
        quads.push_back(q);
    }
    // Mirroring moves the pieces; each piece is then drawn flipped.
    if (flipH)
        for (auto& q : quads)
            q.dx = w - q.dx - q.dw;
    if (flipV)
        for (auto& q : quads)
            q.dy = h - q.dy - q.dh;

    float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (fill < 1) {
        // Fill from the left of the box as it is seen: a flipped piece keeps its source's right part.
        float limit = quads.empty() ? 0 : w * fill;
        std::vector<Quad> kept;
        for (Quad q : quads) {
            if (q.dx >= limit) continue;
            if (q.dx + q.dw > limit) {
                float keep = (limit - q.dx) / q.dw;
                if (flipH) q.sx += q.sw * (1 - keep);
                q.sw *= keep;
                q.dw = limit - q.dx;
            }
            kept.push_back(q);
        }
        quads.swap(kept);
    }
    if (quads.empty()) return;

    SDL_SetTextureColorMod(tex, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(tex, byte(alpha));
    drawQuads(tex, quads, bx, by, flipH, flipV, x);
}

void SceneRenderer::drawText(eng::Node& n, const eng::Text& text, const Xform& x, float alpha) {
    if (text.text().empty()) return;
    TextStyle style = TextStyle::of(text, n.size());
    auto& entry = texts_[&text];
    if (!(entry.style == style)) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry = CachedText{};
        entry.style = style;
        TextPicture pic = painter_.paint(style);
        ++textPaints_;
        if (pic.surface) {
            entry.texture = textureFrom(renderer_, pic.surface);
            entry.w = pic.surface->w;
            entry.h = pic.surface->h;
            entry.x = pic.x;
            entry.y = pic.y;
            SDL_FreeSurface(pic.surface);
        }
    }
    entry.lastUsed = frame_ + 1;
    if (!entry.texture) return;

    eng::Rect r = n.worldRect();
    eng::Vec3 scale = n.worldScale();
    float sx = std::abs(scale.x), sy = std::abs(scale.y);
    if (sx == 0 || sy == 0) return;
    bool flipH = scale.x < 0, flipV = scale.y < 0;
    float bx = r.x + kHalfW, by = kHalfH - (r.y + r.h);
    Quad q{0,
           0,
           static_cast<float>(entry.w),
           static_cast<float>(entry.h),
           entry.x * sx,
           entry.y * sy,
           entry.w * sx,
           entry.h * sy};
    if (flipH) q.dx = r.w - q.dx - q.dw;
    if (flipV) q.dy = r.h - q.dy - q.dh;
    eng::Color c = n.color();
    SDL_SetTextureColorMod(entry.texture, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(entry.texture, byte(alpha));
    drawQuads(entry.texture, {q}, bx, by, flipH, flipV, x);
}

void SceneRenderer::drawQuads(SDL_Texture* tex, const std::vector<Quad>& quads, float bx, float by,
                              bool flipH, bool flipV, const Xform& x) {
    int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    for (const Quad& q : quads) {
        SDL_Rect src{static_cast<int>(std::lround(q.sx)), static_cast<int>(std::lround(q.sy)),
                     std::max(1, static_cast<int>(std::lround(q.sw))),
                     std::max(1, static_cast<int>(std::lround(q.sh)))};
        SDL_FRect dst{bx + q.dx, by + q.dy, q.dw, q.dh};
        if (x.identity() && flip == 0) {
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
            continue;
        }
        if (!x.identity()) {
            // Move the piece's centre with the ancestors' turns and turn it about itself.
            float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
            float ncx = x.c * cx - x.s * cy + x.tx, ncy = x.s * cx + x.c * cy + x.ty;
            dst.x = ncx - dst.w / 2;
            dst.y = ncy - dst.h / 2;
        }
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, x.deg, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

void SceneRenderer::evictTexts() {
    if (frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace render
