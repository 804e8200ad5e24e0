#pragma once
// Beams do not pass through each other. Once a frame the manager simulates every registered beam on the
// grid, finds where beams run into each other's paths and tells each beam how long it may be this frame
// (BeamBehaviour::SetCurrentMaxDistance). Beams crossing at a right angle both stop short of the crossing
// cell; beams meeting head-on share the cells between them and meet in one cell near the middle; parallel
// beams never stop each other. One manager lives in the level-common scene, reached through `instance`,
// and forgets every beam on a level change.
//
// A beam reads the length written in the same frame or in the previous one, whichever of the two updates
// runs first.
#include <memory>
#include <vector>

#include "core/math.h"
#include "core/object.h"

namespace pel {

class BeamBehaviour;
class MovableBlock;

class BeamCollisionManager : public Component {
public:
    struct Beam {
        Ref<BeamBehaviour> behaviour;
        Ref<MovableBlock> block;       // the beam's block, taken at registration
        Vec2i vDir;                    // unit direction this frame
        bool isResolved = false;       // the path is final for now
        std::vector<Vec2i> positions;  // simulated cells from the block outwards, first = the cell in front
        Beam* collidingBeam = nullptr; // the beam whose path this one ran into
        Vec2i start;                   // the cell the last simulation started from
        // The map does not change while the manager works, and a beam may be simulated several times a
        // frame as collisions are passed back: which of its cells are solid is looked up once a frame.
        int solidChecked = 0;          // cells along the path looked up so far this frame
        int solidAt = 0;               // the first solid one among them (1-based), 0 for none

        // The path is a straight run of cells from `start`, so membership is a little arithmetic
        // rather than a search.
        bool PathContains(Vec2i pos) const;
    };

    static Ref<BeamCollisionManager> instance;
    // Simulations per frame before the resolution gives up (and says so) for that frame.
    static constexpr int kMaxIterations = 101;

    // ---- set on the scene object ----
    // The longest simulated beam in world units: a beam is simulated for at most maxDistance / blockSize cells.
    int maxDistance = 0;

    // Registered beams in registration order. Entries stay put in memory while registered, so
    // collidingBeam links stay valid within a frame.
    std::vector<std::unique_ptr<Beam>> beams;

    // Appends the beam unless it is already registered.
    void RegisterBeam(BeamBehaviour* behaviour);
    // Removes the first entry of this beam.
    void RemoveBeam(const BeamBehaviour* behaviour);
    // Forgets every beam: the level they belonged to has been unloaded.
    void ClearBeamCollisions();

    // The per-frame resolution.
    void UpdateCollisions();
    void SimulateBeam(Beam& beam);
    static void BackPropagateCollision(Beam& beam, Beam& other);
    Beam* GetFirstUnresolvedBeam();
    Beam* FindBeam(const BeamBehaviour* behaviour) const;

    void OnCreate() override;
    void OnUpdate() override { UpdateCollisions(); }

private:
    std::vector<const Beam*> handled_;  // reused every frame by the length step
    void WarnIterationsReached(const Beam* last);
    void EraseAt(size_t i);
};

}  // namespace pel
