#pragma once
// The duplicator: a pad linked to blank blocks elsewhere in the level. A block put on the pad (the
// prototype) has every blank replaced, one after the other, by a copy of itself; when the prototype
// leaves the pad every copy (a clone) turns back into its blank, in the cell the clone stands in by then.
// Clones are ordinary blocks that can be lifted, pushed and used, but they are typed Blank, so the undo
// history records them as blanks and rebuilds them by cloning again. Purple lines join the pad to each
// blank or clone. The pad's object is tagged "Duplicator".
#include <cstdint>
#include <vector>

#include "blocks/block_behaviour.h"
#include "core/registry.h"
#include "core/sequence.h"
#include "grid/dir.h"

namespace pel {

class ActivateBehaviorOnEnter;
class LineSegments;
class SoundSource;

class DuplicatorBehaviour : public BlockBehaviour {
public:
    enum class State : int32_t {
        BLANKS = 0,       // idle, the blanks are shown
        CLONING = 1,      // the cloning sequence runs
        CLONES_DONE = 2,  // every clone is in place
    };

    State state = State::BLANKS;
    // ---- set on the scene object ----
    Ref<GameObject> outline;             // shown while cloning and cloned
    float conversionCoolDownTime = 0;    // seconds after the last clone before the clones count as done
    std::vector<Ref<GameObject>> blanks; // the blank blocks, in order (the undo history also sets them)

    std::vector<Ref<GameObject>> clones;      // clone i replaces blanks[i]
    std::vector<Ref<LineSegments>> beamFX;    // one line per blank, index-aligned with blanks
    Ref<ActivateBehaviorOnEnter> onEnter;     // the block trigger on the same object, taken at creation
    Ref<SoundSource> audioSource;             // the hum on the same object, taken at creation
    float pitchLow = 1;                       // hum pitch while idle
    float pitchHigh = 1.2f;                   // hum pitch while cloning and cloned
    // Each clone takes the direction of the blank it replaces (set by the undo history so that restored
    // clones face the way they were left; cleared when a cloning finishes).
    bool restoreCloneDir = false;
    Ref<GameObject> prototype;                // the topmost object of the block on the pad

    // The trigger switches the flag; the per-frame step polls it.
    void OnBeginActivate() override {}
    void OnEndActivate() override {}

    Sequence BlanksToClones();
    Sequence SpawnClone(int i, Dir dir);
    void ClonesToBlanks();
    // For the undo history, on the duplicator it replaces: every blank goes, and so do the lines.
    void DestroyBlanks();

    // Whether the robot stands in the cell of blank i (the cell its block rests in or glides to).
    bool IsPlayerOnBlank(size_t i) const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};

PEL_ENUM_NAMES(DuplicatorBehaviour::State, {"BLANKS", DuplicatorBehaviour::State::BLANKS},
               {"CLONING", DuplicatorBehaviour::State::CLONING},
               {"CLONES_DONE", DuplicatorBehaviour::State::CLONES_DONE})

}  // namespace pel
