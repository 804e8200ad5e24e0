#include "core/scene_draw/tile_layer_grids.h"

#include <unordered_map>
#include <vector>

#include "core/render/pixel_art_sheet.h"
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

namespace {

// The four digits of an edge-matched tile name: up, right, down, left; '1' where the same kind goes on.
std::string EdgeDigits(int mask) {
    std::string d(4, '0');
    for (int i = 0; i < 4; ++i)
        if (mask & (8 >> i)) d[size_t(i)] = '1';
    return d;
}

}  // namespace

void TileLayerGrids::Rebuild(const TileLayer& layer, Entry& e) {
    ++rebuilds_;
    auto set = std::make_shared<TileSet>();
    const std::vector<std::string>& names = layer.tileNames();
    std::vector<int> ids(names.size(), 0);
    // Per name, the 16 edge-matched variants when the sheet draws the kind that way (no frame of the bare
    // name, but frames "name/0000" .. "name/1111"); empty otherwise.
    std::vector<std::vector<int>> edgeIds(names.size());
    std::unordered_map<const Sprite*, int> added;
    auto idOf = [&](const SpritePtr& s) {
        auto [it, fresh] = added.emplace(s.get(), 0);
        if (fresh) it->second = set->Add(s);
        return it->second;
    };
    const PixelArtSheet* sheet = sprites_.library().FindSheet(e.sheet);
    for (size_t i = 1; i < names.size(); ++i) {
        if (sheet && !sheet->Find(names[i])) {
            std::vector<int> variants(16, 0);
            bool all = true;
            for (int m = 0; m < 16 && all; ++m) {
                SpritePtr v = sheet->Find(names[i] + "/" + EdgeDigits(m));
                if (v) variants[size_t(m)] = idOf(v);
                else all = false;
            }
            if (all) {
                edgeIds[i] = std::move(variants);
                continue;
            }
        }
        const SpritePtr& s = sprites_.ResolveTile(e.sheet, names[i]);
        if (s) ids[i] = idOf(s);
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
        if (id <= 0 || size_t(id) >= ids.size()) return;
        const std::vector<int>& variants = edgeIds[size_t(id)];
        if (!variants.empty()) {
            // Each side joins a neighbour of the same kind; the layer's edge counts as open.
            const int mask = (layer.GetTileId(t + Vec2i(0, 1)) == id ? 8 : 0) |
                             (layer.GetTileId(t + Vec2i(1, 0)) == id ? 4 : 0) |
                             (layer.GetTileId(t + Vec2i(0, -1)) == id ? 2 : 0) |
                             (layer.GetTileId(t + Vec2i(-1, 0)) == id ? 1 : 0);
            e.grid->SetTile(t, variants[size_t(mask)]);
        } else if (ids[size_t(id)] != 0) {
            e.grid->SetTile(t, ids[size_t(id)]);
        }
    });
    e.version = layer.version();
}

void TileLayerGrids::Prune(uint64_t frame) {
    for (auto it = grids_.begin(); it != grids_.end();)
        it = it->second.seen < frame ? grids_.erase(it) : std::next(it);
}

}  // namespace pel
