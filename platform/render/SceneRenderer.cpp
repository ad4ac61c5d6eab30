#include "platform/render/SceneRenderer.h"
#include "engine/LayoutMarks.h"

#include "engine/Widgets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

namespace {

constexpr float kHalfW = eng::kCanvasWidth / 2, kHalfH = eng::kCanvasHeight / 2;
// Text pictures of texts not drawn for this many frames are released (their widget is gone or
// hidden); drawing them again repaints them.
constexpr long kTextKeepFrames = 300;
// Font sizes kept open between frames.
constexpr size_t kOpenFonts = 12;

Uint8 byte(float v) {
    return static_cast<Uint8>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

// Whether every pixel of a picture is opaque (+1), every one fully transparent (-1), or neither (0).
int alphaCoverage(SDL_Surface* s) {
    if (!s->format->Amask) return 1;
    if (s->format->BytesPerPixel != 4) return 0;
    const Uint32 mask = s->format->Amask;
    bool opaque = true, clear = true;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && (opaque || clear); ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 a = row[x] & mask;
            opaque = opaque && a == mask;
            clear = clear && a == 0;
        }
    }
    SDL_UnlockSurface(s);
    return opaque ? 1 : clear ? -1 : 0;
}

// Cuts a 32-bit picture into boxes of whole tiles that are opaque or that have something to blend;
// tiles where nothing shows are left out. Neighbouring tiles of a kind join into one box along a
// row of tiles, and rows of tiles cut alike join into one box downwards.
template <class Band> std::vector<Band> bandsOf(SDL_Surface* s) {
    constexpr int kTile = 32;
    enum { Clear, Opaque, Mixed };
    const Uint32 mask = s->format->Amask;
    std::vector<Band> out;
    size_t lastRow = 0; // where the previous row of tiles starts in `out`
    for (int ty = 0; ty < s->h; ty += kTile) {
        int rows = std::min(kTile, s->h - ty);
        std::vector<Band> row;
        for (int tx = 0; tx < s->w; tx += kTile) {
            int cols = std::min(kTile, s->w - tx);
            bool any = false, all = true;
            for (int y = ty; y < ty + rows && (all || !any); ++y) {
                const auto* px =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch) + tx;
                for (int x = 0; x < cols; ++x) {
                    Uint32 a = mask ? px[x] & mask : mask + 1;
                    any = any || a != 0;
                    all = all && (!mask || a == mask);
                }
            }
            int kind = !any ? Clear : all ? Opaque : Mixed;
            if (kind == Clear) continue;
            if (!row.empty() && row.back().x + row.back().w == tx && row.back().opaque == (kind == Opaque))
                row.back().w += cols;
            else
                row.push_back(Band{tx, ty, cols, rows, kind == Opaque});
        }
        bool same = out.size() - lastRow == row.size() && !row.empty();
        for (size_t k = 0; same && k < row.size(); ++k) {
            const Band& above = out[lastRow + k];
            same = above.x == row[k].x && above.w == row[k].w && above.opaque == row[k].opaque &&
                   above.y + above.h == ty;
        }
        if (same) {
            for (size_t k = 0; k < row.size(); ++k)
                out[lastRow + k].h += rows;
        } else {
            lastRow = out.size();
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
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
    SDL_RendererInfo info;
    preScale_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    makePicture(s, white_);
}

SceneRenderer::~SceneRenderer() {
    clearCaches();
    releasePicture(white_);
}

void SceneRenderer::makePicture(SDL_Surface* surf, Sprite& s) {
    if (SDL_ISPIXELFORMAT_INDEXED(surf->format->format) ||
        (!preScale_ && surf->format->format != SDL_PIXELFORMAT_ARGB8888)) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surf);
        if (!argb) return;
        surf = argb;
    }
    s.w = surf->w;
    s.h = surf->h;
    if (preScale_) {
        // The software renderer keeps a streaming texture's pixels in the texture itself: they
        // are the one copy, converted into it once here and read for the pre-scaled copies.
        s.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      surf->w, surf->h);
        void* to = nullptr;
        int pitch = 0;
        if (s.texture && SDL_LockTexture(s.texture, nullptr, &to, &pitch) == 0) {
            if (SDL_ConvertPixels(surf->w, surf->h, surf->format->format, surf->pixels, surf->pitch,
                                  SDL_PIXELFORMAT_ARGB8888, to, pitch) == 0)
                s.pixels = SDL_CreateRGBSurfaceWithFormatFrom(to, surf->w, surf->h, 32, pitch,
                                                              SDL_PIXELFORMAT_ARGB8888);
            SDL_UnlockTexture(s.texture);
            SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeLinear);
        }
        if (s.pixels) {
            SDL_FreeSurface(surf);
            int cover = alphaCoverage(s.pixels);
            s.coverage = cover > 0 ? Coverage::Opaque : cover < 0 ? Coverage::Clear : Coverage::Mixed;
            if (cover >= 0) s.bands = bandsOf<Band>(s.pixels);
            return;
        }
        if (s.texture) SDL_DestroyTexture(s.texture);
        s.texture = nullptr;
    }
    int cover = alphaCoverage(surf);
    s.coverage = cover > 0 ? Coverage::Opaque : cover < 0 ? Coverage::Clear : Coverage::Mixed;
    s.texture = textureFrom(renderer_, surf);
    SDL_FreeSurface(surf);
}

