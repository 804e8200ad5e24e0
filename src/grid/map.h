#pragma once
// The grid map: what occupies every cell of the level. Tiles, blocks, the player and the effects of
// mechanisms register elements here, and everything that needs to know what is where asks the map rather
// than the renderer or the physics. One map lives in the level-common scene, reached through `instance`.
//
// Cell keys are the world coordinates of a cell's centre (both even). Lookups that take a key use it as
// given (exact key) unless noted "snapped": those re-snap the key first, so any integer point finds the
// cell that contains it. Lookups that take a world position always snap it.
//
// Order is part of the contract: within a cell, elements stay in arrival order (a moved element goes to
// the end of its new cell); cells are visited in the order in which each first received an element since
// the last ClearMap. An emptied cell stays (as an empty cell) until ClearMap.
#include <array>
#include <vector>

#include "core/object.h"
#include "grid/cell_map.h"
#include "grid/map_element.h"
#include "levels/level_event_target.h"

namespace pel {

class MovableBlock;

class Map : public Component, public ILevelEventTarget {
public:
    using ElementList = std::vector<MapElementRef>;

    // ---- set on the scene object ----
    bool debug = false;  // outline every occupied cell each frame (through the debug line sink)
    int waterY = 0;      // cell y of the water row
    int waterW = 0;      // half-width of the water row in world units

    static Ref<Map> instance;
    static constexpr int blockSize = 2;

    CellMap mapElements;
    ElementList temp;  // the one result list of GetMapEffectsAt

    ~Map() override;

    // ---- single-cell queries (no allocation, except the lists documented as new) ----
    // Snapped. The cell's own list (read only), or an empty list when the cell does not exist.
    const ElementList& GetMapElementsAt(Vec2i pos) const;
    // Snapped. A new list: each element once per matching entry of `types` (so [Solid, Solid] lists every
    // Solid element twice).
    ElementList GetMapElementsAt(Vec2i pos, const std::vector<ObstacleType>& types) const;
    ElementList GetMapElementsAt(Vec2i pos, ObstacleType type) const;
    // Exact key. The first element of that obstacle type or effect, or null.
    MapElementRef GetMapElementAt(Vec2i pos, ObstacleType type) const;
    MapElementRef GetMapEffectAt(Vec2i pos, EffectType effectType) const;
    // Exact key. Refills and returns `temp`: the same list every call, so use it before calling again.
    const ElementList& GetMapEffectsAt(Vec2i pos, EffectType effectType);
    bool IsMapSolidAt(Vec2i pos) const;  // exact key
    bool IsMapSolidAt(Vec3 pos) const;
    // Only the first Solid element of the cell is consulted.
    bool AreShadowRaycastsBlockedAt(Vec2 pos) const;
    // True outside the placement area (no Panel element at the exact key), or when the snapped cell holds a
    // Blocked, Solid or (unless ignorePlayer) Player element whose source is not ignoreObject.
    bool IsBlockPlacementBlockedAt(Vec2i pos, const GameObject* ignoreObject, bool ignorePlayer) const;
    bool IsBlockPlacementBlockedAt(Vec3 pos, const GameObject* ignoreObject, bool ignorePlayer) const;
    // No Panel at the exact key, or any Blocked or Solid element in the snapped cell. Player elements do not count.
    bool IsBlockPlacementBlockedByNonPlayerAt(Vec2i pos) const;
    bool IsMapBlockedAt(Vec2i pos) const;  // snapped: any Blocked or Solid element
    bool IsMapEmptyAt(Vec2i pos) const;    // exact key: no Solid element
    // Snapped. The block of the first movable element (despite the name, one block), or null.
    MovableBlock* GetMovableBlocksAt(Vec2i pos) const;
    bool ContainsMovableBlockAt(Vec2i pos) const;  // snapped
    MovableBlock* GetMovableBlockAt(Vec2 pos) const;
    // The blocks in the four neighbour cells of the cell containing pos, in Dir order; null where none.
    std::array<MovableBlock*, 4> GetAdjacentMovableBlocks(Vec2 pos) const;

    // ---- whole-map queries ----
    ElementList GetAllMapElements() const;          // cell by cell, each cell in order
    std::vector<GameObject*> GetAllMovableBlocks() const;  // distinct sources of movable elements, same order
    // The cell holding the element; (0, 0) when it is in no cell of this map.
    Vec2i GetMapElementPos(const MapElement* e) const;
    Vec2i GetMapElementPos(const MapElementRef& e) const { return GetMapElementPos(e.get()); }
    bool Contains(const MapElement* e) const { return e && e->place_.map == this; }

    // ---- changes ----
    // Adds to the cell with exactly this key (no snapping), making the cell when needed.
    MapElementRef AddMapElement(GameObject* source, Vec2i pos, ObstacleType obstacle, EffectType effect,
                                bool ignoreShadowRays = false);
    MapElementRef AddMapElement(GameObject* source, Vec2 pos, ObstacleType obstacle, EffectType effect,
                                bool ignoreShadowRays = false);
    // At the cell of the source's MovableBlock targetPos (where a moving block is heading), else of its position.
    MapElementRef AddMapElement(GameObject* source, ObstacleType obstacle, EffectType effect,
                                bool ignoreShadowRays = false);
    // Every element whose source is this object, from every cell.
    void RemoveMapElement(const GameObject* source);
    void RemoveMapElement(const MapElement* e);
    void RemoveMapElement(const MapElementRef& e) { RemoveMapElement(e.get()); }
    // Moves the element to the end of the cell with exactly this key; an element in no cell stays out.
    void SetMapElementPos(const MapElement* e, Vec2i pos);
    void SetMapElementPos(const MapElementRef& e, Vec2i pos) { SetMapElementPos(e.get(), pos); }
    void ClearMap();
    // Counts every change that can alter which cells stop light: a Solid element added, removed, moved or
    // retyped, and every ClearMap. Whatever is built from the solid cells (shadows, streams) rebuilds only
    // when this moves on.
    uint64_t solidVersion() const { return solidVersion_; }
    // For code that retypes an element in place (to or from Solid).
    void NoteSolidChange() { ++solidVersion_; }
    // The water row: one Water effect per cell from x = -waterW to waterW at y = waterY.
    void AddWater();

    // ---- host calls and level events ----
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void Begin() override;
    void End() override;

private:
    void DetachAll();
    uint64_t solidVersion_ = 1;
    void Outline(Vec2i key, Color col, float sizeFactor) const;
};

}  // namespace pel
