/*
 * Turns prefecture outlines into a picture of one map region and finds where each prefecture's
 * tile belongs on it. The outlines are read once per data folder and cached, and each layout holds
 * pointers into that cache. A region's members come from the world map master table, matched to
 * outlines by name; the layout then fits them into the picture with one scale, or two when an
 * inset is needed. Tile points and colours are worked out from a finished layout, in member order,
 * so their results pair up with the members by index.
 */
#include "tools/assetgen/art/Geography.h"

#include "tools/assetcheck/AssetCheck.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace zk::art {

namespace {

// Shoelace sum over each edge and the one that closes the ring. The absolute value makes the
// winding direction irrelevant.
float ringArea(const std::vector<Vec2>& r) {
    float a = 0;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
        a += (r[j].x - r[i].x) * (r[j].y + r[i].y);
    return std::fabs(a) / 2;
}

// Starts inside out, with its minimum above its maximum, so the first point added sets all four
// sides and a box without points can be told apart by empty().
struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void add(Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    void add(const std::vector<Vec2>& r) {
        for (auto p : r)
            add(p);
    }
    bool empty() const { return x1 < x0; }
    // Gap between two boxes (0 when they touch or overlap).
    float gap(const Box& o) const {
        // On each axis the gap is zero when the ranges overlap. With 3 between the boxes across
        // and 4 down, the result is 5.
        float dx = std::max({0.0f, o.x0 - x1, x0 - o.x1}), dy = std::max({0.0f, o.y0 - y1, y0 - o.y1});
        return std::hypot(dx, dy);
    }
};

// The rings that make up a prefecture's body on a map: its largest ring and the islands close to
// it (Sado, Awaji, Tsushima, the Goto islands), not far-off specks that would shrink the map.
Box bodyBox(const Prefecture& p) {
    // Needs the rings sorted largest first, as japanPrefectures leaves them. Distance is measured
    // from the largest ring alone, not from the growing box, so a chain of islands cannot stretch
    // the body step by step.
    Box main;
    main.add(p.rings.front());
    Box b = main;
    for (size_t i = 1; i < p.rings.size(); ++i) {
        Box r;
        r.add(p.rings[i]);
        if (main.gap(r) < 20) b.add(p.rings[i]);
    }
    return b;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // The clamp keeps the nearest point between the two ends. A segment of zero length takes t = 0
    // and gives the distance to its single point instead of dividing by zero.
    float t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0f, 1.0f) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Uses one scale for both axes and centres what is left over. A 10 by 20 box in a 100 by 100 area
// gets scale 5, is 50 wide, and starts 25 in from the left.
void fit(const Box& b, float x, float y, float w, float h, float& scale, Vec2& origin, Vec2& offset) {
    scale = std::min(w / std::max(1e-3f, b.x1 - b.x0), h / std::max(1e-3f, b.y1 - b.y0));
    origin = {b.x0, b.y0};
    offset = {x + (w - (b.x1 - b.x0) * scale) / 2, y + (h - (b.y1 - b.y0) * scale) / 2};
}

} // namespace

// Counts how many edges a ray going right from the point crosses; an odd count means inside. The
// uneven comparison counts a shared corner once and skips level edges, so the division never meets
// a zero height.
bool insideRing(const std::vector<Vec2>& r, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
        if ((r[i].y > p.y) != (r[j].y > p.y) &&
            p.x < (r[j].x - r[i].x) * (p.y - r[i].y) / (r[j].y - r[i].y) + r[i].x)
            in = !in;
    return in;
}

// The lock is held through loading, so two threads cannot fill the cache at once. The returned
// reference stays good because map entries do not move and none are removed here. If parsing
// throws, nothing is cached and the next call reads the file again.
const std::vector<Prefecture>& japanPrefectures(const std::filesystem::path& sourceData) {
    static std::mutex m;
    static std::map<std::filesystem::path, std::vector<Prefecture>> cache;
    std::lock_guard<std::mutex> lock(m);
    auto it = cache.find(sourceData);
    if (it != cache.end()) return it->second;
    std::vector<Prefecture> all;
    std::filesystem::path file = sourceData / "Art" / "geo" / "japan-prefectures.txt";
    std::ifstream in(file);
    std::string line;
    int n = 0;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        if (line.compare(0, 11, "prefecture ") == 0) {
            std::string word, name;
            ss >> word >> name;
            all.push_back({name, {}});
            continue;
        }
        if (all.empty()) fail("a ring before the first prefecture");
        std::vector<Vec2> ring;
        std::string pt;
        while (ss >> pt) {
            float x = 0, y = 0;
            if (std::sscanf(pt.c_str(), "%f,%f", &x, &y) != 2) fail("not a point: " + pt);
            ring.push_back({x, y});
        }
        if (ring.size() < 3) fail("a ring needs three points");
        all.back().rings.push_back(std::move(ring));
    }
    for (auto& p : all) {
        if (p.rings.empty()) throw std::runtime_error(file.string() + ": " + p.name + " has no outline");
        // Largest ring first, with ties in file order. bodyBox, tilePoints and colours all take
        // the front ring as the prefecture's main shape, and the check above ensures there is one.
        std::stable_sort(p.rings.begin(), p.rings.end(),
                         [](auto& a, auto& b) { return ringArea(a) > ringArea(b); });
    }
    return cache[sourceData] = std::move(all);
}

