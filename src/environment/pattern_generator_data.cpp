/*
 * Reads the ground tile set from its asset data, with a strict reader for the four side flags, and
 * registers the record and asset fields it fills.
 */
#include "environment/pattern_generator_data.h"

namespace pel {

bool FieldCodec<TileEdges>::Parse(TileEdges& out, const DataValue& v, LoadContext& ctx) {
    if (v.kind != DataValue::Kind::List || v.items.size() != 4) {
        ctx.Error(v.line, std::string("expected four sides [up, right, down, left] of true or false but found a ") +
                              (v.kind == DataValue::Kind::List ? "list of " + std::to_string(v.items.size())
                                                               : std::string(v.KindName())));
        return false;
    }
    // The sides are gathered here and copied out only after all four have parsed, so a bad third
    // entry leaves the caller's value as it was.
    TileEdges e{};
    for (size_t i = 0; i < 4; ++i)
        if (!FieldCodec<bool>::Parse(e[i], v.items[i], ctx)) return false;
    out = e;
    return true;
}

PEL_REGISTER_RECORD(PatternTileType) {
    type.Field("tile", &PatternTileType::tile);
    type.Field("edges", &PatternTileType::edges);
    type.Field("weight", &PatternTileType::weight);
}

PEL_REGISTER_ASSET(PatternGeneratorData) {
    type.Field("tileTypes", &PatternGeneratorData::tileTypes);
    type.Field("simpleTile", &PatternGeneratorData::simpleTile);
}

}  // namespace pel
