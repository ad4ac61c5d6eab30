// Anti-aliased vector drawing into RGBA pictures: paths, gradients, outlines, soft shadows.
//
// Everything that is drawn becomes polygons first; one coverage rasteriser turns them into
// masks, and masks are composited with a paint. Pictures are premultiplied float RGBA while
// drawing and become 8-bit straight RGBA when saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zk::art {

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}

// Straight (not premultiplied) colour, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
// "#RRGGBB" or "#RRGGBBAA"; throws std::invalid_argument on anything else.
Color hex(const std::string& text);
Color mix(Color a, Color b, float t);
Color lighten(Color c, float amount); // towards white
Color darken(Color c, float amount);  // towards black
Color withAlpha(Color c, float a);

struct Affine {
    // x' = a*x + c*y + e ; y' = b*x + d*y + f
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Affine then(const Affine& o) const; // this first, then o
    float scale() const;                // mean linear scale factor
};

// Contours of straight segments; curves are flattened when added.
class Path {
  public:
    Path& moveTo(Vec2 p);
    Path& lineTo(Vec2 p);
    Path& quadTo(Vec2 c, Vec2 p);
    Path& cubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    Path& close();
    Path& circle(Vec2 c, float r);
    Path& ellipse(Vec2 c, float rx, float ry, float rotation = 0);
    Path& rect(float x, float y, float w, float h);
    Path& roundRect(float x, float y, float w, float h, float r);
    Path& polygon(const std::vector<Vec2>& pts);
    // Closed smooth curve through the points (Catmull-Rom).
    Path& smooth(const std::vector<Vec2>& pts, float tension = 0.5f);
    // Open smooth curve through the points, as a single contour (for strokes).
    Path& smoothOpen(const std::vector<Vec2>& pts, float tension = 0.5f);
    Path& star(Vec2 c, float r, float inner, int points, float rotation = 0);
    Path& append(const Path& other);

    std::vector<std::vector<Vec2>> contours;
    std::vector<bool> closed;
};

enum class PaintKind { Solid, Linear, Radial };

// A fill. Gradient points are either absolute or relative to the shape's bounding box (0..1).
struct Paint {
    PaintKind kind = PaintKind::Solid;
    Color c0, c1, c2;
    bool threeStops = false;
    bool relative = true;
    Vec2 p0{0, 0}, p1{0, 1}; // linear: from p0 to p1; radial: centre p0, p1.x = radius
    static Paint solid(Color c);
    static Paint vertical(Color top, Color bottom);
    static Paint vertical3(Color top, Color mid, Color bottom);
    static Paint horizontal(Color left, Color right);
    static Paint radial(Color centre, Color edge, Vec2 centreRel = {0.5f, 0.5f}, float radiusRel = 0.6f);
};

// Coverage 0..1 over a rectangle of the picture.
struct Mask {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<float> a;
    bool empty() const { return w <= 0 || h <= 0; }
    float at(int x, int y) const;             // picture coordinates; 0 outside
    float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0; // shape bounds in picture coordinates (for gradients)
};

struct Shadow {
    bool on = false;
    Vec2 offset{0, 6};
    float blur = 8;
    Color color{0, 0, 0, 0.35f};
};

struct Style {
    Paint fill = Paint::solid({1, 1, 1, 1});
    bool hasFill = true;
    float line = 0; // outline width outside the shape, in local units
    Color lineColor{0.15f, 0.1f, 0.1f, 1};
    Shadow shadow;
    float gloss = 0;   // strength of a white sheen over the upper part
    float opacity = 1; // whole shape
};

class Canvas {
  public:
    Canvas() = default;
    Canvas(int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }

    // Transform stack (local -> picture coordinates).
    void save();
    void restore();
    void translate(float x, float y);
    void scale(float sx, float sy);
    void scale(float s) { scale(s, s); }
    void rotate(float degrees);
    void setTransform(const Affine& t) { tf_ = t; }
    const Affine& transform() const { return tf_; }

    Mask maskOf(const Path& path) const;
    Mask strokeMask(const Path& path, float width) const; // width in local units, round joins
    void composite(const Mask& m, const Paint& paint, float opacity = 1);
    void composite(const Mask& m, Color c, float opacity = 1) { composite(m, Paint::solid(c), opacity); }

    void fill(const Path& path, const Style& style);
    void fill(const Path& path, Color c) { composite(maskOf(path), c); }
    void fill(const Path& path, const Paint& p) { composite(maskOf(path), p); }
    void stroke(const Path& path, float width, Color c, float opacity = 1);
    // A mask already in picture coordinates, with the style's outline, shadow and sheen.
    void fillMask(const Mask& m, const Style& style, float lineWidthPx);
    // The same with the outline's outer edge given as a mask (`outer` covers `shape`).
    void fillMask(const Mask& outer, const Mask& shape, const Style& style);

    // Draw another picture with its top-left at (x, y) in local units, scaled.
    void drawImage(const Canvas& src, float x, float y, float scale = 1, float opacity = 1);
    void clear(Color c);
    // One pixel "over" (picture coordinates, no transform).
    void blend(int x, int y, Color c, float coverage) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        float a = c.a * coverage;
        float* d = &px_[(size_t(y) * w_ + x) * 4];
        d[0] = c.r * a + d[0] * (1 - a);
        d[1] = c.g * a + d[1] * (1 - a);
        d[2] = c.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
    }
    // Multiplies alpha of everything outside the mask by 0 (keeps only the masked part).
    void clipTo(const Mask& m);

    // 8-bit straight RGBA, row-major.
    std::vector<uint8_t> rgba8() const;
    void fromRgba8(const std::vector<uint8_t>& px, int w, int h);
    const std::vector<float>& pixels() const { return px_; }

  private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_; // premultiplied RGBA
    Affine tf_;
    std::vector<Affine> stack_;
    friend Mask rasterize(const std::vector<std::vector<Vec2>>& polys, int cw, int ch);
};

// Mask helpers.
Mask rasterize(const std::vector<std::vector<Vec2>>& polys, int canvasW, int canvasH);
Mask blurred(const Mask& m, float radius, int canvasW, int canvasH);
Mask shifted(const Mask& m, Vec2 by);
Mask intersect(const Mask& a, const Mask& b);
Mask unite(const Mask& a, const Mask& b);
Mask subtract(const Mask& a, const Mask& b);
// Coverage scaled by a vertical ramp across [yTop, yBottom]: 1 at yTop, 0 at yBottom.
Mask rampDown(const Mask& m, float yTop, float yBottom);

// Small deterministic generator for all art and sound randomness.
class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t next();
    float uniform(float lo = 0, float hi = 1); // [lo, hi)
    int range(int lo, int hi);                 // [lo, hi]
    bool chance(float p) { return uniform() < p; }

  private:
    uint64_t s_;
};
uint64_t hashName(const std::string& s);

} // namespace zk::art
