#pragma once
// Lifting, carrying and dropping blocks. Carry sits on a child of the player (the "carry object", at the
// centre of the robot's cell) and holds the carried block and the facing vector; four CarrySelector
// children, one per direction, each aim at the cell on their side, and the one matching the facing shows
// the marker there. "Use" goes to that selector.
#include <cstdint>
#include <vector>

#include "core/math.h"
#include "core/object.h"
#include "grid/dir.h"

namespace pel {

class CarrySelector;
class Movement;
class MovementPitchSensitivty;
class PanelFlash;
class ParticleEmitter;
class Rewind;
class SoundManager;
class SoundSource;
class SpriteAnimator;

class Carry : public Component {
public:
    // ---- set on the scene object ----
    Vec3 carryOffset;                 // where the carried block hovers, relative to the facing cell
    Ref<ParticleEmitter> hoverFX;     // runs under the carried block
    Ref<Rewind> rewind;               // the undo history, told before every lift
    Ref<PanelFlash> panelFlash;       // blinks the placement area on a drop outside it (none: the instance)
    Ref<SpriteAnimator> blockFlash;   // played at the selector when a block is lifted

    // ---- taken before the first frame ----
    Ref<Movement> movement;           // from the parent object
    Ref<SoundSource> hoverLoop;       // the looping hum on this object, paused while nothing is carried
    std::vector<Ref<CarrySelector>> selectors;  // among the children, in hierarchy order
    Ref<SoundManager> sound;
    Ref<MovementPitchSensitivty> movementPitch;  // on this object: bends the hum with the block's speed

    // ---- state, readable by others ----
    Ref<GameObject> carriedBlock;
    bool canLift = false;
    bool canDrop = false;
    Vec3 direction;                   // (1,0,0), (-1,0,0), (0,1,0) or (0,-1,0)
    bool wasDirectionChanged = false;
    int64_t previousDropFrame = 0;    // last frame in which the drop conditions held
    float verticalLookStartTime = 0;  // when the present up or down look began; -1 while facing sideways
    bool isHoverLoopPlaying = false;
    Vec2i droppedBlockPosition;       // cell of the last successful drop
    // Raised while an undo turns the robot back to the facing of its snapshot: that turn is the level
    // being put back, not one of the player's, so it plays no turning cue.
    bool isFacingRestored = false;

    // The "Use" action: handed to the selector that matches the facing.
    void LiftOrDrop();
    // With skipStoreRewindState the lift takes no undo snapshot (an undo putting a block back in hand).
    void LiftBlock(GameObject* o, bool skipStoreRewindState);
    void DropBlockTo(Vec2i pos, Dir dir);
    bool CanBlockBeDroppedTo(Vec2i pos);
    void TurnCarriedBlock(Dir dir);
    void SetFacing(Vec3 newDirection);
    void SetFacing(float f) { SetFacing(Vec3(f, 0, 0)); }
    // Facing right again at a level's start: no sound, and no facing change for the lift test to wait out.
    void ResetFacing();
    // The game time at which the present up or down look began, or -1 while facing sideways.
    float VerticalLookStartTime();
    // Destroys the block in hand (an undo rebuilds it).
    void RemoveCarriedBlock();
    // Puts `o` into the hands where the block held now hovers, silently and without a snapshot; the
    // caller disposes of the block it replaces (a clone turning back into its blank while carried).
    void ReplaceCarriedBlock(GameObject* o);
    // The robot's Carry that holds `block`, if any.
    static Carry* HoldingBlock(const GameObject* block);

    void OnStart() override;
    void OnUpdate() override;

private:
    void Hover(GameObject* block);
    PanelFlash* Flash() const;
    // Whether a sideways drop at `pos` puts the block into the cell the robot stands in, so that the
    // robot has to step back out of its way.
    bool IsDropIntoOwnCell(const Movement& m, Vec2i pos) const;
};

}  // namespace pel