void SceneRenderer::releasePicture(Sprite& s) {
    releaseScaled(s, false);
    if (s.pixels) SDL_FreeSurface(s.pixels); // the surface only: the pixels are the texture's
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.pixels = nullptr;
    s.texture = nullptr;
}

void SceneRenderer::clearCaches() {
    for (auto& [k, s] : sprites_)
        releasePicture(s);
    sprites_.clear();
    releaseScaled(white_, false);
    spriteBytes_ = 0;
    for (auto& [k, t] : texts_)
        releasePicture(t.picture);
    texts_.clear();
}

void SceneRenderer::forgetSprite(const std::string& key) {
    auto it = sprites_.find(key);
    if (it == sprites_.end()) return;
    if (it->second.texture) spriteBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
    releasePicture(it->second);
    sprites_.erase(it);
}

void SceneRenderer::draw(eng::Game& game) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    surfaceHeight_ = eng::surfaceHeight(game);
    // What an opaque picture over the whole canvas hides is neither drawn nor decoded (a loading
    // cover over a screen being set up, a full-screen page over the map).
    cover_ = coverOf(game);
    // Scenes stay on the canvas: what bleeds past its bottom edge never reaches the banner's strip.
    for (eng::Scene* s : game.scenes().scenes())
        drawTree(game, s->root(), true);
    drawTree(game, game.persistentRoot());
    cover_ = nullptr;
    ++frame_;
    // The font sizes of the last screens stay open; those of screens long gone are closed.
    if (frame_ % 60 == 0) painter_.fonts().trim(kOpenFonts);
    evictTexts();
    evictSprites();
    evictScaled();
}

void SceneRenderer::setPreScale(bool on) {
    SDL_RendererInfo info;
    bool was = preScale_;
    preScale_ = on && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (preScale_ == was) return;
    // Pictures are made for the way they are drawn.
    clearCaches();
    releasePicture(white_);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    makePicture(s, white_);
}

void SceneRenderer::releaseScaled(Sprite& pic, bool unusedOnly) {
    auto gone = [&](Scaled& c) {
        if (unusedOnly && c.lastUsed >= frame_) return false; // drawn in the frame just ended
        if (c.texture) {
            SDL_DestroyTexture(c.texture);
            scaledBytes_ -= static_cast<size_t>(c.w) * c.h * 4;
        }
        return true;
    };
    pic.scaled.erase(std::remove_if(pic.scaled.begin(), pic.scaled.end(), gone), pic.scaled.end());
}

void SceneRenderer::evictScaled() {
    // A copy the last frame did not draw is released (its picture moved on to another size or
    // tint, or left the screen); a piece seen for the first time stays noted for one frame.
    releaseScaled(white_, true);
    for (auto& [key, s] : sprites_)
        releaseScaled(s, true);
    for (auto& [text, t] : texts_)
        releaseScaled(t.picture, true);
}

