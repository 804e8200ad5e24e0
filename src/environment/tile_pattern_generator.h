#pragma once
// Paints a level's solid ground with a random pattern whose tiles join up. The layer is painted in the
// level file with any tile; before the first frame every filled tile is replaced by a tile of the set in
// `data`, chosen at random by weight among the types whose sides agree with the neighbours already
// decided (a side towards an empty tile must be closed). The pass runs twice, so the second one decides
// every tile with all its neighbours already in the set.
//
// With decorations switched off the ground is the plain checker of entries 0, 1, 4 and 5 instead.
//
// The draws come from the generator's own random sequence, seeded once from the game's shared one: the
// same run seed paints the same ground, and a big level takes no more of the shared numbers than a
// small one.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/object.h"
#include "core/random.h"
#include "environment/pattern_generator_data.h"

namespace pel {

class TileLayer;

class TilePatternGenerator : public Component {
public:
    using TileType = PatternGeneratorData::TileType;
    using Sides = std::array<bool, 4>;  // up, right, down, left

    // ---- set on the scene object ----
    std::shared_ptr<PatternGeneratorData> data;

    // ---- run-time state ----
    Ref<TileLayer> map;                          // the tile layer on the same scene object
    std::vector<Vec2i> completedTilePositions;   // tiles decided in the current pass, in order
    bool isPainted = false;                      // the first painting (full or plain) has been done

    // One full pass of pattern matching over every filled tile.
    void Generate();
    // The plain checker, by the parity of each tile's coordinates.
    void GenerateSimple();
    // What the ground gets before its first frame: two full passes, or the checker when decorations are
    // off. Does nothing once painted.
    void PaintOnce();

    // The first type of the set painted with this tile; for any other tile, one that joins on every
    // side (the simple tile, weight 0).
    TileType GetTileType(const std::string& tile) const;
    // Whether the pattern of each neighbour comes across the shared side: up is the down edge of the tile
    // above, and so on; false where the neighbour is empty.
    Sides GetNeighboringEdges(Vec2i tile) const;
    // The sides whose neighbour holds a tile not yet decided in this pass.
    Sides GetIgnorableEdges(Vec2i tile) const;
    // Indices into data->tileTypes, in order, of the types whose edges equal `edges` on every side not
    // ignored and whose weight is above 0. Each appears once: the draw weighs them by `weight`.
    std::vector<int> GetMatchingTileTypes(const Sides& edges, const Sides& ignoreEdges) const;

    void OnCreate() override;
    void OnStart() override;

private:
    bool EnsureReady(const char* pass);
    int TypeIndexOfId(int id) const;  // -1 for a tile outside the set
    int PickWeighted(const std::vector<int>& candidates);
    bool IsCompleted(Vec2i tile) const;

    Random random_;
    bool isSeeded_ = false;
    // Per tile of the layer's bounds (row-major from boundsMin_): decided in the current pass.
    std::vector<uint8_t> completed_;
    Vec2i boundsMin_;
    int boundsW_ = 0, boundsH_ = 0;
    // Per tile id of the layer: the index of its type in the set, or -1.
    mutable std::vector<int> typeOfId_;
    mutable const PatternGeneratorData* typeOfIdFor_ = nullptr;
    // Each fault of the data is told once per ground.
    bool reportedNoData_ = false;
    bool reportedNoLayer_ = false;
    bool reportedNoMatch_ = false;
    bool reportedTooFewForChecker_ = false;
};

}  // namespace pel
