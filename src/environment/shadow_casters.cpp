/*
 * Keeps the blocking cells twice, as an ordered list to walk and as a grid of flags to test one
 * cell by index; Scan fills both together. Refresh decides whether a scan is due and moves the
 * version only when the list differs. Lookups answer from the last scan, so they are only as
 * current as the last Refresh.
 */
#include "environment/shadow_casters.h"

#include <algorithm>

#include "core/registry.h"
#include "grid/map.h"
#include "grid/utils.h"

namespace pel {

PEL_REGISTER_COMPONENT(ShadowCasters) {
    type.CellField("limitHeight", &ShadowCasters::limitHeight);
    type.State("shadowCasters", [](const ShadowCasters& s) { return Json(s.GetShadowCasters().size()); });
    type.State("limitWidth", [](const ShadowCasters&) { return Json(ShadowCasters::limitWidth); });
}

namespace {
Vec2i CellOf(float x, float y) { return Utils::SnapToGridInt(Vec3(x, y, 0)); }
}  // namespace

bool ShadowCasters::ShadowCasterAtCell(Vec2i cell) const {
    const int32_t cx = cell.x - gridMin_.x, cy = cell.y - gridMin_.y;
    // An odd offset from the grid's corner is no cell key, and negative ones must go before they
    // become indices. Before the first scan the grid has no columns, so the answer is false.
    if (cx < 0 || cy < 0 || (cx & 1) || (cy & 1)) return false;
    const int32_t col = cx / Map::blockSize, row = cy / Map::blockSize;
    if (col >= gridColumns_ || row >= gridRows_) return false;
    return grid_[size_t(row) * size_t(gridColumns_) + size_t(col)] != 0;
}

bool ShadowCasters::ShadowCasterAt(Vec2 v) const { return ShadowCasterAtCell(CellOf(v.x, v.y)); }

bool ShadowCasters::Refresh() {
    Map* map = Map::instance.get();
    if (!map) {
        const bool had = !cells_.empty();
        if (had) {
            cells_.clear();
            std::fill(grid_.begin(), grid_.end(), 0);
            ++version_;
        }
        // With the map forgotten, the next one is scanned even if its solidVersion equals the old
        // one's.
        scannedMap_.reset();
        return had;
    }
    if (map == scannedMap_.get() && map->solidVersion() == scannedMapVersion_ && ScanWidth() == scannedWidth_ &&
        limitHeight == scannedHeight_)
        return false;
    // Scan refills cells_ in place, so the old list is copied first; its fixed order makes a plain
    // comparison enough.
    const std::vector<Vec2i> before = cells_;
    Scan(*map);
    if (cells_ == before) return false;
    ++version_;
    return true;
}

void ShadowCasters::Scan(Map& map) {
    ++scans_;
    scannedMap_ = &map;
    scannedMapVersion_ = map.solidVersion();
    scannedWidth_ = ScanWidth();
    scannedHeight_ = limitHeight;

    const int32_t w = ScanWidth(), h = std::max(0, limitHeight);
    // The cells the scanned points fall in: each point lies one unit left of and below a step of the scan.
    const Vec2i lo = CellOf(float(-w - 1), float(-h - 1)), hi = CellOf(float(w - 1), float(h - 1));
    gridMin_ = lo;
    // At half width 33 the keys run from -34 to 32, which with cells two units apart makes 66 / 2
    // + 1 = 34 columns.
    gridColumns_ = (hi.x - lo.x) / Map::blockSize + 1;
    gridRows_ = (hi.y - lo.y) / Map::blockSize + 1;
    grid_.assign(size_t(gridColumns_) * size_t(gridRows_), 0);
    cells_.clear();

    for (int32_t y = -h; y <= h; y += Map::blockSize)
        for (int32_t x = -w; x <= w; x += Map::blockSize) {
            const Vec2 at{float(x - 1), float(y - 1)};
            if (!map.AreShadowRaycastsBlockedAt(at)) continue;
            const Vec2i c = CellOf(at.x, at.y);
            uint8_t& flag = grid_[size_t((c.y - lo.y) / Map::blockSize) * size_t(gridColumns_) +
                                  size_t((c.x - lo.x) / Map::blockSize)];
            if (flag) continue;  // two scanned points in one cell (an even half width)
            flag = 1;
            cells_.push_back(c);
        }
}

}  // namespace pel
