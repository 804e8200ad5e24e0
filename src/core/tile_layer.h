#pragma once
// A layer of square tiles, one world unit each, at integer tile coordinates: tile (i, j) covers world
// i..i+1 and j..j+1. Each tile is empty or names a tile kind ("ground", "panel"); the grid map reads the
// filled tiles, and a renderer draws them by name.
//
// Authored as a character grid, with a legend from characters to tile names. Two forms:
//
//   component TileLayer               # one character per 2 x 2 map cell (the usual form)
//     origin = (-20, 8)               # the cell key (even coordinates) of the top-left character
//     legend = { "#" = ground, P = panel }
//     cells:
//       |##########|
//       |#..PPPP..#|
//
//   component TileLayer               # one character per tile, for shapes finer than a cell
//     origin = (-20, 9)               # the tile coordinate of the top-left character
//     legend = { "#" = ground }
//     tiles:
//       |####|
//
// In the cell form, the character in row r (top row 0) and column c stands for the cell with key
// k = (origin.x + 2c, origin.y - 2r), i.e. the four tiles k.x-1..k.x by k.y-1..k.y. In the tile form it
// is the tile (origin.x + c, origin.y - r). '.' and ' ' are always empty. A legend key is one character
// (quote it when it is '#' or other punctuation). A character missing from the legend is reported and
// left empty; a layer gives either cells or tiles (cells win, with a warning, when both are given).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/math.h"
#include "core/object.h"
#include "core/registry.h"

namespace pel {

// Characters to tile names, in authored order.
struct TileLegend {
    std::vector<std::pair<char, std::string>> entries;
    const std::string* Find(char c) const {
        for (auto& [k, name] : entries)
            if (k == c) return &name;
        return nullptr;
    }
    bool operator==(const TileLegend&) const = default;
};

template <>
struct FieldCodec<TileLegend> {
    static bool Parse(TileLegend& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const TileLegend& l);
};

// Character rows as authored, top row first, with the data line of the "field:" line for messages.
struct TileRows {
    std::vector<std::string> rows;
    int line = 0;
    bool empty() const { return rows.empty(); }
};

template <>
struct FieldCodec<TileRows> {
    static bool Parse(TileRows& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const TileRows& r);
};

// Tile-coordinate bounds of the filled tiles: min is the lowest tile, max is one past the highest. An
// empty layer has min == max == (0, 0).
struct TileBounds {
    Vec2i min, max;
    bool empty() const { return min.x >= max.x || min.y >= max.y; }
    bool operator==(const TileBounds&) const = default;
};

class TileLayer : public Component {
public:
    static constexpr int kNoTile = 0;
    // Farthest a tile may be from the layer's first tile along either axis; a tile beyond is refused
    // with a warning rather than letting one stray coordinate claim a huge grid.
    static constexpr int kMaxExtent = 2048;
    // Tiles lie within this distance of the world origin on both axes, where float positions are still
    // exact whole numbers.
    static constexpr int kMaxCoordinate = 1 << 24;

    // ---- set on the scene object ----
    Vec2i origin;
    TileLegend legend;
    TileRows cells;
    TileRows tiles;

    // ---- reading ----
    TileBounds cellBounds() const;
    bool HasTile(Vec2i t) const { return GetTileId(t) != kNoTile; }
    bool HasTile(int x, int y) const { return HasTile(Vec2i(x, y)); }
    int GetTileId(Vec2i t) const;
    // The tile's name, or an empty string for no tile.
    const std::string& GetTile(Vec2i t) const { return TileName(GetTileId(t)); }
    int tileCount() const;
    // Tile names by id; id 0 is the empty tile (an empty name). Ids are this layer's own.
    const std::vector<std::string>& tileNames() const;
    const std::string& TileName(int id) const;
    int TileIdOf(std::string_view name) const;  // kNoTile when the layer has no such tile name
    // Counts every change, so a renderer can rebuild only when the layer changed.
    uint64_t version() const;
    // Every filled tile, rows bottom to top, each row left to right: f(Vec2i tile, int id).
    template <class F>
    void ForEachTile(F&& f) const;

    // ---- changing ----
    // An empty name clears the tile.
    void SetTile(Vec2i t, std::string_view name);
    void SetTileId(Vec2i t, int id);
    void ClearTile(Vec2i t) { SetTileId(t, kNoTile); }
    void ClearAllTiles();
    // The id of a tile name, adding it to the layer's names when new.
    int InternTileName(std::string_view name);
    // Takes every tile (and tile name) of another layer, replacing this layer's tiles.
    void CopyTilesFrom(const TileLayer& other);
    // Reads the authored fields again, replacing every tile.
    void Rebuild();

    void OnCreate() override { EnsureBuilt(); }

private:
    struct Grid {
        bool built = false;
        Vec2i min;  // tile coordinate of ids[0]
        int w = 0, h = 0;
        std::vector<uint16_t> ids;
        std::vector<std::string> names{std::string()};
        int count = 0;
        uint64_t version = 0;
        bool boundsDirty = true;
        TileBounds bounds;
    };
    void EnsureBuilt() const;
    void Build(Grid& g) const;
    bool Cover(Grid& g, Vec2i t) const;
    static int IndexIn(const Grid& g, Vec2i t);
    static void Put(Grid& g, int index, uint16_t id);
    mutable Grid grid_;
    // Each reason for refusing a tile is reported once per layer: a stray row of a huge grid would
    // otherwise log a warning per tile.
    mutable bool reportedTooFar_ = false;
    mutable bool reportedTooWide_ = false;
};

template <class F>
void TileLayer::ForEachTile(F&& f) const {
    EnsureBuilt();
    for (int y = 0; y < grid_.h; ++y)
        for (int x = 0; x < grid_.w; ++x) {
            uint16_t id = grid_.ids[size_t(y) * size_t(grid_.w) + size_t(x)];
            if (id != kNoTile) f(Vec2i(grid_.min.x + x, grid_.min.y + y), int(id));
        }
}

}  // namespace pel
