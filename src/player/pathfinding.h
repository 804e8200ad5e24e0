#pragma once
// Click-to-move for the robot: a short walkable route from the robot's cell towards a target cell,
// shown as a trail of dots and then walked by feeding the movement a horizontal input each frame, just
// as a key or stick would. The search knows the robot's moves: a step left or right, a fall, a climb
// onto a ledge one cell high, a turn after a vertical move and a float up an upward beam. It is a
// breadth-first search without a visited set, kept cheap by hard limits on expansions and route length.
// A click on the ground stands for the cell on top of it. A target that no walk reaches, however long,
// gets no route at all: the robot stays where it is and the refusal marker shows on the clicked cell for
// a moment (walking to the nearest cell took the robot into a wall it could never pass). A target that
// is reachable but beyond the search's limits still gets the route to the closest cell found.
//
// Positions are cell centres in world units (multiples of Map::blockSize), as Movement::centerGridPos.
#include <deque>
#include <vector>

#include "core/math.h"
#include "core/object.h"

namespace pel {

class Map;
class Movement;

// One node of the search tree; the route is a chain of them from the robot's cell to the goal.
struct Step {
    Vec2i pos;
    int direction = 1;        // the walk input used while heading here: +1 right, -1 left
    Step* parent = nullptr;   // null for the two roots on the robot's cell
    int length = 0;           // moves from the root
    int distance = 1000;      // Manhattan distance to the target; 1000 until the step is moved
    Ref<GameObject> pathIndicator1;  // dot on the cell
    Ref<GameObject> pathIndicator2;  // dot half-way to the next step of the route
};

class Pathfinding : public Component {
public:
    // ---- set on the scene object ----
    bool debug = false;  // log each search result and outline the route
    Ref<GameObject> refusalMarker;  // shown on a clicked cell the robot cannot reach (none: only the sound)
    float refusalTime = 0.6f;       // seconds the refusal marker stays

    static constexpr int Iterations = 200;       // expansions per search
    static constexpr int MaxLength = 20;         // steps this long are not expanded
    static constexpr float onPathCoolDownTime = 0.2f;  // seconds off the route that still count as on it

    Ref<Movement> movement;  // on this object or a parent, taken before the first frame
    Ref<Map> map;
    Vec2i target;
    // While searching: every step made, in creation order. Afterwards: the route, robot's cell first.
    std::vector<Step*> steps;
    bool isWalkingOnPath = false;
    float onPathTime = 0;   // game time the robot was last seen on a route cell
    bool wasNudging = false;

    Pathfinding();

    // A click: cancels a walk in progress (the target is then ignored), otherwise searches a route; a cell
    // that cannot be reached is refused.
    void SetTarget(Vec2i v);
    // The refusal of cell `v`: the failed sound, and the marker there for refusalTime.
    void ShowRefusal(Vec2i v);
    bool isRefusalShown() const;
    void StopPathfinding();
    void ResetPath();
    void CreatePath();

    Step* AddStep(Step* parent, bool reverse);
    void UpdateStepPos(Step* step, Vec2i v);
    void EnableIndicators(Step* step, float delay1, float delay2);
    void DisableIndicators(Step* step, float delay1, float delay2);

    // The two halves of a frame, open for tests.
    void UpdatePlayerPath();
    void UpdatePlayerMovement();

    // Expansions made by the last search.
    int lastIterations() const { return lastIterations_; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    bool Solid(Vec2i c) const;
    bool Free(Vec2i c) const { return !Solid(c); }
    bool UpwardBeamAt(Vec2i c) const;
    // Whether any walk of the robot's moves leads from `from` to `goal`: a flood over the same moves
    // that visits each cell once per way and manner of arrival and has no length limit. True also when
    // the flood runs past its own bound without an answer.
    bool CanReach(Vec2i from, Vec2i goal) const;
    Step* NewStep();
    void ShowRoute();
    void DrawDebug() const;

    std::deque<Step> store_;        // owns every step of the last search (stable addresses)
    std::vector<Step*> frontier_;   // first-in first-out, read from frontierHead_
    size_t frontierHead_ = 0;
    int lastIterations_ = 0;
    bool warnedNoMovement_ = false;
    float refusalEndTime_ = -1;  // game time the marker goes; below 0 while it is not shown
    Vec2i refusedCell_;
};

}  // namespace pel
