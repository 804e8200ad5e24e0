/*
 * Keeps a list of occupants for each grid cell and answers questions about who is where. Adding an
 * element appends it to its cell and writes the map and the cell's index into the element's
 * place_, so moving, removing or locating it later goes straight to one cell. Taking an element
 * out resets that link, and adding, moving or removing a Solid one raises solidVersion_, which
 * tells users of the solid cells to rebuild. Single-cell queries either use the key as given or go
 * through GetMapElementsAt, which snaps it first. Water is laid at OnStart and laid again at
 * Begin.
 */
#include "grid/map.h"

#include <algorithm>
#include <cstdint>

#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/log.h"
#include "grid/utils.h"

namespace pel {

Ref<Map> Map::instance;

PEL_REGISTER_COMPONENT(Map) {
    type.Field("debug", &Map::debug);
    type.CellField("waterY", &Map::waterY);
    type.CellField("waterW", &Map::waterW);
    type.State("cellCount", [](const Map& m) { return int(m.mapElements.size()); });
}

namespace {

// GetMapElementsAt returns a reference, so a missing cell needs an empty list that outlives the
// call.
const Map::ElementList kEmpty;

// Wider than any level by far; a larger value is a typing slip that would otherwise flood the map.
constexpr int kMaxWaterHalfWidth = 4096;

bool IsObstacle(const MapElement& e, ObstacleType t) { return e.obstacleType == t; }
bool IsBlockedOrSolid(const MapElement& e) {
    return e.obstacleType == ObstacleType::Blocked || e.obstacleType == ObstacleType::Solid;
}

// Accepts the null that a lookup gives for a missing cell, so callers can pass the result of Find
// unchecked. The returned pointer leads into the cell's list and holds good only until that list
// changes.
const MapElementRef* FirstWhere(const Map::ElementList* list, auto&& pred) {
    if (!list) return nullptr;
    for (auto& e : *list)
        if (pred(*e)) return &e;
    return nullptr;
}

Vec2i CellOf(Vec2 pos) { return Utils::SnapToGridInt(Vec3(pos.x, pos.y, 0)); }

Color DebugColour(ObstacleType t) {
    switch (t) {
        case ObstacleType::None: return {0, 1, 0, 1};
        case ObstacleType::Solid: return {1, 1, 1, 1};
        case ObstacleType::Panel: return {0.5f, 0.5f, 0.5f, 1};
        case ObstacleType::Blocked: return {0, 1, 1, 1};
        case ObstacleType::Player: return {1, 0, 0, 1};
    }
    // Reached by a value outside the enumerators, which is drawn white like Solid.
    return {1, 1, 1, 1};
}

// A steady pseudo-random factor in [0.8, 1.2] per element index, so the debug outlines do not flicker.
float SteadyJitter(uint32_t index) {
    // Unsigned arithmetic wraps, so the multiplications and shifts just scramble the bits and
    // spread neighbouring indexes apart. The low 24 bits divided by their maximum give 0 to 1,
    // which is then scaled: index 0 hashes to 0 and yields 0.8.
    uint32_t h = index * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return 0.8f + 0.4f * float(h & 0xFFFFFF) / float(0xFFFFFF);
}

}  // namespace

Map::~Map() { DetachAll(); }

// Components may hold handles that outlive the map or its contents. Without the reset, such an
// element would still point at this map and Contains would answer true for a cell that no longer
// holds it.
void Map::DetachAll() {
    for (auto& cell : mapElements.cells())
        for (auto& e : cell.elements)
            if (e->place_.map == this) e->place_.Reset();
}

void Map::Outline(Vec2i key, Color col, float sizeFactor) const {
    float side = float(blockSize) * sizeFactor;
    Utils::DrawDebugRect(Vec2(key), {side, side}, col);
}

// ---- single-cell queries ----

const Map::ElementList& Map::GetMapElementsAt(Vec2i pos) const {
    // The result is the cell's live list, not a copy, so a caller must not add to or remove from
    // that cell while looping over it.
    Vec2i key = Utils::SnapToGrid(pos);
    if (debug) Outline(key, {1, 1, 0, 1}, 1.f);
    const ElementList* list = mapElements.Find(key);
    return list ? *list : kEmpty;
}

Map::ElementList Map::GetMapElementsAt(Vec2i pos, const std::vector<ObstacleType>& types) const {
    ElementList out;
    // The cell is the outer loop, so the result follows arrival order and not the order of types:
    // a cell holding Solid then Panel, asked for [Panel, Solid], gives Solid, Panel.
    for (auto& e : GetMapElementsAt(pos))
        for (ObstacleType t : types)
            if (e->obstacleType == t) out.push_back(e);
    return out;
}

Map::ElementList Map::GetMapElementsAt(Vec2i pos, ObstacleType type) const {
    ElementList out;
    for (auto& e : GetMapElementsAt(pos))
        if (e->obstacleType == type) out.push_back(e);
    return out;
}

MapElementRef Map::GetMapElementAt(Vec2i pos, ObstacleType type) const {
    if (debug) Outline(pos, {1, 1, 0, 1}, 1.f);
    auto* e = FirstWhere(mapElements.Find(pos), [type](const MapElement& m) { return IsObstacle(m, type); });
    return e ? *e : nullptr;
}

MapElementRef Map::GetMapEffectAt(Vec2i pos, EffectType effectType) const {
    if (debug) Outline(pos, {1, 1, 0, 1}, 1.f);
    auto* e = FirstWhere(mapElements.Find(pos), [effectType](const MapElement& m) { return m.effectType == effectType; });
    return e ? *e : nullptr;
}

const Map::ElementList& Map::GetMapEffectsAt(Vec2i pos, EffectType effectType) {
    if (debug) Outline(pos, {1, 1, 0, 1}, 1.f);
    // Clearing keeps the vector's capacity, so repeated calls stop allocating once the list has
    // grown enough.
    temp.clear();
    if (const ElementList* list = mapElements.Find(pos))
        for (auto& e : *list)
            if (e->effectType == effectType) temp.push_back(e);
    return temp;
}

bool Map::IsMapSolidAt(Vec2i pos) const {
    if (debug) Outline(pos, {1, 1, 0, 1}, 1.f);
    return FirstWhere(mapElements.Find(pos), [](const MapElement& m) { return IsObstacle(m, ObstacleType::Solid); });
}

bool Map::IsMapSolidAt(Vec3 pos) const { return IsMapSolidAt(Utils::SnapToGridInt(pos)); }

bool Map::AreShadowRaycastsBlockedAt(Vec2 pos) const {
    Vec2i key = CellOf(pos);
    auto* e = FirstWhere(mapElements.Find(key), [](const MapElement& m) { return IsObstacle(m, ObstacleType::Solid); });
    return e && !(*e)->ignoreShadowRaycasts;
}

bool Map::IsBlockPlacementBlockedAt(Vec2i pos, const GameObject* ignoreObject, bool ignorePlayer) const {
    // Outside the placement area nothing may be put down, not even the block that stood there.
    if (!FirstWhere(mapElements.Find(pos), [](const MapElement& m) { return IsObstacle(m, ObstacleType::Panel); }))
        return true;
    for (auto& e : GetMapElementsAt(pos)) {
        bool blocks = IsBlockedOrSolid(*e) || (!ignorePlayer && e->obstacleType == ObstacleType::Player);
        // Sources are compared by identity, so a block asking about the cell it already occupies
        // is not stopped by its own Blocked element, while another object's element there still
        // counts.
        if (blocks && e->source.get() != ignoreObject) return true;
    }
    return false;
}

bool Map::IsBlockPlacementBlockedAt(Vec3 pos, const GameObject* ignoreObject, bool ignorePlayer) const {
    return IsBlockPlacementBlockedAt(Utils::SnapToGridInt(pos), ignoreObject, ignorePlayer);
}

bool Map::IsBlockPlacementBlockedByNonPlayerAt(Vec2i pos) const {
    if (!FirstWhere(mapElements.Find(pos), [](const MapElement& m) { return IsObstacle(m, ObstacleType::Panel); }))
        return true;
    for (auto& e : GetMapElementsAt(pos))
        if (IsBlockedOrSolid(*e)) return true;
    return false;
}

bool Map::IsMapBlockedAt(Vec2i pos) const {
    for (auto& e : GetMapElementsAt(pos))
        if (IsBlockedOrSolid(*e)) return true;
    return false;
}

bool Map::IsMapEmptyAt(Vec2i pos) const { return !IsMapSolidAt(pos); }

MovableBlock* Map::GetMovableBlocksAt(Vec2i pos) const {
    for (auto& e : GetMapElementsAt(pos)) {
        if (!e->isMovable) continue;
        GameObject* src = e->source.get();
        // The search ends at the first movable element even if its source is gone or has no
        // MovableBlock. The result is then null although ContainsMovableBlockAt says true for the
        // same cell.
        return src ? src->GetComponent<MovableBlock>() : nullptr;
    }
    return nullptr;
}

bool Map::ContainsMovableBlockAt(Vec2i pos) const {
    for (auto& e : GetMapElementsAt(pos))
        if (e->isMovable) return true;
    return false;
}

MovableBlock* Map::GetMovableBlockAt(Vec2 pos) const { return GetMovableBlocksAt(CellOf(pos)); }

std::array<MovableBlock*, 4> Map::GetAdjacentMovableBlocks(Vec2 pos) const {
    Vec2i c = CellOf(pos);
    std::array<MovableBlock*, 4> out{};
    // Directions are unit steps while cells lie blockSize apart, hence the scaling: from the cell
    // (4, 2) the Right neighbour is (6, 2). The cast relies on Dir running from 0 to 3, which also
    // makes the array index the direction.
    for (int d = 0; d < 4; ++d) out[size_t(d)] = GetMovableBlocksAt(c + Utils::DirToVec2i(Dir(d)) * blockSize);
    return out;
}

// ---- whole-map queries ----

Map::ElementList Map::GetAllMapElements() const {
    ElementList out;
    for (auto& cell : mapElements.cells()) out.insert(out.end(), cell.elements.begin(), cell.elements.end());
    return out;
}

std::vector<GameObject*> Map::GetAllMovableBlocks() const {
    std::vector<GameObject*> out;
    for (auto& cell : mapElements.cells())
        for (auto& e : cell.elements) {
            if (!e->isMovable) continue;
            GameObject* src = e->source.get();
            // An object may own several movable elements; the linear search lists it once, at its
            // first appearance, and keeps cell order.
            if (src && std::find(out.begin(), out.end(), src) == out.end()) out.push_back(src);
        }
    return out;
}

Vec2i Map::GetMapElementPos(const MapElement* e) const {
    // (0, 0) is also a real cell key, so a caller who must tell the two apart asks Contains first.
    if (!Contains(e)) return {0, 0};
    return mapElements.at(e->place_.cell).key;
}

// ---- changes ----

MapElementRef Map::AddMapElement(GameObject* source, Vec2i pos, ObstacleType obstacle, EffectType effect,
                                 bool ignoreShadowRays) {
    auto e = std::make_shared<MapElement>(obstacle, effect, source, ignoreShadowRays);
    // The stored index stays usable because emptied cells are kept until ClearMap. No check is
    // made for an earlier element of the same source, so registering twice gives two elements.
    // isMovable starts false and is left to the caller to set.
    uint32_t cell = mapElements.GetOrAdd(pos);
    mapElements.at(cell).elements.push_back(e);
    e->place_.map = this;
    e->place_.cell = cell;
    if (obstacle == ObstacleType::Solid) ++solidVersion_;
    return e;
}

MapElementRef Map::AddMapElement(GameObject* source, Vec2 pos, ObstacleType obstacle, EffectType effect,
                                 bool ignoreShadowRays) {
    return AddMapElement(source, CellOf(pos), obstacle, effect, ignoreShadowRays);
}

MapElementRef Map::AddMapElement(GameObject* source, ObstacleType obstacle, EffectType effect, bool ignoreShadowRays) {
    if (!source) {
        Log::Error("Map.AddMapElement: no source object given; nothing was added");
        return nullptr;
    }
    // A block that is gliding already owns the cell it is heading for.
    Vec3 at = source->position();
    if (auto* block = source->GetComponent<MovableBlock>()) at = block->targetPos;
    return AddMapElement(source, Utils::SnapToGridInt(at), obstacle, effect, ignoreShadowRays);
}

void Map::RemoveMapElement(const GameObject* source) {
    if (!source) return;
    // An object has no list of its elements, so every cell is scanned. Once the source is
    // destroyed its reference reads null and can no longer match here.
    for (auto& cell : mapElements.cells())
        std::erase_if(cell.elements, [&](const MapElementRef& e) {
            if (e->source.get() != source) return false;
            // std::erase_if applies the predicate exactly once per element, so counting and
            // resetting inside it happen once for each element removed. The others keep their
            // order.
            if (e->obstacleType == ObstacleType::Solid) ++solidVersion_;
            e->place_.Reset();
            return true;
        });
}

void Map::RemoveMapElement(const MapElement* e) {
    if (!Contains(e)) return;
    auto& list = mapElements.at(e->place_.cell).elements;
    auto it = std::find_if(list.begin(), list.end(), [e](const MapElementRef& r) { return r.get() == e; });
    if (it == list.end()) return;
    if ((*it)->obstacleType == ObstacleType::Solid) ++solidVersion_;
    (*it)->place_.Reset();
    list.erase(it);  // may free the element when the map held the last handle: e is not used after this
}

void Map::SetMapElementPos(const MapElement* e, Vec2i pos) {
    if (!Contains(e)) return;
    uint32_t from = e->place_.cell;
    // Cells are carried across this call as indexes, since it may add a cell; the reference to the
    // old list is taken only afterwards.
    uint32_t to = mapElements.GetOrAdd(pos);
    // Append first, then drop the old occurrence: moving within the same cell sends the element to the end.
    auto& oldList = mapElements.at(from).elements;
    auto it = std::find_if(oldList.rbegin(), oldList.rend(), [e](const MapElementRef& r) { return r.get() == e; });
    if (it == oldList.rend()) return;
    // A copied handle, because the append below may reallocate the very list that the iterator
    // points into.
    MapElementRef keep = *it;
    mapElements.at(to).elements.push_back(keep);
    // Searching from the front finds the old occurrence even when both cells are the same: moving
    // A in [A, B, C] gives [A, B, C, A] and then [B, C, A].
    auto first = std::find(oldList.begin(), oldList.end(), keep);
    oldList.erase(first);
    keep->place_.cell = to;
    if (keep->obstacleType == ObstacleType::Solid) ++solidVersion_;
}

void Map::ClearMap() {
    // Must come before Clear, since it finds the elements by walking the cells. Cell indexes begin
    // anew afterwards, so a stale one could name a different cell.
    DetachAll();
    mapElements.Clear();
    temp.clear();
    ++solidVersion_;
}

void Map::AddWater() {
    int half = waterW;
    if (half > kMaxWaterHalfWidth) {
        Log::Warning("Map on '" + gameObject()->name() + "': waterW " + std::to_string(half) + " is wider than " +
                     std::to_string(kMaxWaterHalfWidth) + "; the water row is cut there");
        half = kMaxWaterHalfWidth;
    }
    // One step is one cell: waterW 4 gives x = -4, -2, 0, 2, 4, waterW 0 a single cell, and a
    // negative value none. The 64-bit counter lets even the smallest int be negated without
    // overflow.
    for (int64_t x = -int64_t(half); x <= half; x += 2)
        AddMapElement(gameObject(), Vec2i(int32_t(x), waterY), ObstacleType::None, EffectType::Water, false);
}

// ---- host calls ----

void Map::OnCreate() {
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        // The first map keeps the role; a later one takes its whole scene object with it, not just
        // this component.
        Engine::Destroy(gameObject());
    }
}

void Map::OnStart() { AddWater(); }

void Map::OnUpdate() {
    if (!debug) return;
    // The counter runs across all cells, so an element keeps its outline size while the map is
    // unchanged. Sizes range from 1.6 to 2.4 units, which helps separate several elements sharing
    // a cell.
    uint32_t i = 0;
    for (auto& cell : mapElements.cells())
        for (auto& e : cell.elements) Outline(cell.key, DebugColour(e->obstacleType), SteadyJitter(i++));
}

// A restart clears the map, water included, so the row is laid again. AddWater does not look for
// existing water and relies on that clearing to avoid doubled elements.
void Map::Begin() { AddWater(); }
void Map::End() {}

}  // namespace pel
