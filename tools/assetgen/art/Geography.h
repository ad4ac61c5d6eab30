// Japan's prefectures for the region maps: outlines read from data/Art/geo/japan-prefectures.txt
// (see the licence file beside it), and how one region is laid out on its picture.
#pragma once

#include "tools/assetgen/Canvas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zk::art {

struct Prefecture {
    std::string name;                     // as the world master titles it: "福岡県"
    std::vector<std::vector<Vec2>> rings; // data units, x east, y south; rings[0] is the largest
};

// All 47 prefectures (read once per source folder). Throws std::runtime_error naming the file and
// line for a damaged file; an absent file gives an empty list.
const std::vector<Prefecture>& japanPrefectures(const std::filesystem::path& sourceData);

// Where a region's prefectures land on a W × H picture. The region's own prefectures fill the
// picture; an outlying one (沖縄県 beside Kyushu) gets an inset box of its own.
struct RegionLayout {
    std::vector<const Prefecture*> members; // in world-master order
    float scale = 1;
    Vec2 origin{}, offset{}; // picture = (data - origin) * scale + offset
    const Prefecture* inset = nullptr;
    float insetScale = 1;
    Vec2 insetOrigin{}, insetOffset{};
    float insetX = 0, insetY = 0, insetW = 0, insetH = 0; // the inset box in picture pixels

    bool isMember(const Prefecture* p) const;
    // Picture position of a data point of prefecture p (through the inset when p is the inset).
    Vec2 toPicture(const Prefecture* p, Vec2 data) const;
    // Where each member's map tile sits (by member): well inside its largest ring and clear of
    // the tiles placed before it, in picture pixels.
    std::vector<Vec2> tilePoints() const;
    // A colour index 0 … count-1 per member, different for neighbouring prefectures.
    std::vector<int> colours(int count) const;
};

// Members are the world master's areas of `region` whose titles name prefectures; empty
// members when the region holds no real prefecture (the underworld, the hot lands).
RegionLayout regionLayout(const std::filesystem::path& sourceData, int region, float W, float H);

struct MapTile {
    int worldId = 0;
    std::string title;
    int frameX = 0, frameY = 0; // pixels from the picture's centre, y up
};
// The tile position of every world-master area that is a prefecture, in table order.
std::vector<MapTile> mapTilePositions(const std::filesystem::path& sourceData, float W, float H);

// Even-odd point test against one ring.
bool insideRing(const std::vector<Vec2>& ring, Vec2 p);

} // namespace zk::art
