#pragma once
// Running water over the level's blocks, for the look of it: from each source point the water falls
// straight down, splits left and right where it lands on something solid, runs along the top, falls
// again over the edges and ends at the water level (y = -6). Where a run meets a wall it spills down
// over the front of the block it runs on.
//
// The water is a tree of straight segments, one per map cell it passes, each drawn by one stretched
// sprite of `spriteTemplate` (a sprite hanging one unit down from its pivot at scale 1). The solid cells
// come from the ShadowCasters on the stream's object or a parent. When the player moves a block, the
// segments whose cell it now fills or whose support it took away are removed, the flow grows again from
// their parents, and their cut-off children drain away.
//
// With the water option off the sprites are hidden; the flow goes on.
//
// The flow advances once per physics step. Once every head has stopped and the solid cells stay as they
// are, a step does nothing at all and no sprite is touched: only a changed map starts it again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/math.h"
#include "core/object.h"

namespace pel {

class ShadowCasters;

class Stream : public Component {
public:
    // One straight segment of water.
    struct StreamLine {
        Vec2 pos;          // the head: the moving end
        Vec2 originPos;    // the tail: where the segment starts
        Vec2i gridPos;     // the map cell the segment belongs to
        Vec2 vel;          // down (0, -1), right (1, 0) or left (-1, 0)
        std::shared_ptr<StreamLine> source;  // the parent; none for a root
        bool isOnFront = false;   // runs down over the front of solid cells, not through open space
        Ref<GameObject> sprite;   // draws the segment
        bool isFlowing = true;    // the head still advances
        bool isDestroyed = false; // removed from the stream
        // Internal bookkeeping.
        bool wasSupported = false;  // a run that has lain on something solid (see the support test)
        bool isDrawn = false;       // the sprite shows the segment as it is now
        int rootOf = -1;            // for a root: the index of its source
        float Length() const { return Vec2(pos.x - originPos.x, pos.y - originPos.y).Length(); }
    };
    using Line = std::shared_ptr<StreamLine>;

    static constexpr float waterLevel = -6.0f;  // a head never advances to y <= waterLevel
    // More segments than any level needs; a runaway layout stops growing here instead of taking the frame.
    static constexpr size_t maxSegments = 2000;
    // What the flow can follow per physics step: a head must move, and by at most half a cell.
    static constexpr float minSpeed = 0.001f, maxSpeed = 1.0f;
    static constexpr float minThickness = 0.001f, maxThickness = 0.25f;

    // ---- set on the scene object ----
    std::vector<Vec2> sources;
    Vec2 speed;  // per physics step, the head moves by (vel.x * speed.x, vel.y * speed.y)
    TemplateRef spriteTemplate;
    float thickness = 0.0625f;  // look-ahead distance and the unit of the shortest segment

    // ---- run-time state ----
    std::vector<Line> streams;  // every live segment, in creation order
    Ref<ShadowCasters> sc;
    Ref<GameObject> segmentHolder;  // child holding the segments' sprites; hidden with the water option

    // A segment may be where the caster set says: normal water only off casters, on-front water only
    // on them.
    bool CanFlowTo(Vec2 pos, bool isOnFront) const;
    // A new segment with its head at pos, appended to `streams`, its tail at the parent's head.
    Line AddStream(Vec2 pos, Vec2 vel, const Line& source, bool isOnFront, Vec2i gridPos);
    Line AddStream(Vec2 pos, Vec2 vel, const Line& source, bool isOnFront);

    // One physics step of the flow. Returns false when there was nothing to do (the water has settled
    // and the solid cells are as they were).
    bool Step();
    // Puts the sprites of the segments that changed since the last call where their segments are.
    void PlaceSprites();

    // True while any head advances or any cut-off segment is still draining.
    bool isSettled() const { return isSettled_; }
    int flowingCount() const;
    // How many steps did work, and how many sprites were placed, since the stream began (for tests and
    // the benchmarks that show a still stream costs nothing).
    uint64_t busySteps() const { return busySteps_; }
    uint64_t spritePlacements() const { return spritePlacements_; }

    void OnCreate() override;
    void OnFixedUpdate() override { Step(); }
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void CheckTuning();
    bool FindCasters();
    void SeedRoots();
    void Visit(size_t index);
    void Flow(const Line& s);
    void Remove(size_t index);
    void Moved(const Line& s);
    static bool IsMoving(const StreamLine& s);
    void HideSprite(StreamLine& s);
    // The head's last advance ends at the obstacle: thickness short of the border between the head's
    // cell and the next along vel. Returns the head moved there (never backwards).
    Vec2 RestAtBorder(const StreamLine& s) const;
    std::string Where() const;

    uint64_t seenCasterVersion_ = 0;
    bool hasSeenCasters_ = false;
    bool isSettled_ = false;
    bool removedThisStep_ = false;
    std::vector<Line> undrawn_;  // segments whose sprite must be placed again
    uint64_t busySteps_ = 0;
    uint64_t spritePlacements_ = 0;
    // Which sources have their root alive, and which were found inside a solid cell (told once each).
    std::vector<Line> roots_;
    std::vector<bool> reportedBlockedSource_;
    bool reportedNoCasters_ = false;
    bool reportedTooMany_ = false;
    // Sprites of removed segments, hidden and kept for the next segment, so a re-route makes no objects.
    std::vector<Ref<GameObject>> spare_;
};

}  // namespace pel
