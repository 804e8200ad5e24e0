#pragma once
// A layer of tiles on a grid of 1 world unit per cell. Tile ids index a TileSet (0 is an empty cell).
// Geometry is built per texture in layer-local space only when tiles change, and kept on the GPU, so a
// static layer costs one draw call per texture and no CPU work per frame.
#include <memory>
#include <vector>

#include "core/math.h"
#include "core/render/gpu_geometry.h"
#include "core/render/sprite.h"

namespace pel {

class TileSet {
public:
    // Returns the id of the new tile (1, 2, ...).
    int Add(SpritePtr sprite);
    // nullptr for 0, negative or unknown ids.
    const Sprite* Get(int id) const;
    int count() const { return int(sprites_.size()); }
    // Looks a tile up by its sprite's name; 0 when none.
    int FindByName(const std::string& name) const;

private:
    std::vector<SpritePtr> sprites_;
};

struct CellBounds {
    Vec2i min, max;  // max is one past the last cell
    constexpr bool operator==(const CellBounds&) const = default;
    bool Contains(Vec2i c) const { return c.x >= min.x && c.y >= min.y && c.x < max.x && c.y < max.y; }
    Vec2i size() const { return max - min; }
};

class TileGrid {
public:
    explicit TileGrid(std::shared_ptr<const TileSet> tiles = nullptr);

    const std::shared_ptr<const TileSet>& tileSet() const { return tiles_; }
    void SetTileSet(std::shared_ptr<const TileSet> tiles);

    int GetTile(Vec2i cell) const;
    bool HasTile(Vec2i cell) const { return GetTile(cell) != 0; }
    // Setting outside the bounds grows them; setting 0 empties the cell (the bounds keep their size).
    void SetTile(Vec2i cell, int id);
    // Every cell holding `from` now holds `to`. Returns how many changed.
    int ReplaceAll(int from, int to);
    void Clear();
    // Shrinks the bounds to the cells that hold a tile (empty when none).
    void CompressBounds();
    CellBounds bounds() const { return {origin_, origin_ + size_}; }
    int tileCount() const;

    // Draw data, rebuilt on demand. One group per texture, in layer-local units (cell (x, y) covers
    // [x, x+1] x [y, y+1]; a tile sprite's pivot sits at the cell centre).
    struct Group {
        Texture* texture = nullptr;
        TexturePtr keepAlive;
        uint32_t firstIndex = 0, indexCount = 0;
    };
    const std::vector<Group>& groups();
    GpuGeometry& gpu();
    uint64_t version() const { return version_; }

private:
    void Rebuild();
    int Index(Vec2i cell) const { return (cell.y - origin_.y) * size_.x + (cell.x - origin_.x); }

    std::shared_ptr<const TileSet> tiles_;
    Vec2i origin_{0, 0}, size_{0, 0};
    std::vector<int> cells_;
    uint64_t version_ = 1, builtVersion_ = 0, uploadedVersion_ = 0;
    std::vector<Group> groups_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    GpuGeometry gpu_;
};

}  // namespace pel