// Compares addresses, not names, so the pointer has to come from the same cached list.
bool RegionLayout::isMember(const Prefecture* p) const {
    return std::find(members.begin(), members.end(), p) != members.end();
}

Vec2 RegionLayout::toPicture(const Prefecture* p, Vec2 d) const {
    // The null test matters: without it, a null prefecture would equal an unset inset and be
    // placed with the inset's scale instead of the main one.
    if (p && p == inset)
        return {(d.x - insetOrigin.x) * insetScale + insetOffset.x,
                (d.y - insetOrigin.y) * insetScale + insetOffset.y};
    return {(d.x - origin.x) * scale + offset.x, (d.y - origin.y) * scale + offset.y};
}

std::vector<Vec2> RegionLayout::tilePoints() const {
    // For each prefecture in turn, the point of its largest ring that stands well clear of the
    // ring's edges and of the tiles already placed (tiles are 130 px wide), in picture pixels.
    std::vector<Vec2> placed;
    for (auto* p : members) {
        std::vector<Vec2> ring;
        for (auto q : p->rings.front())
            ring.push_back(toPicture(p, q));
        Box b;
        b.add(ring);
        auto score = [&](Vec2 c) {
            if (!insideRing(ring, c)) return -1.0f;
            float d = 1e30f;
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                d = std::min(d, distanceToSegment(c, ring[j], ring[i]));
            float apart = 150;
            for (auto o : placed)
                apart = std::min(apart, std::hypot(c.x - o.x, c.y - o.y));
            // Clearance from the edge counts fully up to 40 px and barely beyond, while distance
            // to the nearest placed tile counts up to 150. A point 60 from the edge and 100 from a
            // tile scores 40 + 3 + 60 = 103. Points outside score -1, so any inside point beats
            // them.
            return std::min(d, 40.0f) + d * 0.05f + apart * 0.6f;
        };
        Vec2 best{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
        float bestS = score(best);
        float cw = (b.x1 - b.x0) / 40, ch = (b.y1 - b.y0) / 40;
        // The first pass tries a 41 by 41 grid over the whole box; the second searches one cell
        // either way around the winner in steps a twentieth as large. The centre is copied because
        // best changes during the scan.
        for (int pass = 0; pass < 2; ++pass) {
            Vec2 centre = best;
            for (int iy = 0; iy <= 40; ++iy)
                for (int ix = 0; ix <= 40; ++ix) {
                    Vec2 c = pass == 0 ? Vec2{b.x0 + ix * cw, b.y0 + iy * ch}
                                       : Vec2{centre.x + (ix - 20) * cw / 20, centre.y + (iy - 20) * ch / 20};
                    float sc = score(c);
                    if (sc > bestS) bestS = sc, best = c;
                }
        }
        placed.push_back(best);
    }
    return placed;
}

std::vector<int> RegionLayout::colours(int count) const {
    // Neighbours (outlines that come within a hair of each other) never share a colour.
    auto near = [](const Prefecture* a, const Prefecture* b) {
        Box x, y;
        x.add(a->rings.front());
        y.add(b->rings.front());
        // A cheap way out before comparing every pair of points. Points within 0.3 on both axes
        // are at most about 0.42 apart, so the 0.5 limit never rejects a pair the loop would
        // accept.
        if (x.gap(y) > 0.5f) return false;
        for (auto p : a->rings.front())
            for (auto q : b->rings.front())
                if (std::fabs(p.x - q.x) < 0.3f && std::fabs(p.y - q.y) < 0.3f) return true;
        return false;
    };
    std::vector<int> out;
    for (size_t i = 0; i < members.size(); ++i) {
        std::vector<bool> used(size_t(count), false);
        for (size_t j = 0; j < i; ++j)
            if (near(members[i], members[j])) used[size_t(out[j])] = true;
        // Starts from the member's index and steps past colours taken by earlier neighbours. With
        // four colours, member 5 starts at 1 and gets 3 if 1 and 2 are taken. count must be above
        // zero and greater than the number of colours those neighbours use.
        int c = int(i) % count;
        for (int k = 0; k < count && used[size_t(c)]; ++k)
            c = (c + 1) % count;
        out.push_back(c);
    }
    return out;
}

RegionLayout regionLayout(const std::filesystem::path& sourceData, int region, float W, float H) {
    RegionLayout L;
    const auto& all = japanPrefectures(sourceData);
    std::filesystem::path file;
    if (all.empty() || !assetcheck::findMasterFile(sourceData, "worldmap_master", file)) return L;
    auto t = assetcheck::readMasterTable(file, "Master/worldmap_master");
    for (size_t i = 0; i < t.rows.size(); ++i) {
        // The hundreds of world_id give the region, so 305 belongs to region 3. Members keep the
        // order of the table rows.
        if (t.integer(i, "world_id") / 100 != region) continue;
        for (auto& p : all)
            if (p.name == t.rows[i].at("title")) L.members.push_back(&p);
    }
    if (L.members.empty()) return L;
    // Okinawa lies far south-west of Kyushu: drawn to scale the two would leave Kyushu small, so
    // Okinawa's main islands get an inset box in the lower left, as atlases do.
    Box main, insetBox;
    for (auto* p : L.members) {
        // Okinawa moves to the inset only when it shares the region; alone, it fills the main area
        // like any other prefecture.
        if (p->name == "沖縄県" && L.members.size() > 1) {
            L.inset = p;
            Box r;
            r.add(p->rings.front());
            insetBox = r;
            for (auto& ring : p->rings) {
                Box q;
                q.add(ring);
                if (r.gap(q) < 12) insetBox.add(ring);
            }
            continue;
        }
        Box b = bodyBox(*p);
        main.add({b.x0, b.y0});
        main.add({b.x1, b.y1});
    }
    const float side = 70, top = 170, bottom = 150;
    if (L.inset) {
        L.insetW = 380, L.insetH = 330;
        // Puts the inset's top at H - 420 and its bottom at H - 90. The fit below leaves 30 px
        // free at the sides and bottom and 60 at the top.
        L.insetX = 40, L.insetY = H - bottom - L.insetH + 60;
        fit(insetBox, L.insetX + 30, L.insetY + 60, L.insetW - 60, L.insetH - 90, L.insetScale, L.insetOrigin,
            L.insetOffset);
        // Shifts the main map 120 px right to make room for the inset, and narrows it by as much
        // so that the right margin stays at 70.
        fit(main, side + 120, top, W - 2 * side - 120, H - top - bottom, L.scale, L.origin, L.offset);
    } else {
        fit(main, side, top, W - 2 * side, H - top - bottom, L.scale, L.origin, L.offset);
    }
    return L;
}

std::vector<MapTile> mapTilePositions(const std::filesystem::path& sourceData, float W, float H) {
    std::vector<MapTile> out;
    std::filesystem::path file;
    if (!assetcheck::findMasterFile(sourceData, "worldmap_master", file)) return out;
    auto t = assetcheck::readMasterTable(file, "Master/worldmap_master");
    // Layouts are kept per region, so rows of different regions may be mixed in the table without
    // being laid out again.
    std::map<int, RegionLayout> layouts;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        int id = t.integer(i, "world_id");
        auto it = layouts.find(id / 100);
        if (it == layouts.end())
            it = layouts.emplace(id / 100, regionLayout(sourceData, id / 100, W, H)).first;
        auto points = it->second.tilePoints();
        for (size_t k = 0; k < it->second.members.size(); ++k)
            if (auto* p = it->second.members[k]; p->name == t.rows[i].at("title")) {
                Vec2 at = points[k];
                // Changes from picture pixels, with y down from the top left, to offsets from the
                // centre with y up. In a 1000 by 800 picture, (600, 300) becomes (100, 100).
                out.push_back({id, p->name, int(std::lround(at.x - W / 2)), int(std::lround(H / 2 - at.y))});
            }
    }
    return out;
}

} // namespace zk::art
