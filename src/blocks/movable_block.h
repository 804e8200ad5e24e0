#pragma once
// A block the player can lift, carry, turn and drop, and that beams, pistons and fireworks can push. It
// owns the block's place on the grid (`targetPos`, the cell it rests in or glides to), its facing, and the
// way its sprite floats, bobs, sways and shakes. It never decides a move itself: the carrying logic lifts,
// steers and drops it; beams, pistons and fireworks push it.
//
// At rest and not carried, targetPos is the centre of a cell with z = 0, the drawn position is within 0.5
// of it and the block's map element sits in that cell. While carried the block has no map element.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math.h"
#include "core/object.h"
#include "core/registry.h"
#include "grid/dir.h"

namespace pel {

class BlockData;
class BlockMapElementHandler;
class DirectionalSprites;
class FlashSprite;
class SoundManager;

class MovableBlock : public Component {
public:
    using Dir = pel::Dir;
    enum class BlockType : int32_t {
        Basic = 0,
        Beam = 1,
        Blank = 2,
        Collectible = 3,
        Duplicator = 4,
        Exit = 5,
        Gate = 6,
        GateBlue = 7,
        Piston = 8,
        Receptor = 9,
        ReceptorBlue = 10,
        Teleporter = 11,
        Lock = 12,
        Firework = 13,
    };

    std::vector<Ref<GameObject>> spriteObjs;  // the sprite objects that float and shake (the first renderer's)
    std::vector<float> spriteObjsOriginalZ;   // their local z at rest, same order
    Ref<BlockMapElementHandler> mapHandler;   // on the same object, taken at creation
    Ref<SoundManager> sound;
    Ref<FlashSprite> flashSprite;             // optional, on the same object
    Ref<DirectionalSprites> dirSprites;       // among the children; behaviours change the look through it
    bool isCarried = false;
    float height = 0;    // bob offset of the sprites while carried
    float rotation = 0;  // sway angle in degrees
    float liftTime = 0;
    bool isMoving = false;
    bool isShaking = false;  // a shake suspends the carried float
    Vec3 currentPos;         // the drawn position
    Vec3 pPos;
    // Where the block rests or glides to. Taken from the object's position at creation, because the map
    // registration (before the first frame, in no fixed order with this component) files the block by it.
    Vec3 targetPos;

    // ---- set on the scene object ----
    std::shared_ptr<BlockData> data;
    Dir dir = Dir::Up;
    bool isPushable = false;
    bool isCarryable = true;
    BlockType blockType = BlockType::Basic;

    // Starts carrying; false (with a shake and a sound) when the block stands in a locked cell.
    bool Lift();
    // The carried state without the lock test and the dust: a block that takes another's place in the
    // robot's hands.
    void StartCarrying();
    // Ends carrying in cell `v` (already checked by the carrying logic).
    void DropTo(Vec2i v);
    // One cell along `dir` (a unit step along x or y) when the rules allow; true when the move started.
    bool Push(Vec2 dir);
    void Turn(Dir d) { dir = d; }
    void SetTargetPos(Vec3 v) { targetPos = v; }
    void SetCurrentPos(Vec3 v) { currentPos = targetPos = v; }
    bool GetIsCarried() const { return isCarried; }
    bool GetIsMoving() const { return isMoving; }
    Vec3 GetTargetPos() const { return targetPos; }
    bool GetIsLocked() const;
    void ShakeStart(float shake);
    void ShakeEnd() { isShaking = false; }
    void ResetSpriteTransforms();
    void PlayGroundParticle();

    // The asset in use: `data`, or the built-in values when the template names none.
    const BlockData& Data() const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void FloatStep();
};

PEL_ENUM_NAMES(MovableBlock::BlockType, {"Basic", MovableBlock::BlockType::Basic},
               {"Beam", MovableBlock::BlockType::Beam}, {"Blank", MovableBlock::BlockType::Blank},
               {"Collectible", MovableBlock::BlockType::Collectible},
               {"Duplicator", MovableBlock::BlockType::Duplicator}, {"Exit", MovableBlock::BlockType::Exit},
               {"Gate", MovableBlock::BlockType::Gate}, {"GateBlue", MovableBlock::BlockType::GateBlue},
               {"Piston", MovableBlock::BlockType::Piston}, {"Receptor", MovableBlock::BlockType::Receptor},
               {"ReceptorBlue", MovableBlock::BlockType::ReceptorBlue},
               {"Teleporter", MovableBlock::BlockType::Teleporter}, {"Lock", MovableBlock::BlockType::Lock},
               {"Firework", MovableBlock::BlockType::Firework})

}  // namespace pel
