#pragma once
// The ground's tile set: which tiles a level's solid ground is painted with, on which sides each one's
// pattern goes on into its neighbour, and how often each is picked. One asset ("data/ground-patterns")
// serves every level.
//
//   asset PatternGeneratorData
//     simpleTile = "ground/simple"
//     tileTypes = [
//       { tile = "ground/0110", edges = [false, true, true, false], weight = 4 },
//       ...
//     ]
//
// `edges` are up, right, down, left. Entries 0, 1, 4 and 5 are also the plain checker (top-left,
// top-right, bottom-left, bottom-right of a map cell) painted when decorations are off.
#include <array>
#include <string>
#include <vector>

#include "core/registry.h"

namespace pel {

// Four sides in direction order (up, right, down, left), written as [true, false, true, false].
using TileEdges = std::array<bool, 4>;

template <>
struct FieldCodec<TileEdges> {
    static bool Parse(TileEdges& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const TileEdges& e) { return Json::array({e[0], e[1], e[2], e[3]}); }
};

// One tile of the set.
struct PatternTileType {
    std::string tile;      // the tile name painted
    TileEdges edges{};     // where the pattern goes on across each side
    int weight = 0;        // relative frequency; 0 or less is never picked

    // The edges as four bits, bit d set when side d continues.
    unsigned EdgeMask() const {
        return unsigned(edges[0]) | unsigned(edges[1]) << 1 | unsigned(edges[2]) << 2 | unsigned(edges[3]) << 3;
    }
};
PEL_RECORD_CODEC(PatternTileType)

class PatternGeneratorData : public DataAsset {
public:
    using TileType = PatternTileType;
    std::vector<TileType> tileTypes;
    std::string simpleTile;  // stands in for tiles outside the set, and for cells no type fits
};

}  // namespace pel
