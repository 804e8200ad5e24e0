#pragma once
// Draw geometry of the scene's tile layers. Each TileLayer gets a TileGrid of the sprites its tile names
// stand for (see tile_layer_renderer.h for the naming rule); the grid is rebuilt only when the layer's
// version or its sheet changes, so a still layer costs nothing per frame but one lookup.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/render/tile_grid.h"

namespace pel {

class SpriteResolver;
class TileLayer;

class TileLayerGrids {
public:
    explicit TileLayerGrids(SpriteResolver& sprites) : sprites_(sprites) {}

    // The grid for a layer drawn from `sheet`, current as of the layer's present version.
    TileGrid& GridFor(const TileLayer& layer, const std::string& sheet, uint64_t frame);
    // Forgets the layers not asked for since `frame`.
    void Prune(uint64_t frame);

    size_t size() const { return grids_.size(); }
    uint64_t rebuilds() const { return rebuilds_; }

private:
    struct Entry {
        std::weak_ptr<void> life;  // the layer's; a new layer at a freed layer's address is not mistaken for it
        uint64_t version = 0;
        std::string sheet;
        std::unique_ptr<TileGrid> grid;
        uint64_t seen = 0;
    };
    void Rebuild(const TileLayer& layer, Entry& e);

    SpriteResolver& sprites_;
    std::unordered_map<const TileLayer*, Entry> grids_;
    uint64_t rebuilds_ = 0;
};

}  // namespace pel
