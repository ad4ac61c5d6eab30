/*
 * Draws antialiased vector shapes in software onto a float RGBA canvas. Paths are flattened to
 * points as they are built; the canvas transforms those points, rasterize turns them into a Mask
 * of coverage values, and composite blends a Paint through that mask. Blurs, shifts, unions and
 * outlines are likewise worked out on masks, so shadows and gloss share the one blending routine.
 * Pixels hold colour premultiplied by alpha, which blending, resampling and clipping rely on until
 * rgba8 divides it out again. Transforms must be set before a shape is drawn, as they are applied
 * when its mask is made.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zk::art {

namespace {
constexpr float kPi = 3.14159265358979f;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

float signedArea(const std::vector<Vec2>& pts) {
    float s = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2& p = pts[i];
        const Vec2& q = pts[(i + 1) % pts.size()];
        s += p.x * q.y - q.x * p.y;
    }
    return s * 0.5f;
}

// Coverage accumulation of one edge (signed-area rasteriser). Coordinates are relative to the
// mask; x must already be clamped to [0, w].
void accumulateLine(std::vector<float>& acc, int w, int h, Vec2 p0, Vec2 p1) {
    if (p0.y == p1.y) return;
    // The edge is walked with y rising, and dir remembers its true direction, so the two sides of
    // a contour deposit opposite signs and cancel to the right of the shape.
    float dir = 1;
    if (p0.y > p1.y) {
        std::swap(p0, p1);
        dir = -1;
    }
    // Each row has two spare cells: an edge lying at x = w writes to cells w and w + 1, which
    // would otherwise spill into the next row.
    const int stride = w + 2;
    float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    float x = p0.x;
    float y0 = p0.y;
    if (y0 < 0) {
        x -= y0 * dxdy;
        y0 = 0;
    }
    float y1 = std::min(p1.y, float(h));
    if (y0 >= y1) return;
    int yStart = int(std::floor(y0));
    int yEnd = int(std::ceil(y1));
    for (int y = yStart; y < yEnd; ++y) {
        const size_t line = size_t(y) * stride;
        float dy = std::min(float(y + 1), y1) - std::max(float(y), y0);
        float xnext = x + dxdy * dy;
        float d = dy * dir;
        float xa = x, xb = xnext;
        if (xa > xb) std::swap(xa, xb);
        xa = std::clamp(xa, 0.0f, float(w));
        xb = std::clamp(xb, 0.0f, float(w));
        float xaFloor = std::floor(xa);
        int xai = int(xaFloor);
        float xbCeil = std::ceil(xb);
        int xbi = int(xbCeil);
        // The edge stays within one pixel column here, so its mean x splits d over two cells. From
        // x = 2.25 to 2.75 over a full row, cells 2 and 3 get 0.5 each, and a running sum then
        // reads 0.5 at pixel 2 and 1 from pixel 3 on.
        if (xbi <= xai + 1) {
            float xmf = 0.5f * (xa + xb) - xaFloor;
            acc[line + xai] += d - d * xmf;
            acc[line + xai + 1] += d * xmf;
        } else {
            // The edge crosses several columns. s is the share of the height spent per column, a0
            // the covered triangle in the first pixel and am the uncovered one in the last. The
            // cells hold the step in coverage from one pixel to the next, and the shares add up to
            // 1, so the row still receives d in total.
            float s = 1.0f / (xb - xa);
            float xaf = xa - xaFloor;
            float a0 = 0.5f * s * (1 - xaf) * (1 - xaf);
            float xbf = xb - xbCeil + 1;
            float am = 0.5f * s * xbf * xbf;
            acc[line + xai] += d * a0;
            if (xbi == xai + 2) {
                acc[line + xai + 1] += d * (1 - a0 - am);
            } else {
                float a1 = s * (1.5f - xaf);
                acc[line + xai + 1] += d * (a1 - a0);
                for (int xi = xai + 2; xi < xbi - 1; ++xi)
                    acc[line + xi] += d * s;
                float a2 = a1 + (xbi - xai - 3) * s;
                acc[line + xbi - 1] += d * (1 - a2 - am);
            }
            acc[line + xbi] += d * am;
        }
        // The unclamped x is carried on; using the clamped copy would bend the edge in the rows
        // that follow.
        x = xnext;
    }
}

// Appends the curve without p0, which is already the last point of the contour. The points come in
// by value because cubicTo passes an element of the very vector that grows here.
void flattenCubic(std::vector<Vec2>& out, Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3) {
    float len = std::hypot(c1.x - p0.x, c1.y - p0.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
                std::hypot(p3.x - c2.x, p3.y - c2.y);
    // About one segment per 3 units of control polygon, within 4 to 64: a length of 90 gives 30.
    // The length is measured before the canvas transform, so a path that is scaled up later gets
    // no extra points.
    int n = std::clamp(int(len / 3.0f), 4, 64);
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / n, u = 1 - t;
        Vec2 p = p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t);
        out.push_back(p);
    }
}
} // namespace

// ---- colours ----------------------------------------------------------------------------

Color hex(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw std::invalid_argument("bad colour '" + text + "' (want #RRGGBB or #RRGGBBAA)");
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) throw std::invalid_argument("bad colour '" + text + "'");
        v[i / 2] = hi * 16 + lo;
    }
    return {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

// t is not clamped, so values outside 0 to 1 extrapolate. Alpha is mixed like the colour channels,
// which lighten and darken avoid by giving their target the alpha of c.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color lighten(Color c, float amount) {
    Color w{1, 1, 1, c.a};
    return mix(c, w, amount);
}
Color darken(Color c, float amount) {
    Color k{0, 0, 0, c.a};
    return mix(c, k, amount);
}
Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// ---- affine -----------------------------------------------------------------------------

Affine Affine::then(const Affine& o) const {
    // The result applies this transform first and o second. The canvas methods build a small step
    // and call then with the current transform, so a new step acts in local coordinates: after
    // translate(10, 0) and scale(2, 2), the point (1, 0) lands at x = 12.
    Affine r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.e = o.a * e + o.c * f + o.e;
    r.f = o.b * e + o.d * f + o.f;
    return r;
}
// The square root of the determinant's size is one mean factor for widths and blurs: scaling by 2
// and 8 gives 4. Mirroring leaves it positive.
float Affine::scale() const {
    return std::sqrt(std::fabs(a * d - b * c));
}

// ---- path -------------------------------------------------------------------------------

Path& Path::moveTo(Vec2 p) {
    // contours and closed grow together, one flag per contour; strokeMask indexes both with the
    // same number.
    contours.push_back({p});
    closed.push_back(false);
    return *this;
}
Path& Path::lineTo(Vec2 p) {
    if (contours.empty()) return moveTo(p);
    contours.back().push_back(p);
    return *this;
}
Path& Path::quadTo(Vec2 c, Vec2 p) {
    if (contours.empty()) moveTo(c);
    Vec2 p0 = contours.back().back();
    Vec2 c1 = p0 + (c - p0) * (2.0f / 3), c2 = p + (c - p) * (2.0f / 3);
    flattenCubic(contours.back(), p0, c1, c2, p);
    return *this;
}
Path& Path::cubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
    if (contours.empty()) moveTo(c1);
    flattenCubic(contours.back(), contours.back().back(), c1, c2, p);
    return *this;
}
Path& Path::close() {
    if (!closed.empty()) closed.back() = true;
    return *this;
}
Path& Path::circle(Vec2 c, float r) {
    return ellipse(c, r, r);
}
Path& Path::ellipse(Vec2 c, float rx, float ry, float rotation) {
    int n = std::clamp(int(2 * kPi * std::max(rx, ry) / 2.5f), 24, 256);
    float cr = std::cos(rotation * kPi / 180), sr = std::sin(rotation * kPi / 180);
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        float t = 2 * kPi * i / n;
        float x = std::cos(t) * rx, y = std::sin(t) * ry;
        pts.push_back({c.x + x * cr - y * sr, c.y + x * sr + y * cr});
    }
    return polygon(pts);
}
Path& Path::rect(float x, float y, float w, float h) {
    return polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}
Path& Path::roundRect(float x, float y, float w, float h, float r) {
    // The radius is cut to half the shorter side so that the arcs don't overlap: 100 by 20 with r
    // = 30 is drawn with 10, a pill shape.
    r = std::min({r, w / 2, h / 2});
    if (r <= 0.01f) return rect(x, y, w, h);
    std::vector<Vec2> pts;
    int n = std::clamp(int(r / 2), 4, 24);
    auto arc = [&](float cx, float cy, float a0) {
        for (int i = 0; i <= n; ++i) {
            float t = (a0 + 90.0f * i / n) * kPi / 180;
            pts.push_back({cx + std::cos(t) * r, cy + std::sin(t) * r});
        }
    };
    // With y pointing down, -90 degrees is up; the corners run from top right clockwise, and the
    // straight sides appear where one arc's last point joins the next arc's first.
    arc(x + w - r, y + r, -90);
    arc(x + w - r, y + h - r, 0);
    arc(x + r, y + h - r, 90);
    arc(x + r, y + r, 180);
    return polygon(pts);
}
Path& Path::polygon(const std::vector<Vec2>& pts) {
    contours.push_back(pts);
    closed.push_back(true);
    return *this;
}
Path& Path::smooth(const std::vector<Vec2>& p, float tension) {
    size_t n = p.size();
    if (n < 3) return polygon(p);
    moveTo(p[0]);
    // Each span gets handles along the line between the neighbours of its end points, so the curve
    // has one tangent where two spans meet. Indices wrap around, and tension 0.5 gives the
    // Catmull-Rom curve.
    for (size_t i = 0; i < n; ++i) {
        Vec2 p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
        Vec2 c1 = p1 + (p2 - p0) * (tension / 3), c2 = p2 - (p3 - p1) * (tension / 3);
        cubicTo(c1, c2, p2);
    }
    contours.back().pop_back(); // the last point repeats the first
    return close();
}
Path& Path::smoothOpen(const std::vector<Vec2>& p, float tension) {
    size_t n = p.size();
    if (n < 2) return *this;
    moveTo(p[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec2 p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, n - 1)];
        Vec2 c1 = p1 + (p2 - p0) * (tension / 3), c2 = p2 - (p3 - p1) * (tension / 3);
        cubicTo(c1, c2, p2);
    }
    return *this;
}
Path& Path::star(Vec2 c, float r, float inner, int points, float rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float t = (rotation - 90 + 180.0f * i / points) * kPi / 180;
        float rr = (i % 2 == 0) ? r : inner;
        pts.push_back({c.x + std::cos(t) * rr, c.y + std::sin(t) * rr});
    }
    return polygon(pts);
}
Path& Path::append(const Path& o) {
    contours.insert(contours.end(), o.contours.begin(), o.contours.end());
    closed.insert(closed.end(), o.closed.begin(), o.closed.end());
    return *this;
}

// ---- paint ------------------------------------------------------------------------------

Paint Paint::solid(Color c) {
    Paint p;
    p.c0 = p.c1 = c;
    return p;
}
Paint Paint::vertical(Color top, Color bottom) {
    Paint p;
    p.kind = PaintKind::Linear;
    p.c0 = top;
    p.c1 = bottom;
    p.p0 = {0, 0};
    p.p1 = {0, 1};
    return p;
}
Paint Paint::vertical3(Color top, Color mid, Color bottom) {
    Paint p = vertical(top, bottom);
    p.threeStops = true;
    // c1 moves to the middle stop, which composite places at t = 0.5, so the bottom colour has to
    // go into c2.
    p.c2 = bottom;
    p.c1 = mid;
    return p;
}
Paint Paint::horizontal(Color left, Color right) {
    Paint p = vertical(left, right);
    p.p1 = {1, 0};
    return p;
}
Paint Paint::radial(Color centre, Color edge, Vec2 centreRel, float radiusRel) {
    Paint p;
    p.kind = PaintKind::Radial;
    p.c0 = centre;
    p.c1 = edge;
    p.p0 = centreRel;
    // A radial paint has no second point; its radius travels in p1.x, where composite looks for
    // it.
    p.p1 = {radiusRel, 0};
    return p;
}

// ---- masks ------------------------------------------------------------------------------

float Mask::at(int x, int y) const {
    x -= x0;
    y -= y0;
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return a[size_t(y) * w + x];
}

Mask rasterize(const std::vector<std::vector<Vec2>>& polys, int cw, int ch) {
    Mask m;
    float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
    for (auto& p : polys)
        for (auto& v : p) {
            minx = std::min(minx, v.x);
            miny = std::min(miny, v.y);
            maxx = std::max(maxx, v.x);
            maxy = std::max(maxy, v.y);
        }
    if (minx > maxx) return m;
    // The shape bounds stay uncut by the canvas, unlike the pixel rectangle below, so a gradient
    // keeps its place when part of the shape lies outside.
    m.bx0 = minx;
    m.by0 = miny;
    m.bx1 = maxx;
    m.by1 = maxy;
    int x0 = std::max(0, int(std::floor(minx)) - 1), y0 = std::max(0, int(std::floor(miny)) - 1);
    int x1 = std::min(cw, int(std::ceil(maxx)) + 1), y1 = std::min(ch, int(std::ceil(maxy)) + 1);
    if (x1 <= x0 || y1 <= y0) return m;
    m.x0 = x0;
    m.y0 = y0;
    m.w = x1 - x0;
    m.h = y1 - y0;
    std::vector<float> acc(size_t(m.w + 2) * m.h + 2, 0.0f);
    for (auto& p : polys) {
        if (p.size() < 3) continue;
        // Contours are walked with the same winding, so overlaps add up instead of cancelling, and
        // the clamp to 1 below turns the sum into a union. strokeMask depends on this for its
        // overlapping pieces. It also means that an inner contour does not cut a hole.
        bool reverse = signedArea(p) < 0;
        size_t n = p.size();
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = p[reverse ? n - 1 - i : i], b = p[reverse ? (2 * n - 2 - i) % n : (i + 1) % n];
            a.x -= x0;
            a.y -= y0;
            b.x -= x0;
            b.y -= y0;
            a.x = std::clamp(a.x, 0.0f, float(m.w));
            b.x = std::clamp(b.x, 0.0f, float(m.w));
            accumulateLine(acc, m.w, m.h, a, b);
        }
    }
    m.a.assign(size_t(m.w) * m.h, 0.0f);
    for (int y = 0; y < m.h; ++y) {
        // The running sum turns the stored steps into coverage, starting afresh in each row.
        float s = 0;
        const float* row = &acc[size_t(y) * (m.w + 2)];
        float* out = &m.a[size_t(y) * m.w];
        for (int x = 0; x < m.w; ++x) {
            s += row[x];
            out[x] = std::min(1.0f, std::fabs(s));
        }
    }
    return m;
}

namespace {
// Three box passes in each direction over a w x h buffer (radius r), both cache friendly.
void boxBlur(std::vector<float>& a, int w, int h, int r) {
    std::vector<float> tmp(size_t(std::max(w, h)));
    const float inv = 1.0f / float(2 * r + 1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            float* row = &a[size_t(y) * w];
            // sum holds the window from x - r to x + r. Cells past the border count as zero while
            // the divisor stays 2r + 1, so values fade towards the border.
            float sum = 0;
            for (int i = 0; i <= r && i < w; ++i)
                sum += row[i];
            for (int x = 0; x < w; ++x) {
                tmp[size_t(x)] = sum * inv;
                if (x + r + 1 < w) sum += row[x + r + 1];
                if (x - r >= 0) sum -= row[x - r];
            }
            std::copy(tmp.begin(), tmp.begin() + w, row);
        }
        // The vertical pass keeps one running sum per column and walks row by row. It writes to a
        // second buffer, because the rows leaving the window must still hold the values they were
        // added with.
        std::vector<float> sums(size_t(w), 0.0f), out(a.size());
        for (int i = 0; i <= r && i < h; ++i)
            for (int x = 0; x < w; ++x)
                sums[size_t(x)] += a[size_t(i) * w + x];
        for (int y = 0; y < h; ++y) {
            float* o = &out[size_t(y) * w];
            for (int x = 0; x < w; ++x)
                o[x] = sums[size_t(x)] * inv;
            if (y + r + 1 < h) {
                const float* add = &a[size_t(y + r + 1) * w];
                for (int x = 0; x < w; ++x)
                    sums[size_t(x)] += add[x];
            }
            if (y - r >= 0) {
                const float* sub = &a[size_t(y - r) * w];
                for (int x = 0; x < w; ++x)
                    sums[size_t(x)] -= sub[x];
            }
        }
        a.swap(out);
    }
}
// An empty mask over src's rectangle grown by `pad` pixels on every side and cut to the canvas,
// its shape bounds grown by `boundsGrow`.
Mask grownFrame(const Mask& src, int pad, int cw, int ch, float boundsGrow) {
    Mask m;
    m.x0 = std::max(0, src.x0 - pad);
    m.y0 = std::max(0, src.y0 - pad);
    int x1 = std::min(cw, src.x0 + src.w + pad), y1 = std::min(ch, src.y0 + src.h + pad);
    m.w = x1 - m.x0;
    m.h = y1 - m.y0;
    m.bx0 = src.bx0 - boundsGrow;
    m.by0 = src.by0 - boundsGrow;
    m.bx1 = src.bx1 + boundsGrow;
    m.by1 = src.by1 + boundsGrow;
    return m;
}
} // namespace

Mask blurred(const Mask& src, float radius, int cw, int ch) {
    if (src.empty() || radius < 0.5f) return src;
    // Room for the blur to spread: three passes of radius / 1.8 reach about 1.67 times the radius.
    // A radius of 36 gives pad 64, k = 9 and r = 2, which reaches 3 * 2 * 9 = 54 pixels.
    int pad = int(std::ceil(radius * 1.7f)) + 2;
    Mask m = grownFrame(src, pad, cw, ch, 0);
    if (m.w <= 0 || m.h <= 0) return src;
    // Wide blurs run on a smaller copy: soft shadows and glows need no full resolution.
    int k = std::max(1, int(radius / 4));
    int sw = (m.w + k - 1) / k, sh = (m.h + k - 1) / k;
    std::vector<float> small(size_t(sw) * sh, 0.0f);
    for (int y = 0; y < src.h; ++y) {
        int ty = (src.y0 + y - m.y0) / k;
        if (ty < 0 || ty >= sh) continue;
        const float* row = &src.a[size_t(y) * src.w];
        float* dst = &small[size_t(ty) * sw];
        for (int x = 0; x < src.w; ++x) {
            int tx = (src.x0 + x - m.x0) / k;
            if (tx >= 0 && tx < sw) dst[tx] += row[x];
        }
    }
    // A cell collects up to k * k pixels, and dividing by the full count treats the absent ones at
    // the border as empty.
    float norm = 1.0f / float(k * k);
    for (float& v : small)
        v *= norm;
    int r = std::max(1, int(std::lround(radius / 1.8f / k)));
    boxBlur(small, sw, sh, r);
    m.a.assign(size_t(m.w) * m.h, 0.0f);
    if (k == 1) {
        m.a = std::move(small);
        return m;
    }
    for (int y = 0; y < m.h; ++y) {
        // Maps the centre of a full pixel into the small grid: with k = 4, y = 5 gives 0.875, so
        // row 0 counts 0.125 and row 1 counts 0.875. The clamps repeat the border cells at the
        // edges.
        float sy = (y + 0.5f) / k - 0.5f;
        int iy = std::clamp(int(std::floor(sy)), 0, sh - 1), iy1 = std::min(sh - 1, iy + 1);
        float fy = std::clamp(sy - iy, 0.0f, 1.0f);
        for (int x = 0; x < m.w; ++x) {
            float sx = (x + 0.5f) / k - 0.5f;
            int ix = std::clamp(int(std::floor(sx)), 0, sw - 1), ix1 = std::min(sw - 1, ix + 1);
            float fx = std::clamp(sx - ix, 0.0f, 1.0f);
            float a0 = small[size_t(iy) * sw + ix] * (1 - fx) + small[size_t(iy) * sw + ix1] * fx;
            float a1 = small[size_t(iy1) * sw + ix] * (1 - fx) + small[size_t(iy1) * sw + ix1] * fx;
            m.a[size_t(y) * m.w + x] = a0 * (1 - fy) + a1 * fy;
        }
    }
    return m;
}

Mask shifted(const Mask& m, Vec2 by) {
    // Integer part moves the rectangle; the fraction is resampled bilinearly.
    Mask r = m;
    // floor keeps the fraction between 0 and 1 for negative shifts too: -2.25 becomes -3 and 0.75.
    int ix = int(std::floor(by.x)), iy = int(std::floor(by.y));
    float fx = by.x - ix, fy = by.y - iy;
    r.x0 += ix;
    r.y0 += iy;
    r.bx0 += by.x;
    r.bx1 += by.x;
    r.by0 += by.y;
    r.by1 += by.y;
    if (fx > 0.01f || fy > 0.01f) {
        Mask o;
        o.x0 = r.x0;
        o.y0 = r.y0;
        o.w = m.w + 1;
        o.h = m.h + 1;
        o.bx0 = r.bx0;
        o.bx1 = r.bx1;
        o.by0 = r.by0;
        o.by1 = r.by1;
        o.a.assign(size_t(o.w) * o.h, 0);
        auto g = [&](int x, int y) {
            return (x < 0 || y < 0 || x >= m.w || y >= m.h) ? 0.0f : m.a[size_t(y) * m.w + x];
        };
        for (int y = 0; y < o.h; ++y)
            for (int x = 0; x < o.w; ++x)
                o.a[size_t(y) * o.w + x] = g(x, y) * (1 - fx) * (1 - fy) + g(x - 1, y) * fx * (1 - fy) +
                                           g(x, y - 1) * (1 - fx) * fy + g(x - 1, y - 1) * fx * fy;
        return o;
    }
    return r;
}

namespace {
// Merges two masks pixel by pixel. Without unionBox the result covers a's rectangle alone, which
// is enough when f gives 0 wherever a is 0. The shape bounds are taken from a, so gradients and
// gloss follow the first mask, not the merged one; the exception is a union with an empty a, which
// returns b whole.
template <class F> Mask combine(const Mask& a, const Mask& b, bool unionBox, F f) {
    Mask m;
    int x0, y0, x1, y1;
    if (unionBox) {
        if (a.empty()) return b;
        if (b.empty()) return a;
        x0 = std::min(a.x0, b.x0);
        y0 = std::min(a.y0, b.y0);
        x1 = std::max(a.x0 + a.w, b.x0 + b.w);
        y1 = std::max(a.y0 + a.h, b.y0 + b.h);
    } else {
        x0 = a.x0;
        y0 = a.y0;
        x1 = a.x0 + a.w;
        y1 = a.y0 + a.h;
    }
    m.x0 = x0;
    m.y0 = y0;
    m.w = std::max(0, x1 - x0);
    m.h = std::max(0, y1 - y0);
    m.bx0 = a.bx0;
    m.by0 = a.by0;
    m.bx1 = a.bx1;
    m.by1 = a.by1;
    m.a.assign(size_t(m.w) * m.h, 0);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            m.a[size_t(y) * m.w + x] = f(a.at(x0 + x, y0 + y), b.at(x0 + x, y0 + y));
    return m;
}
} // namespace

// Coverages combine like independent probabilities: two values of 0.5 give 0.25 here, 0.75 in
// unite and 0.25 in subtract.
Mask intersect(const Mask& a, const Mask& b) {
    return combine(a, b, false, [](float p, float q) { return p * q; });
}
Mask unite(const Mask& a, const Mask& b) {
    return combine(a, b, true, [](float p, float q) { return p + q - p * q; });
}
Mask subtract(const Mask& a, const Mask& b) {
    return combine(a, b, false, [](float p, float q) { return p * (1 - q); });
}
// Full coverage at yTop and above falls evenly to none at yBottom, sampled at row centres. The
// divisor is at least 1, so equal limits don't divide by zero.
Mask rampDown(const Mask& src, float yTop, float yBottom) {
    Mask m = src;
    for (int y = 0; y < m.h; ++y) {
        float py = m.y0 + y + 0.5f;
        float t = std::clamp((yBottom - py) / std::max(1.0f, yBottom - yTop), 0.0f, 1.0f);
        for (int x = 0; x < m.w; ++x)
            m.a[size_t(y) * m.w + x] *= t;
    }
    return m;
}

// ---- canvas -----------------------------------------------------------------------------

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.0f) {}

void Canvas::save() {
    stack_.push_back(tf_);
}
void Canvas::restore() {
    if (!stack_.empty()) {
        tf_ = stack_.back();
        stack_.pop_back();
    }
}
void Canvas::translate(float x, float y) {
    Affine t;
    t.e = x;
    t.f = y;
    tf_ = t.then(tf_);
}
void Canvas::scale(float sx, float sy) {
    Affine t;
    t.a = sx;
    t.d = sy;
    tf_ = t.then(tf_);
}
void Canvas::rotate(float degrees) {
    float r = degrees * kPi / 180;
    Affine t;
    t.a = std::cos(r);
    t.b = std::sin(r);
    t.c = -std::sin(r);
    t.d = std::cos(r);
    tf_ = t.then(tf_);
}

Mask Canvas::maskOf(const Path& path) const {
    std::vector<std::vector<Vec2>> polys;
    for (auto& c : path.contours) {
        std::vector<Vec2> t;
        t.reserve(c.size());
        for (auto& p : c)
            t.push_back(tf_.apply(p));
        polys.push_back(std::move(t));
    }
    return rasterize(polys, w_, h_);
}

// Builds the stroke from one rectangle per segment plus round discs, and leaves their union to
// rasterize. The width grows with the transform's mean scale, so an uneven scale still gives an
// even line.
Mask Canvas::strokeMask(const Path& path, float width) const {
    float r = width * 0.5f * tf_.scale();
    if (r <= 0) return {};
    std::vector<std::vector<Vec2>> polys;
    auto disc = [&](Vec2 c) {
        std::vector<Vec2> pts;
        int n = std::clamp(int(r * 1.5f), 8, 48);
        for (int i = 0; i < n; ++i) {
            float t = 2 * kPi * i / n;
            pts.push_back({c.x + std::cos(t) * r, c.y + std::sin(t) * r});
        }
        polys.push_back(pts);
    };
    for (size_t ci = 0; ci < path.contours.size(); ++ci) {
        std::vector<Vec2> pts;
        for (auto& p : path.contours[ci])
            pts.push_back(tf_.apply(p));
        if (pts.empty()) continue;
        // Repeating the first point adds the closing segment; both copies count as ends, so the
        // seam gets its disc.
        if (path.closed[ci] && pts.size() > 2) pts.push_back(pts.front());
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            Vec2 a = pts[i], b = pts[i + 1];
            float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            if (len < 1e-4f) continue;
            float nx = -dy / len * r, ny = dx / len * r;
            polys.push_back(
                {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
        }
        // Round joins and caps: discs only where the direction turns noticeably, plus the ends.
        for (size_t i = 0; i < pts.size(); ++i) {
            bool end = (i == 0 || i + 1 == pts.size());
            if (!end) {
                Vec2 d0 = pts[i] - pts[i - 1], d1 = pts[i + 1] - pts[i];
                float l0 = std::hypot(d0.x, d0.y), l1 = std::hypot(d1.x, d1.y);
                // A cosine above 0.995 is a turn of less than about 5.7 degrees, whose gap is too
                // small to need a disc. A contour with a single point has no segments but still
                // gets its end disc, a round dot.
                if (l0 > 0 && l1 > 0 && (d0.x * d1.x + d0.y * d1.y) / (l0 * l1) > 0.995f) continue;
            }
            disc(pts[i]);
        }
    }
    return rasterize(polys, w_, h_);
}

void Canvas::composite(const Mask& m, const Paint& paint, float opacity) {
    if (m.empty() || opacity <= 0) return;
    // Resolve gradient geometry in picture coordinates.
    Vec2 p0 = paint.p0, p1 = paint.p1;
    float radius = paint.p1.x;
    if (paint.relative) {
        // Fractions are measured on the uncut shape bounds, and the radius on the longer side. A
        // paint that is not relative is read as canvas pixels, without the transform.
        float bw = std::max(1.0f, m.bx1 - m.bx0), bh = std::max(1.0f, m.by1 - m.by0);
        p0 = {m.bx0 + paint.p0.x * bw, m.by0 + paint.p0.y * bh};
        p1 = {m.bx0 + paint.p1.x * bw, m.by0 + paint.p1.y * bh};
        radius = paint.p1.x * std::max(bw, bh);
    } else {
        radius = paint.p1.x;
    }
    Vec2 dir = p1 - p0;
    float dd = std::max(1e-6f, dir.x * dir.x + dir.y * dir.y);
    for (int y = 0; y < m.h; ++y) {
        int py = m.y0 + y;
        if (py < 0 || py >= h_) continue;
        for (int x = 0; x < m.w; ++x) {
            float cov = m.a[size_t(y) * m.w + x];
            if (cov <= 0.0005f) continue;
            int px = m.x0 + x;
            if (px < 0 || px >= w_) continue;
            Color c = paint.c0;
            if (paint.kind != PaintKind::Solid) {
                float t;
                Vec2 q{px + 0.5f - p0.x, py + 0.5f - p0.y};
                if (paint.kind == PaintKind::Linear)
                    t = (q.x * dir.x + q.y * dir.y) / dd;
                else
                    t = std::sqrt(q.x * q.x + q.y * q.y) / std::max(1.0f, radius);
                t = std::clamp(t, 0.0f, 1.0f);
                if (paint.threeStops)
                    c = t < 0.5f ? mix(paint.c0, paint.c1, t * 2) : mix(paint.c1, paint.c2, t * 2 - 1);
                else
                    c = mix(paint.c0, paint.c1, t);
            }
            // The paint colour is not premultiplied, so its channels are multiplied by a here,
            // while the pixel underneath is simply scaled by 1 - a.
            float a = c.a * cov * opacity;
            float* d = &px_[(size_t(py) * w_ + px) * 4];
            d[0] = c.r * a + d[0] * (1 - a);
            d[1] = c.g * a + d[1] * (1 - a);
            d[2] = c.b * a + d[2] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
    }
}

// Paints from back to front: shadow, outline, fill, gloss. linePx is in canvas pixels and is used
// in place of st.line. The grown outline shape lies under the whole fill, so a translucent fill
// lets lineColor through.
void Canvas::fillMask(const Mask& shape, const Style& st, float linePx) {
    if (shape.empty()) return;
    Mask outer = shape;
    if (linePx > 0.01f) {
        // Grow the shape by the outline width: blur-free dilation by max over a disc.
        int r = int(std::ceil(linePx));
        Mask g = grownFrame(shape, r, w_, h_, linePx);
        g.a.assign(size_t(g.w) * g.h, 0);
        std::vector<std::pair<int, int>> offs;
        std::vector<float> wts;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                float d = std::hypot(float(dx), float(dy));
                // The half pixel softens the rim: with linePx = 2, an offset of 1 weighs 1, of 2
                // weighs 0.5 and of 2.24 weighs 0.26.
                float wgt = std::clamp(linePx + 0.5f - d, 0.0f, 1.0f);
                if (wgt > 0) {
                    offs.push_back({dx, dy});
                    wts.push_back(wgt);
                }
            }
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                float best = 0;
                int px = g.x0 + x, py = g.y0 + y;
                for (size_t k = 0; k < offs.size() && best < 1; ++k)
                    best = std::max(best, shape.at(px + offs[k].first, py + offs[k].second) * wts[k]);
                g.a[size_t(y) * g.w + x] = best;
            }
        outer = g;
    }
    if (st.shadow.on) {
        // The offset is scaled but not rotated, so the shadow falls the same way on the canvas
        // however the shape is turned.
        Mask sh =
            blurred(shifted(outer, st.shadow.offset * tf_.scale()), st.shadow.blur * tf_.scale(), w_, h_);
        composite(sh, st.shadow.color, st.opacity);
    }
    if (linePx > 0.01f) composite(outer, st.lineColor, st.opacity);
    if (st.hasFill) composite(shape, st.fill, st.opacity);
    if (st.gloss > 0) {
        // The white sheen fades out at 55% of the height, so a shape 100 pixels tall has half of
        // it left at 27.5.
        float top = shape.by0, bottom = shape.by0 + (shape.by1 - shape.by0) * 0.55f;
        composite(rampDown(shape, top, bottom), Color{1, 1, 1, 1}, st.gloss * st.opacity);
    }
}

// For callers that already hold the outlined silhouette: outer is painted in lineColor as given,
// and neither st.line nor any dilation plays a part.
void Canvas::fillMask(const Mask& outer, const Mask& shape, const Style& st) {
    if (st.shadow.on) {
        Mask sh =
            blurred(shifted(outer, st.shadow.offset * tf_.scale()), st.shadow.blur * tf_.scale(), w_, h_);
        composite(sh, st.shadow.color, st.opacity);
    }
    composite(outer, st.lineColor, st.opacity);
    if (st.hasFill) composite(shape, st.fill, st.opacity);
    if (st.gloss > 0) {
        float top = shape.by0, bottom = shape.by0 + (shape.by1 - shape.by0) * 0.55f;
        composite(rampDown(shape, top, bottom), Color{1, 1, 1, 1}, st.gloss * st.opacity);
    }
}

void Canvas::fill(const Path& path, const Style& st) {
    // Paths get their outline from a stroke of twice the width (cheaper than dilating).
    Mask shape = maskOf(path);
    if (st.line <= 0.01f) {
        fillMask(shape, st, 0);
        return;
    }
    // The stroke is centred on the path, so half of its double width falls inside, where an opaque
    // fill covers it, leaving st.line visible outside.
    Mask ring = strokeMask(path, st.line * 2);
    if (st.shadow.on) {
        Mask outer = unite(shape, ring);
        Mask sh =
            blurred(shifted(outer, st.shadow.offset * tf_.scale()), st.shadow.blur * tf_.scale(), w_, h_);
        composite(sh, st.shadow.color, st.opacity);
    }
    composite(ring, st.lineColor, st.opacity);
    Style inner = st;
    // The shadow has been painted from the shape and ring together; left on, fillMask would lay a
    // second one over the outline.
    inner.shadow.on = false;
    fillMask(shape, inner, 0);
}

void Canvas::stroke(const Path& path, float width, Color c, float opacity) {
    composite(strokeMask(path, width), c, opacity);
}

void Canvas::drawImage(const Canvas& src, float x, float y, float s, float opacity) {
    // Only the origin goes through the full transform; the image takes the mean scale and is not
    // rotated or mirrored.
    Vec2 o = tf_.apply({x, y});
    float sc = s * tf_.scale();
    if (sc <= 0) return;
    if (std::fabs(sc - 1) < 1e-6f && std::fabs(o.x - std::round(o.x)) < 1e-4f &&
        std::fabs(o.y - std::round(o.y)) < 1e-4f) {
        // Same size, whole-pixel offset: plain "over" without resampling.
        int ox = int(std::lround(o.x)), oy = int(std::lround(o.y));
        for (int sy = 0; sy < src.h_; ++sy) {
            int py = oy + sy;
            if (py < 0 || py >= h_) continue;
            const float* s4 = &src.px_[size_t(sy) * src.w_ * 4];
            for (int sx = 0; sx < src.w_; ++sx, s4 += 4) {
                if (s4[3] <= 0) continue;
                int px = ox + sx;
                if (px < 0 || px >= w_) continue;
                // Source pixels are premultiplied already, so the colour needs opacity alone, not
                // alpha as well.
                float a = s4[3] * opacity;
                float* d = &px_[(size_t(py) * w_ + px) * 4];
                for (int k = 0; k < 3; ++k)
                    d[k] = s4[k] * opacity + d[k] * (1 - a);
                d[3] = a + d[3] * (1 - a);
            }
        }
        return;
    }
    int dx0 = std::max(0, int(std::floor(o.x))), dy0 = std::max(0, int(std::floor(o.y)));
    int dx1 = std::min(w_, int(std::ceil(o.x + src.w_ * sc))),
        dy1 = std::min(h_, int(std::ceil(o.y + src.h_ * sc)));
    for (int py = dy0; py < dy1; ++py)
        for (int px = dx0; px < dx1; ++px) {
            float acc[4] = {0, 0, 0, 0};
            if (sc < 1) {
                // Area average over the source footprint.
                float sx0 = (px - o.x) / sc, sx1 = (px + 1 - o.x) / sc;
                float sy0 = (py - o.y) / sc, sy1 = (py + 1 - o.y) / sc;
                int ix0 = std::max(0, int(std::floor(sx0))), ix1 = std::min(src.w_, int(std::ceil(sx1)));
                int iy0 = std::max(0, int(std::floor(sy0))), iy1 = std::min(src.h_, int(std::ceil(sy1)));
                float wsum = 0;
                for (int iy = iy0; iy < iy1; ++iy) {
                    float wy = std::min(sy1, float(iy + 1)) - std::max(sy0, float(iy));
                    for (int ix = ix0; ix < ix1; ++ix) {
                        float wx = std::min(sx1, float(ix + 1)) - std::max(sx0, float(ix));
                        float wgt = wx * wy;
                        const float* s4 = &src.px_[(size_t(iy) * src.w_ + ix) * 4];
                        for (int k = 0; k < 4; ++k)
                            acc[k] += s4[k] * wgt;
                        wsum += wgt;
                    }
                }
                // Dividing by the whole footprint rather than the part inside the image makes
                // border pixels partly transparent.
                float full = (sx1 - sx0) * (sy1 - sy0);
                if (full <= 0) continue;
                for (float& v : acc)
                    v /= full;
                (void)wsum;
            } else {
                // Pixel centres are mapped back to the source: at sc = 2 and origin 0, px = 3
                // gives 1.25, three quarters of pixel 1 and one quarter of pixel 2. Samples
                // outside the image are transparent, which softens its border.
                float sx = (px + 0.5f - o.x) / sc - 0.5f, sy = (py + 0.5f - o.y) / sc - 0.5f;
                int ix = int(std::floor(sx)), iy = int(std::floor(sy));
                float fx = sx - ix, fy = sy - iy;
                for (int k = 0; k < 4; ++k) {
                    auto g = [&](int xx, int yy) {
                        if (xx < 0 || yy < 0 || xx >= src.w_ || yy >= src.h_) return 0.0f;
                        return src.px_[(size_t(yy) * src.w_ + xx) * 4 + k];
                    };
                    acc[k] = g(ix, iy) * (1 - fx) * (1 - fy) + g(ix + 1, iy) * fx * (1 - fy) +
                             g(ix, iy + 1) * (1 - fx) * fy + g(ix + 1, iy + 1) * fx * fy;
                }
            }
            float a = acc[3] * opacity;
            float* d = &px_[(size_t(py) * w_ + px) * 4];
            for (int k = 0; k < 3; ++k)
                d[k] = acc[k] * opacity + d[k] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
}

void Canvas::clear(Color c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a;
        px_[i + 1] = c.g * c.a;
        px_[i + 2] = c.b * c.a;
        px_[i + 3] = c.a;
    }
}

// Multiplies all four channels, as premultiplied colour must shrink along with alpha. Whatever
// lies outside the mask's rectangle is erased, so a mask without rows empties the canvas.
void Canvas::clipTo(const Mask& m) {
    for (int y = 0; y < h_; ++y) {
        float* row = &px_[size_t(y) * w_ * 4];
        int my = y - m.y0;
        if (my < 0 || my >= m.h) {
            std::fill(row, row + size_t(w_) * 4, 0.0f);
            continue;
        }
        const float* mrow = &m.a[size_t(my) * m.w];
        for (int x = 0; x < w_; ++x) {
            int mx = x - m.x0;
            float k = (mx < 0 || mx >= m.w) ? 0.0f : mrow[mx];
            if (k >= 1) continue;
            float* d = row + size_t(x) * 4;
            for (int i = 0; i < 4; ++i)
                d[i] *= k;
        }
    }
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(size_t(w_) * h_ * 4);
    for (size_t i = 0; i < size_t(w_) * h_; ++i) {
        const float* s = &px_[i * 4];
        float a = std::clamp(s[3], 0.0f, 1.0f);
        uint8_t* d = &out[i * 4];
        // Such an alpha would round to 0 anyway, and the division below would blow up its colour.
        if (a < 1.0f / 512) {
            d[0] = d[1] = d[2] = d[3] = 0;
            continue;
        }
        float inv = 255.0f / a;
        for (int k = 0; k < 3; ++k)
            d[k] = uint8_t(std::clamp(s[k] * inv, 0.0f, 255.0f) + 0.5f);
        d[3] = uint8_t(a * 255 + 0.5f);
    }
    return out;
}

// Replaces size and pixels but leaves the transform and its stack alone. px must hold at least w *
// h * 4 bytes.
void Canvas::fromRgba8(const std::vector<uint8_t>& px, int w, int h) {
    w_ = w;
    h_ = h;
    px_.assign(size_t(w) * h * 4, 0);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        float a = px[i * 4 + 3] / 255.0f;
        for (int k = 0; k < 3; ++k)
            px_[i * 4 + k] = px[i * 4 + k] / 255.0f * a;
        px_[i * 4 + 3] = a;
    }
}

// ---- random -----------------------------------------------------------------------------

uint64_t Rng::next() {
    // splitmix64
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    // The state itself moves by a fixed step; these rounds scramble a copy, so the same seed
    // repeats the same sequence.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
float Rng::uniform(float lo, float hi) {
    // The top 24 bits fit a float without rounding, so the fraction stays below 1.
    return lo + (hi - lo) * float(next() >> 40) / float(1ull << 24);
}
int Rng::range(int lo, int hi) {
    // Both limits can be returned. An inverted or single-value range returns lo without drawing a
    // number, so the sequence does not advance.
    if (hi <= lo) return lo;
    return lo + int(next() % uint64_t(hi - lo + 1));
}
// Xor and multiply per byte, so the order of characters matters and an empty name gives the
// starting value. Reading as unsigned char keeps bytes above 127 the same whether or not plain
// char is signed.
uint64_t hashName(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace zk::art