const SceneRenderer::Scaled* SceneRenderer::scaledCopy(Sprite& pic, const SDL_Rect& src, int w, int h,
                                                       Uint32 tint) {
    long now = frame_ + 1;
    auto copyOf = [&](Uint32 t) -> Scaled* {
        auto it = std::find_if(pic.scaled.begin(), pic.scaled.end(), [&](const Scaled& c) {
            return c.sx == src.x && c.sy == src.y && c.sw == src.w && c.sh == src.h && c.w == w && c.h == h &&
                   c.tint == t;
        });
        if (it == pic.scaled.end()) {
            // Sizes or tints that change every frame (a picture being tweened or faded) are drawn
            // as they come.
            pic.scaled.push_back(Scaled{src.x, src.y, src.w, src.h, w, h, t, nullptr, now, {}});
            return nullptr;
        }
        it->lastUsed = now;
        if (it->texture) return &*it;
        size_t bytes = static_cast<size_t>(w) * h * 4;
        if (scaledBytes_ + bytes > kScaledBudget) return nullptr;
        // The same linear filter the renderer scales with, so the pixels come out as they would.
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!out) return nullptr;
        SDL_Rect all{0, 0, w, h};
        SDL_Rect from = src;
        bool made = false;
        if (w == src.w && h == src.h) {
            for (int y = 0; y < h; ++y)
                std::memcpy(static_cast<Uint8*>(out->pixels) + y * out->pitch,
                            static_cast<const Uint8*>(pic.pixels->pixels) + (src.y + y) * pic.pixels->pitch +
                                src.x * 4,
                            static_cast<size_t>(w) * 4);
            made = true;
        } else {
            made = SDL_SoftStretchLinear(pic.pixels, &from, out, &all) == 0;
        }
        if (made && t != kNoTint) {
            // The tint as the renderer applies it: each channel times the tint's, over 255.
            const Uint32 ta = t >> 24, tr = (t >> 16) & 255, tg = (t >> 8) & 255, tb = t & 255;
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
                for (int x = 0; x < w; ++x) {
                    Uint32 p = row[x];
                    row[x] = (((p >> 24) * ta / 255) << 24) | ((((p >> 16) & 255) * tr / 255) << 16) |
                             ((((p >> 8) & 255) * tg / 255) << 8) | ((p & 255) * tb / 255);
                }
            }
        }
        if (made) {
            it->bands = bandsOf<Band>(out);
            it->texture = textureFrom(renderer_, out);
        }
        SDL_FreeSurface(out);
        if (!it->texture) return nullptr;
        scaledBytes_ += bytes;
        return &*it;
    };
    if (tint != kNoTint)
        if (const Scaled* baked = copyOf(tint)) return baked;
    return copyOf(kNoTint);
}

namespace {
// A canvas coordinate that the renderer's scaling and truncation turn into output pixel `p`.
float logical(int p, float scale) {
    return (static_cast<float>(p) + (p >= 0 ? 0.5f : -0.5f)) / scale;
}
} // namespace

