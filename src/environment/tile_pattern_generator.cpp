/*
 * Repaints the filled cells of a tile layer, either with a random pattern whose tiles agree along
 * their shared sides or with a fixed plain checker. Both passes go through EnsureReady first,
 * which supplies the layer, the data and the random seed. The pattern pass walks the cells in
 * order and marks each as completed; the neighbour tests read those marks to decide which sides
 * already bind, the matching types are filtered from that, and a weighted draw picks one. Empty
 * cells are never filled, so the ground keeps its shape.
 */
#include "environment/tile_pattern_generator.h"

#include <algorithm>

#include "core/engine.h"
#include "core/log.h"
#include "core/scene.h"
#include "core/tile_layer.h"
#include "environment/simplify_visuals.h"

namespace pel {

PEL_REGISTER_COMPONENT(TilePatternGenerator) {
    type.Field("data", &TilePatternGenerator::data);
    type.State("isPainted", [](const TilePatternGenerator& g) { return g.isPainted; });
}

namespace {

constexpr Vec2i kSide[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // up, right, down, left
// Relies on the order of kSide: the neighbour on the right (1) touches this tile with its left
// side, (1 + 2) % 4 = 3.
constexpr int Opposite(int side) { return (side + 2) % 4; }
constexpr const char* kSideName[4] = {"up", "right", "down", "left"};

std::string Where(const GameObject* o) {
    std::string s = "'" + o->name() + "'";
    if (o->scene() && !o->scene()->path().empty()) s += " of " + o->scene()->path();
    return s;
}

std::string DescribeSides(const TilePatternGenerator::Sides& edges, const TilePatternGenerator::Sides& ignore) {
    std::string s;
    for (int d = 0; d < 4; ++d) {
        if (ignore[size_t(d)]) continue;
        if (!s.empty()) s += ", ";
        s += std::string(kSideName[d]) + (edges[size_t(d)] ? " joined" : " closed");
    }
    return s;
}

}  // namespace

void TilePatternGenerator::OnCreate() { map = GetComponent<TileLayer>(); }

void TilePatternGenerator::OnStart() { PaintOnce(); }

// The flag is set before painting, so a pass that finds no layer or data is not tried again from
// here. Each Generate call forgets the completed cells and repaints from the first one.
void TilePatternGenerator::PaintOnce() {
    if (isPainted) return;
    isPainted = true;
    if (SimplifyVisuals::isDecorationsEnabled) {
        Generate();
        Generate();
    } else {
        GenerateSimple();
    }
}

// Looks for the layer again if creation found none. A false return means the caller must paint
// nothing; each cause is logged once per component.
bool TilePatternGenerator::EnsureReady(const char* pass) {
    if (!map) map = GetComponent<TileLayer>();
    if (!map) {
        if (!reportedNoLayer_)
            Log::Warning(std::string("TilePatternGenerator on ") + Where(gameObject()) +
                         " has no tile layer on its object; the " + pass + " pass paints nothing");
        reportedNoLayer_ = true;
        return false;
    }
    if (!data) {
        if (!reportedNoData_)
            Log::Warning(std::string("TilePatternGenerator on ") + Where(gameObject()) +
                         " has no pattern data; the ground keeps the tiles it was painted with");
        reportedNoData_ = true;
        return false;
    }
    // Seeded once from the engine's generator; later passes carry on the same sequence, so a
    // repaint gives a different pattern.
    if (!isSeeded_) {
        random_.Seed(Engine::Get().random().Next());
        isSeeded_ = true;
    }
    return true;
}

TilePatternGenerator::TileType TilePatternGenerator::GetTileType(const std::string& tile) const {
    if (data)
        for (const TileType& t : data->tileTypes)
            if (t.tile == tile) return t;
    TileType fallback;
    fallback.tile = data ? data->simpleTile : std::string();
    fallback.edges = {true, true, true, true};
    fallback.weight = 0;
    return fallback;
}

// Needs map and data to be set. The id-to-type table is rebuilt when the data object or the number
// of tile names changes; a name listed twice in the data resolves to its first entry, and an
// unknown name or id gives -1.
int TilePatternGenerator::TypeIndexOfId(int id) const {
    const auto& names = map->tileNames();
    if (typeOfIdFor_ != data.get() || typeOfId_.size() != names.size()) {
        typeOfIdFor_ = data.get();
        typeOfId_.assign(names.size(), -1);
        for (size_t n = 1; n < names.size(); ++n)
            for (size_t i = 0; i < data->tileTypes.size(); ++i)
                if (data->tileTypes[i].tile == names[n]) {
                    typeOfId_[n] = int(i);
                    break;
                }
    }
    return id > 0 && size_t(id) < typeOfId_.size() ? typeOfId_[size_t(id)] : -1;
}

// A side is joined when the neighbour's facing side is. An empty neighbour leaves it false, so the
// pattern closes towards open space.
TilePatternGenerator::Sides TilePatternGenerator::GetNeighboringEdges(Vec2i tile) const {
    Sides out{};
    if (!map || !data) return out;
    for (int d = 0; d < 4; ++d) {
        int id = map->GetTileId(tile + kSide[d]);
        if (id == TileLayer::kNoTile) continue;
        int type = TypeIndexOfId(id);
        // A tile outside the set joins on every side.
        out[size_t(d)] = type < 0 || data->tileTypes[size_t(type)].edges[size_t(Opposite(d))];
    }
    return out;
}

bool TilePatternGenerator::IsCompleted(Vec2i t) const {
    int x = t.x - boundsMin_.x, y = t.y - boundsMin_.y;
    if (x < 0 || y < 0 || x >= boundsW_ || y >= boundsH_) return false;
    return completed_[size_t(y) * size_t(boundsW_) + size_t(x)] != 0;
}

// A filled neighbour not yet painted in this pass puts no demand on the tile, since it will be
// fitted to this one later. An empty cell is not ignorable: that side must be closed.
TilePatternGenerator::Sides TilePatternGenerator::GetIgnorableEdges(Vec2i tile) const {
    Sides out{};
    if (!map) return out;
    for (int d = 0; d < 4; ++d) {
        Vec2i n = tile + kSide[d];
        out[size_t(d)] = map->HasTile(n) && !IsCompleted(n);
    }
    return out;
}

std::vector<int> TilePatternGenerator::GetMatchingTileTypes(const Sides& edges, const Sides& ignoreEdges) const {
    std::vector<int> out;
    if (!data) return out;
    for (size_t i = 0; i < data->tileTypes.size(); ++i) {
        const TileType& t = data->tileTypes[i];
        // Types without a positive weight are never drawn, which also keeps the total in
        // PickWeighted above zero.
        if (t.weight <= 0) continue;
        bool fits = true;
        for (size_t d = 0; d < 4 && fits; ++d) fits = ignoreEdges[d] || t.edges[d] == edges[d];
        if (fits) out.push_back(int(i));
    }
    return out;
}

// Candidates must not be empty, or the modulo would divide by zero. With weights 3 and 1 the total
// is 4: r of 0 to 2 falls below zero at the first type, r = 3 at the second.
int TilePatternGenerator::PickWeighted(const std::vector<int>& candidates) {
    // Each type's chance is its share of the candidates' total weight, as if it stood in the list once
    // per unit of weight.
    int64_t total = 0;
    for (int i : candidates) total += data->tileTypes[size_t(i)].weight;
    int64_t r = int64_t(uint64_t(random_.Next()) % uint64_t(total));
    for (int i : candidates) {
        r -= data->tileTypes[size_t(i)].weight;
        if (r < 0) return i;
    }
    return candidates.back();
}

void TilePatternGenerator::Generate() {
    completedTilePositions.clear();
    if (!EnsureReady("pattern")) return;

    TileBounds b = map->cellBounds();
    boundsMin_ = b.min;
    boundsW_ = b.max.x - b.min.x;
    boundsH_ = b.max.y - b.min.y;
    completed_.assign(size_t(std::max(boundsW_, 0)) * size_t(std::max(boundsH_, 0)), 0);

    // Rows bottom to top, each row left to right.
    std::vector<Vec2i> filled;
    // Cells are collected before any is painted, so SetTile does not change the layer while it is
    // being walked.
    map->ForEachTile([&](Vec2i t, int) { filled.push_back(t); });
    completedTilePositions.reserve(filled.size());

    int unmatched = 0;
    Vec2i firstUnmatched;
    Sides firstEdges{}, firstIgnore{};
    for (Vec2i t : filled) {
        completedTilePositions.push_back(t);
        // Row-major index from the lower bounds: with minimum (-2, -1) and width 5, tile (0, 1)
        // lands at 2 * 5 + 2 = 12.
        completed_[size_t(t.y - boundsMin_.y) * size_t(boundsW_) + size_t(t.x - boundsMin_.x)] = 1;
        Sides edges = GetNeighboringEdges(t);
        Sides ignore = GetIgnorableEdges(t);
        std::vector<int> candidates = GetMatchingTileTypes(edges, ignore);
        if (candidates.empty()) {
            // No type of the set fits: the plain tile stands in, and the pass goes on.
            if (unmatched++ == 0) {
                firstUnmatched = t;
                firstEdges = edges;
                firstIgnore = ignore;
            }
            // The cell already counts as completed, so later neighbours must fit whatever tile it
            // now holds.
            if (!data->simpleTile.empty()) map->SetTile(t, data->simpleTile);
            continue;
        }
        map->SetTile(t, data->tileTypes[size_t(PickWeighted(candidates))].tile);
    }
    if (unmatched > 0 && !reportedNoMatch_) {
        reportedNoMatch_ = true;
        Log::Warning("Ground pattern " + data->assetPath + ": no tile type fits tile (" +
                     std::to_string(firstUnmatched.x) + ", " + std::to_string(firstUnmatched.y) + ") of " +
                     Where(gameObject()) + " (" + DescribeSides(firstEdges, firstIgnore) + ")" +
                     (unmatched > 1 ? " nor " + std::to_string(unmatched - 1) + " other tiles" : std::string()) +
                     "; " + (data->simpleTile.empty() ? "they keep their tiles" : "they are painted '" + data->simpleTile + "'"));
    }
}

void TilePatternGenerator::GenerateSimple() {
    completedTilePositions.clear();
    if (!EnsureReady("plain")) return;
    const auto& types = data->tileTypes;
    // The highest entry used below is 5, so six types are needed.
    bool hasChecker = types.size() >= 6;
    if (!hasChecker && !reportedTooFewForChecker_) {
        reportedTooFewForChecker_ = true;
        Log::Warning("Ground pattern " + data->assetPath + " has " + std::to_string(types.size()) +
                     " tile types but the plain checker takes entries 0, 1, 4 and 5; the ground of " +
                     Where(gameObject()) + " is painted '" + data->simpleTile + "' instead");
    }
    std::vector<Vec2i> filled;
    map->ForEachTile([&](Vec2i t, int) { filled.push_back(t); });
    for (Vec2i t : filled) {
        if (!hasChecker) {
            if (!data->simpleTile.empty()) map->SetTile(t, data->simpleTile);
            continue;
        }
        bool xOdd = t.x % 2 != 0, yOdd = t.y % 2 != 0;  // -1 counts as odd
        // Repeats every two cells both ways, without randomness: (2, 2) takes entry 1, (3, 2)
        // entry 0, (3, 3) entry 4 and (2, 3) entry 5.
        size_t i = yOdd ? (xOdd ? 4 : 5) : (xOdd ? 0 : 1);
        map->SetTile(t, types[i].tile);
    }
}

}  // namespace pel
