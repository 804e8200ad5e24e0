#include "core/scene_draw/tile_layer_grids.h"

#include <unordered_map>
#include <vector>

#include "core/scene_draw/sprite_resolver.h"
#include "core/tile_layer.h"

namespace pel {

TileGrid& TileLayerGrids::GridFor(const TileLayer& layer, const std::string& sheet, uint64_t frame) {
    Entry& e = grids_[&layer];
    const bool sameLayer = !e.life.expired() && !e.life.owner_before(layer.LifeToken()) &&
                           !layer.LifeToken().owner_before(e.life);
    if (!e.grid || !sameLayer || e.version != layer.version() || e.sheet != sheet) {
        e.life = layer.LifeToken();
        e.sheet = sheet;
        Rebuild(layer, e);
    }
    e.seen = frame;
    return *e.grid;
}

void TileLayerGrids::Rebuild(const TileLayer& layer, Entry& e) {
    ++rebuilds_;
    auto set = std::make_shared<TileSet>();
    const std::vector<std::string>& names = layer.tileNames();
    std::vector<int> ids(names.size(), 0);
    std::unordered_map<const Sprite*, int> added;
    for (size_t i = 1; i < names.size(); ++i) {
        const SpritePtr& s = sprites_.ResolveTile(e.sheet, names[i]);
        if (!s) continue;
        auto [it, fresh] = added.emplace(s.get(), 0);
        if (fresh) it->second = set->Add(s);
        ids[i] = it->second;
    }
    if (!e.grid) e.grid = std::make_unique<TileGrid>();
    e.grid->Clear();
    e.grid->SetTileSet(set);
    // Claim the whole rectangle first: growing it tile by tile would copy the grid once per row.
    const TileBounds b = layer.cellBounds();
    if (!b.empty() && set->count() > 0) {
        const Vec2i last{b.max.x - 1, b.max.y - 1};
        e.grid->SetTile(b.min, 1);
        e.grid->SetTile(last, 1);
        e.grid->SetTile(b.min, 0);
        e.grid->SetTile(last, 0);
    }
    layer.ForEachTile([&](Vec2i t, int id) {
        if (id > 0 && size_t(id) < ids.size() && ids[size_t(id)] != 0) e.grid->SetTile(t, ids[size_t(id)]);
    });
    e.version = layer.version();
}

void TileLayerGrids::Prune(uint64_t frame) {
    for (auto it = grids_.begin(); it != grids_.end();)
        it = it->second.seen < frame ? grids_.erase(it) : std::next(it);
}

}  // namespace pel
