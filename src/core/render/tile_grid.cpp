/*
 * Stores tile ids in a dense row-by-row array that grows to cover the cells set, and turns them
 * into one mesh grouped by texture. Edits raise version_; groups and gpu compare it with
 * builtVersion_ and call Rebuild only when they differ, so many edits cost one rebuild. gpu then
 * uploads if uploadedVersion_ is behind. Ids index the TileSet, with 0 meaning an empty cell.
 */
#include "core/render/tile_grid.h"

#include <algorithm>

#include "core/render/sprite_geometry.h"

namespace pel {

int TileSet::Add(SpritePtr sprite) {
    sprites_.push_back(std::move(sprite));
    // The size after the push is the new id, so the first sprite is 1 and 0 stays free for empty.
    return int(sprites_.size());
}

const Sprite* TileSet::Get(int id) const {
    if (id <= 0 || id > int(sprites_.size())) return nullptr;
    return sprites_[size_t(id - 1)].get();
}

int TileSet::FindByName(const std::string& name) const {
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (sprites_[i] && sprites_[i]->name == name) return int(i + 1);
    return 0;
}

TileGrid::TileGrid(std::shared_ptr<const TileSet> tiles) : tiles_(std::move(tiles)) {}

void TileGrid::SetTileSet(std::shared_ptr<const TileSet> tiles) {
    tiles_ = std::move(tiles);
    ++version_;
}

int TileGrid::GetTile(Vec2i cell) const {
    if (!bounds().Contains(cell)) return 0;
    return cells_[size_t(Index(cell))];
}

void TileGrid::SetTile(Vec2i cell, int id) {
    if (id < 0) id = 0;
    if (!bounds().Contains(cell)) {
        // Erasing outside the stored area changes nothing, so the array need not grow.
        if (id == 0) return;
        CellBounds b = bounds();
        // An empty grid starts at the cell itself; otherwise its bounds would stretch from the
        // origin to there.
        if (size_.x == 0 || size_.y == 0) b = {cell, cell + Vec2i{1, 1}};
        Vec2i nmin{std::min(b.min.x, cell.x), std::min(b.min.y, cell.y)};
        Vec2i nmax{std::max(b.max.x, cell.x + 1), std::max(b.max.y, cell.y + 1)};
        Vec2i nsize = nmax - nmin;
        std::vector<int> next(size_t(nsize.x) * size_t(nsize.y), 0);
        for (int y = 0; y < size_.y; ++y)
            for (int x = 0; x < size_.x; ++x)
                next[size_t((y + origin_.y - nmin.y) * nsize.x + (x + origin_.x - nmin.x))] = cells_[size_t(y * size_.x + x)];
        cells_ = std::move(next);
        origin_ = nmin;
        size_ = nsize;
    }
    int& c = cells_[size_t(Index(cell))];
    // A cell just added by growth holds 0 and id is then above 0, so growth always raises the
    // version.
    if (c != id) {
        c = id;
        ++version_;
    }
}

int TileGrid::ReplaceAll(int from, int to) {
    if (to < 0) to = 0;
    int n = 0;
    for (int& c : cells_)
        if (c == from && from != to) {
            c = to;
            ++n;
        }
    if (n) ++version_;
    return n;
}

void TileGrid::Clear() {
    cells_.clear();
    origin_ = size_ = {0, 0};
    ++version_;
}

void TileGrid::CompressBounds() {
    // lo and hi are array positions, not cells, with hi exclusive. The extreme start values mark
    // that no tile was found.
    Vec2i lo{INT32_MAX, INT32_MAX}, hi{INT32_MIN, INT32_MIN};
    for (int y = 0; y < size_.y; ++y)
        for (int x = 0; x < size_.x; ++x)
            if (cells_[size_t(y * size_.x + x)] != 0) {
                lo = {std::min(lo.x, x), std::min(lo.y, y)};
                hi = {std::max(hi.x, x + 1), std::max(hi.y, y + 1)};
            }
    if (lo.x == INT32_MAX) {
        Clear();
        return;
    }
    Vec2i nsize = hi - lo;
    std::vector<int> next(size_t(nsize.x) * size_t(nsize.y));
    for (int y = 0; y < nsize.y; ++y)
        for (int x = 0; x < nsize.x; ++x) next[size_t(y * nsize.x + x)] = cells_[size_t((y + lo.y) * size_.x + x + lo.x)];
    cells_ = std::move(next);
    // Shifting the origin by the trimmed margin keeps every tile at its cell.
    origin_ = origin_ + lo;
    size_ = nsize;
    ++version_;
}

int TileGrid::tileCount() const {
    return int(std::count_if(cells_.begin(), cells_.end(), [](int c) { return c != 0; }));
}

void TileGrid::Rebuild() {
    groups_.clear();
    vertices_.clear();
    indices_.clear();
    // Recorded before the early return, so a grid without a tile set is not rebuilt on every call.
    builtVersion_ = version_;
    if (!tiles_) return;
    // Group by texture so an atlas-backed layer is a single draw.
    // Groups follow the order textures first appear in, so the draw order is the same every run.
    std::vector<std::pair<TexturePtr, std::vector<Vertex>>> byTexture;
    const SpriteShape plain;
    for (int y = 0; y < size_.y; ++y) {
        for (int x = 0; x < size_.x; ++x) {
            const Sprite* s = tiles_->Get(cells_[size_t(y * size_.x + x)]);
            if (!s || !s->texture) continue;
            auto it = std::find_if(byTexture.begin(), byTexture.end(),
                                   [&](const auto& p) { return p.first == s->texture; });
            if (it == byTexture.end()) it = byTexture.insert(byTexture.end(), {s->texture, {}});
            auto& v = it->second;
            // The sprite's pivot lands on the cell's centre: cell (2, 3) gives (2.5, 3.5).
            const Vec2 centre{float(origin_.x + x) + 0.5f, float(origin_.y + y) + 0.5f};
            AppendSpriteQuads(*s, plain, Affine2::Translate(centre), {255, 255, 255, 255}, v);
        }
    }
    for (auto& [tex, verts] : byTexture) {
        Group g;
        g.texture = tex.get();
        // The group shares ownership, so the raw pointer above stays valid even if the tile set is
        // replaced.
        g.keepAlive = tex;
        g.firstIndex = uint32_t(indices_.size());
        // Vertices of all groups share one array, so indices start at this group's base. With base
        // 4, the second quad uses 8, 9, 10 and 10, 11, 8.
        const uint32_t base = uint32_t(vertices_.size());
        for (uint32_t q = 0; q < verts.size() / 4; ++q) {
            const uint32_t i = base + q * 4;
            indices_.insert(indices_.end(), {i, i + 1, i + 2, i + 2, i + 3, i});
        }
        g.indexCount = uint32_t(indices_.size()) - g.firstIndex;
        vertices_.insert(vertices_.end(), verts.begin(), verts.end());
        groups_.push_back(std::move(g));
    }
}

const std::vector<TileGrid::Group>& TileGrid::groups() {
    if (builtVersion_ != version_) Rebuild();
    return groups_;
}

GpuGeometry& TileGrid::gpu() {
    if (builtVersion_ != version_) Rebuild();
    // Also uploads unchanged geometry when the GPU copy is no longer valid.
    if (uploadedVersion_ != builtVersion_ || !gpu_.Valid()) {
        gpu_.Upload(vertices_, indices_, false);
        uploadedVersion_ = builtVersion_;
    }
    return gpu_;
}

}  // namespace pel
