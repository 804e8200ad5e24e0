#pragma once
// The undo history. It keeps a stack of snapshots of the level's movable blocks and of the robot, and the
// "Undo" action puts the newest one back and drops it. Snapshots are taken only at the two moments that
// make an undo step: just before the robot lifts a block and just after the Atom is taken. Walking is not
// recorded, so an undo puts the robot back where it stood when the snapshot was taken.
//
// A snapshot holds positions, directions, kinds and flags only, never references to scene objects: an
// undo destroys every movable block and rebuilds each from its template (`blockTemplates`, indexed by
// block type), so nothing is patched in place and nothing stale survives.
//
// "Redo" takes back an undo: each undo first keeps the configuration it leaves in a redo stack, and a
// redo restores the newest of those (keeping, in turn, what it leaves as an undo step). Any new step
// (a lift, the Atom taken) starts a new line of play, so it drops every redo.
//
// A restart is itself a step: the configuration just before it is pushed when the restart begins and
// the history survives the reload, so one undo after a restart brings the level back as it was. Only
// leaving the level drops the history.
//
// Sits on the grid map's object in the level-common scene (the Atom finds it there); a level-event target.
#include <cstdint>
#include <string>
#include <vector>

#include "blocks/movable_block.h"
#include "core/assets.h"
#include "core/input/input_system.h"
#include "core/math.h"
#include "core/object.h"
#include "grid/dir.h"
#include "levels/level_event_target.h"

namespace pel {

class UndoTransition;

class Rewind : public Component, public ILevelEventTarget {
public:
    // One block in a snapshot.
    struct SavedBlock {
        Vec2i pos;                   // the cell the block rests in or is gliding to
        Dir dir = Dir::Up;
        MovableBlock::BlockType blockType = MovableBlock::BlockType::Basic;
        bool isActivated = false;    // gates and receptors: switched on; piston: arm out; exit: Atom taken
        Vec2i behaviourTargetPosition;  // teleporters: the cell of the partner; (0, 0) otherwise
        bool isCarried = false;      // in the robot's hands when the snapshot was taken
        std::string name;            // the block's object name, so a rebuilt block reads as the same one
    };

    // One snapshot.
    struct State {
        std::vector<SavedBlock> blocks;  // in capture order
        Vec2i playerPos;                 // the robot's cell, lowered by one unit: the feet's height
        Vec3 playerDir;                  // the carry facing
        float playerFacing = 1;          // the robot's left or right (-1, +1), also while it looks up or down
        bool isDuplicatorActivated = false;
    };

    // ---- the history ----
    std::vector<State> savedStates;  // oldest first; no upper bound, emptied when the level ends
    std::vector<State> redoStates;   // what each undo left, newest last; emptied by any new step
    Ref<GameObject> player;          // cached by FindPlayer
    InputPlayer inputPlayer;         // input player 0, taken before the first frame

    // True while the history is not empty (the on-screen undo button greys out otherwise).
    static inline bool canRewind = false;
    // Raised by a restore and lowered two frames later, so that mechanisms skip their sounds, flashes
    // and waits while the rebuilt level settles.
    static inline bool isUndoing = false;
    static inline int32_t previousUndoFrame = 0;  // frame of the latest restore

    // ---- set on the scene object ----
    std::vector<TemplateRef> blockTemplates;  // entry i builds a block of type i (the pad for 4)
    Ref<UndoTransition> undoTransition;       // the wipe played on every restore

    // Pushes a snapshot of the present configuration: a new step, so the redo stack empties.
    void SaveState();
    static void StoreMovableBlock(GameObject* o, State& newState, bool isCarried);
    // Restores the newest snapshot; with an empty history only the refusal sound plays.
    void LoadState();
    // Takes back the newest undo; with nothing undone only the refusal sound plays.
    void RedoState();
    // The rebuilding step of LoadState.
    void PlaceNewBlocks();
    GameObject* FindPlayer();

    // The history survives a restart (whose End pushes the configuration it leaves); any other End drops it.
    void Begin() override;
    void End() override;

    void OnStart() override;
    void OnUpdate() override;

private:
    // `atFlightEnd`: a robot in flight between teleporters counts where it will land, not in mid-air.
    State CaptureState(bool atFlightEnd);
    // Rebuilds the level from the newest entry of `from` and drops that entry, with the wipe and sound.
    void Restore(std::vector<State>& from);
    void PlaceBlocksOf(std::vector<State>& from);
    GameObject* MakeBlock(const SavedBlock& b);
    bool warnedNoTransition_ = false;
};

// Switches its own object off in every frame in which an undo is settling: decorations and hints that
// must not outlive the first undo.
class DisableOnRewind : public Component {
public:
    void OnUpdate() override;
};

}  // namespace pel