void SceneRenderer::drawBands(SDL_Texture* tex, const std::vector<Band>& bands, SDL_Point from, SDL_Point at,
                              float outX, float outY) {
    Uint8 a;
    SDL_GetTextureAlphaMod(tex, &a);
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(tex, &mode);
    for (const Band& band : bands) {
        SDL_Rect src{from.x + band.x, from.y + band.y, band.w, band.h};
        SDL_FRect dst{logical(at.x + band.x, outX), logical(at.y + band.y, outY), (band.w + 0.5f) / outX,
                      (band.h + 0.5f) / outY};
        SDL_SetTextureBlendMode(tex, band.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    }
    SDL_SetTextureBlendMode(tex, mode);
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

void SceneRenderer::drawTree(eng::Game& game, eng::Node& root, bool canvasOnly) {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (canvasOnly && surfaceHeight_ > eng::kCanvasHeight) {
        Clip c{0, 0, static_cast<int>(eng::kCanvasWidth), static_cast<int>(eng::kCanvasHeight)};
        clips_.push_back(c);
        SDL_Rect sr{c.x, c.y, c.w, c.h};
        SDL_RenderSetClipRect(renderer_, &sr);
    }
    float group = 1;
    for (eng::Node* p = root.parent(); p; p = p->parent())
        group *= p->groupAlpha();
    drawNode(game, root, Xform{}, group);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

eng::Node* SceneRenderer::coverOf(eng::Game& game) {
    // Nodes drawn untransformed at full alpha with their picture's box over everything they may
    // hide, in drawing order; nothing turned, faded or clipped above them. Scenes are drawn within
    // the canvas; the persistent nodes over the whole surface (the banner's strip below it too).
    std::vector<eng::Node*> over;
    float bottom = -kHalfH;
    auto walk = [&](auto& self, eng::Node& n) -> void {
        if (!n.activeSelf() || n.destroyed() || n.groupAlpha() < 1 || n.rotation() != 0) return;
        if (auto* img = n.get<eng::Image>();
            img && n.color().a >= 1 && !img->sliced() && img->fillAmount >= 1 && !img->preserveAspect) {
            eng::Rect r = n.worldRect();
            eng::Vec3 sc = n.worldScale();
            auto* b = n.get<eng::Button>();
            if (r.x <= -kHalfW && r.y <= bottom && r.x + r.w >= kHalfW && r.y + r.h >= kHalfH && sc.x > 0 &&
                sc.y > 0 && (!b || b->interactable || b->disabledTint.a >= 1))
                over.push_back(&n);
        }
        if (n.clipsChildren()) return;
        for (auto& child : n.children())
            self(self, *child);
    };
    for (eng::Scene* s : game.scenes().scenes())
        walk(walk, s->root());
    bottom = kHalfH - surfaceHeight_;
    walk(walk, game.persistentRoot());
    // The last of them whose picture is opaque (only those that are drawn anyway are decoded).
    for (auto it = over.rbegin(); it != over.rend(); ++it) {
        const std::string& key = (*it)->get<eng::Image>()->sprite();
        if (key.empty() || sprite(game, key).coverage == Coverage::Opaque) return *it;
    }
    return nullptr;
}

void SceneRenderer::drawNode(eng::Game& game, eng::Node& n, const Xform& parent, float parentGroup) {
    if (!n.activeSelf() || n.destroyed()) return;
    if (cover_) {
        // Below the cover: only the way to it is walked. Its ancestors are untransformed, at full
        // alpha and unclipped, so the nodes after it get what they would have got.
        if (&n != cover_) {
            for (auto& child : n.children())
                drawNode(game, *child, parent, parentGroup);
            return;
        }
        cover_ = nullptr;
    }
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
        if (auto* text = n.get<eng::Text>(); text && text->enabled()) drawText(n, *text, x, alpha);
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

SceneRenderer::Sprite& SceneRenderer::sprite(eng::Game& game, const std::string& key) {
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
        // One copy of the pixels, in the canvas's byte order (nothing converted when drawn).
        if (SDL_Surface* surf = IMG_Load_RW(rw, 1)) makePicture(surf, s);
        if (!s.texture) game.log().warning("cannot decode picture " + key + ": " + IMG_GetError());
    }
    if (s.texture) spriteBytes_ += static_cast<size_t>(s.w) * s.h * 4;
    return sprites_[key] = s;
}

bool SceneRenderer::outsideClip(float bx, float by, float w, float h, float growX, float growY) const {
    float cx = 0, cy = 0, cw = eng::kCanvasWidth, ch = surfaceHeight_;
    if (!clips_.empty()) {
        const Clip& c = clips_.back();
        cx = static_cast<float>(c.x), cy = static_cast<float>(c.y), cw = static_cast<float>(c.w),
        ch = static_cast<float>(c.h);
    }
    // A few pixels to spare for the renderer's own rounding.
    growX += 2;
    growY += 2;
    return bx - growX >= cx + cw || by - growY >= cy + ch || bx + w + growX <= cx || by + h + growY <= cy;
}

void SceneRenderer::drawImage(eng::Game& game, eng::Node& n, const eng::Image& img, const Xform& x,
                              float alpha) {
    if (x.identity()) {
        // Nothing of a picture outside the clip (or the surface) shows: it is neither drawn nor
        // decoded (the rows of a long list scrolled away, scenery beside the screen).
        eng::Rect r = n.worldRect();
        if (outsideClip(r.x + kHalfW, kHalfH - (r.y + r.h), r.w, r.h, 0, 0)) return;
    }
    Sprite* pic = &white_;
    if (!img.sprite().empty()) {
        pic = &sprite(game, img.sprite());
        if (!pic->texture) return;                    // a missing picture leaves the image empty
        if (pic->coverage == Coverage::Clear) return; // nothing of it shows
    }
    SDL_Texture* tex = pic->texture;
    float tw = static_cast<float>(pic->w), th = static_cast<float>(pic->h);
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
    bool solid = pic == &white_;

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

    Uint8 a = byte(alpha);
    if (a == 0) return; // blending at alpha 0 leaves every pixel as it was
    SDL_SetTextureColorMod(tex, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(tex, a);
    // An opaque picture drawn opaque replaces what is under it: copying gives the same pixels
    // as blending, without reading the canvas.
    // (Turned or mirrored copies go through the renderer's rotation, which blends their edges.)
    bool opaque = pic->coverage == Coverage::Opaque && a == 255 && x.identity() && !flipH && !flipV;
    SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    drawQuads(tex, pic, quads, bx, by, flipH, flipV, x);
}

void SceneRenderer::drawText(eng::Node& n, const eng::Text& text, const Xform& x, float alpha) {
    if (text.text().empty()) return;
    if (x.identity()) {
        // A text well outside the clip is not painted (a long log's lines scrolled away); one that
        // may spill out of its box, by up to its box's width sideways and its height and two lines
        // up or down, counts as inside.
        eng::Rect r = n.worldRect();
        float lines = 2 * text.fontSize * std::abs(n.worldScale().y);
        if (outsideClip(r.x + kHalfW, kHalfH - (r.y + r.h), r.w, r.h, r.w, r.h + lines)) return;
    }
    TextStyle style = TextStyle::of(text, n.size());
    auto& entry = texts_[&text];
    if (!(entry.style == style)) {
        releasePicture(entry.picture);
        entry = CachedText{};
        entry.style = style;
        TextPicture pic = painter_.paint(style);
        ++textPaints_;
        if (pic.surface) {
            entry.x = pic.x;
            entry.y = pic.y;
            makePicture(pic.surface, entry.picture);
        }
    }
    entry.lastUsed = frame_ + 1;
    Sprite& pic = entry.picture;
    if (!pic.texture || pic.coverage == Coverage::Clear) return;

    eng::Rect r = n.worldRect();
    eng::Vec3 scale = n.worldScale();
    float sx = std::abs(scale.x), sy = std::abs(scale.y);
    if (sx == 0 || sy == 0) return;
    bool flipH = scale.x < 0, flipV = scale.y < 0;
    float bx = r.x + kHalfW, by = kHalfH - (r.y + r.h);
    float w = static_cast<float>(pic.w), h = static_cast<float>(pic.h);
    Quad q{0, 0, w, h, entry.x * sx, entry.y * sy, w * sx, h * sy};
    if (flipH) q.dx = r.w - q.dx - q.dw;
    if (flipV) q.dy = r.h - q.dy - q.dh;
    eng::Color c = n.color();
    SDL_SetTextureColorMod(pic.texture, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(pic.texture, byte(alpha));
    if (byte(alpha) == 0) return;
    SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
    drawQuads(pic.texture, &pic, {q}, bx, by, flipH, flipV, x);
}

void SceneRenderer::drawQuads(SDL_Texture* tex, Sprite* pic, const std::vector<Quad>& quads, float bx,
                              float by, bool flipH, bool flipV, const Xform& x) {
    int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    float outX = 1, outY = 1;
    SDL_Rect within{0, 0, 0, 0}; // output pixels where a scaled copy is not cut by the renderer
    SDL_Point surface{0, 0}, origin{0, 0};
    Uint32 tint = kNoTint;
    if (preScale_ && pic && pic->pixels) {
        SDL_RenderGetScale(renderer_, &outX, &outY);
        SDL_GetRendererOutputSize(renderer_, &surface.x, &surface.y);
        SDL_Rect view;
        SDL_RenderGetViewport(renderer_, &view);
        origin = {static_cast<int>(std::lround(view.x * outX)), static_cast<int>(std::lround(view.y * outY))};
        float cx = 0, cy = 0, cw = eng::kCanvasWidth, ch = surfaceHeight_;
        if (!clips_.empty()) {
            const Clip& c = clips_.back();
            cx = static_cast<float>(c.x), cy = static_cast<float>(c.y), cw = static_cast<float>(c.w),
            ch = static_cast<float>(c.h);
        }
        // When the renderer scales, a pixel inside, for its own rounding of the clip.
        int margin = outX == 1 && outY == 1 ? 0 : 1;
        int x0 = static_cast<int>(std::ceil(cx * outX)) + margin,
            y0 = static_cast<int>(std::ceil(cy * outY)) + margin;
        int x1 = static_cast<int>(std::floor((cx + cw) * outX)) - margin,
            y1 = static_cast<int>(std::floor((cy + ch) * outY)) - margin;
        within = {origin.x + x0, origin.y + y0, x1 - x0, y1 - y0};
        Uint8 r, g, b, a;
        SDL_GetTextureColorMod(tex, &r, &g, &b);
        SDL_GetTextureAlphaMod(tex, &a);
        tint = (Uint32{a} << 24) | (Uint32{r} << 16) | (Uint32{g} << 8) | b;
    }
    // The pieces of a sliced picture meet on whole output pixels: each shared edge is rounded
    // once, where SDL would cut each piece's box on its own and leave a seam of what lies below
    // between two of them at a scale that is not whole.
    bool tiled = quads.size() > 1 && x.identity();
    float snapX = 1, snapY = 1;
    if (tiled) SDL_RenderGetScale(renderer_, &snapX, &snapY);
    for (const Quad& q : quads) {
        SDL_Rect src{static_cast<int>(std::lround(q.sx)), static_cast<int>(std::lround(q.sy)),
                     std::max(1, static_cast<int>(std::lround(q.sw))),
                     std::max(1, static_cast<int>(std::lround(q.sh)))};
        SDL_FRect dst{bx + q.dx, by + q.dy, q.dw, q.dh};
        if (tiled) {
            int l = static_cast<int>(std::lround(dst.x * snapX)),
                t = static_cast<int>(std::lround(dst.y * snapY));
            int r = static_cast<int>(std::lround((dst.x + dst.w) * snapX)),
                b = static_cast<int>(std::lround((dst.y + dst.h) * snapY));
            if (r <= l || b <= t) continue; // a piece thinner than a pixel
            dst = {logical(l, snapX), logical(t, snapY), (r - l + 0.5f) / snapX, (b - t + 0.5f) / snapY};
        }
        if (x.identity() && preScale_ && pic && pic->pixels) {
            // The box in output pixels the renderer will give the copy (it truncates).
            float ow = dst.w * outX, oh = dst.h * outY;
            int w = static_cast<int>(ow), h = static_cast<int>(oh);
            SDL_Point at{static_cast<int>(dst.x * outX), static_cast<int>(dst.y * outY)};
            if (w <= 0 || h <= 0) continue; // the renderer draws nothing there either
            bool whole = src.x == 0 && src.y == 0 && src.w == pic->w && src.h == pic->h;
            bool ownSize = w == src.w && h == src.h;
            if (ownSize && flip == 0 && tint == kNoTint) {
                // Drawn at its own size: only the rows and columns that show.
                std::vector<Band> one{Band{0, 0, w, h, pic->coverage == Coverage::Opaque}};
                drawBands(tex, whole ? pic->bands : one, {src.x, src.y}, at, outX, outY);
                continue;
            }
            // SDL scales a picture that a clip cuts from the part that shows, sampling it a little
            // differently; one reaching past the surface it scales whole first, as the copy is.
            SDL_Rect box{origin.x + at.x, origin.y + at.y, w, h};
            bool pastSurface = box.x < 0 || box.y < 0 || box.x + w > surface.x || box.y + h > surface.y;
            bool inside = box.x >= within.x && box.y >= within.y && box.x + w <= within.x + within.w &&
                          box.y + h <= within.y + within.h;
            // Mirrored pictures go through SDL's rotation, which samples them its own way.
            if (flip == 0 && (ownSize || pastSurface || inside) && ow < 65536 && oh < 65536)
                if (const Scaled* copy = scaledCopy(*pic, src, w, h, tint)) {
                    // A copy with the tint in its pixels is drawn as it is.
                    Uint32 left = copy->tint == kNoTint ? tint : kNoTint;
                    SDL_SetTextureColorMod(copy->texture, (left >> 16) & 255, (left >> 8) & 255, left & 255);
                    SDL_SetTextureAlphaMod(copy->texture, left >> 24);
                    drawBands(copy->texture, copy->bands, {0, 0}, at, outX, outY);
                    continue;
                }
        }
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

size_t SceneRenderer::textBytes() const {
    size_t bytes = 0;
    for (const auto& [text, t] : texts_)
        bytes += static_cast<size_t>(t.picture.w) * t.picture.h * 4;
    return bytes;
}

void SceneRenderer::evictTexts() {
    if (frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            releasePicture(it->second.picture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace render
