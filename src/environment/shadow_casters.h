#pragma once
// The cells that stop light and rain: every map cell whose first Solid element does not let shadow rays
// through, over the area the weather covers (x within limitWidth, y within limitHeight of the origin).
// The light and rain meshes and the water streams read it; they find it on their own object or a parent.
//
// The set follows the grid map: it is scanned again only when the map's solid cells have changed (or the
// scanned area has), so an unchanged frame costs one comparison. Whoever reads it calls Refresh first, so
// a block moved this frame is seen this frame whatever order the per-frame calls run in.
#include <cstdint>
#include <vector>

#include "core/math.h"
#include "core/object.h"

namespace pel {

class Map;

class ShadowCasters : public Component {
public:
    // Half width of the scanned area, shared by every instance; 0 until the weather of a level sets it. A
    // level that never sets it is scanned at the normal width (a width of 0 would leave every block but
    // those of the middle column without a shadow).
    static inline int32_t limitWidth = 0;
    static constexpr int32_t limitWidthDefault = 33;
    static constexpr int32_t limitWidthWide = 41;

    // ---- set on the scene object ----
    int32_t limitHeight = 13;  // half height of the scanned area

    // True when the cell nearest to v (halves to the even cell) stops light.
    bool ShadowCasterAt(Vec2 v) const;
    // The same for a cell key (both coordinates even).
    bool ShadowCasterAtCell(Vec2i cell) const;
    // The caster cells, rows bottom to top and each row left to right.
    const std::vector<Vec2i>& GetShadowCasters() const { return cells_; }
    static void SetLevelAsWide(bool isWide) { limitWidth = isWide ? limitWidthWide : limitWidthDefault; }
    // The half width scanned: limitWidth once set, else the normal width.
    static int32_t ScanWidth() { return limitWidth > 0 ? limitWidth : limitWidthDefault; }

    // Scans the map again when it has changed since the last scan. Returns true when the set changed.
    bool Refresh();
    // Moves on whenever the set of cells changes; equal versions mean equal sets.
    uint64_t version() const { return version_; }
    // How many scans have run (a scan that finds the same cells still counts).
    uint64_t scanCount() const { return scans_; }

    void OnUpdate() override { Refresh(); }

private:
    void Scan(Map& map);

    std::vector<Vec2i> cells_;
    // One flag per cell of the scanned area, for lookups that cost no search.
    std::vector<uint8_t> grid_;
    Vec2i gridMin_;            // cell key of grid_[0]
    int32_t gridColumns_ = 0, gridRows_ = 0;

    Ref<Map> scannedMap_;
    uint64_t scannedMapVersion_ = 0;
    int32_t scannedWidth_ = -1, scannedHeight_ = -1;
    uint64_t version_ = 0;
    uint64_t scans_ = 0;
};

}  // namespace pel
