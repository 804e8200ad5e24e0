#include "blocks/movable_block.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_manager.h"
#include "blocks/block_behaviour.h"
#include "blocks/block_data.h"
#include "blocks/presentation/directional_sprites.h"
#include "blocks/presentation/flash_sprite.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/tween/scene_tweens.h"
#include "core/ui/operations.h"
#include "grid/block_map_element_handler.h"
#include "grid/map.h"
#include "grid/object_pool.h"
#include "grid/utils.h"

namespace pel {

PEL_REGISTER_OPERATION(MovableBlock, "ShakeStart", &MovableBlock::ShakeStart);

PEL_REGISTER_COMPONENT(MovableBlock) {
    type.Field("data", &MovableBlock::data);
    type.Field("dir", &MovableBlock::dir);
    type.Field("isPushable", &MovableBlock::isPushable);
    type.Field("isCarryable", &MovableBlock::isCarryable);
    type.Field("blockType", &MovableBlock::blockType);
    type.State("targetPos", [](const MovableBlock& b) { return FieldCodec<Vec3>::Dump(b.targetPos); });
    type.State("targetCell", [](const MovableBlock& b) { return FieldCodec<Vec2i>::Dump(Utils::SnapToGridInt(b.targetPos)); });
    type.State("currentPos", [](const MovableBlock& b) { return FieldCodec<Vec3>::Dump(b.currentPos); });
    type.State("isCarried", [](const MovableBlock& b) { return b.isCarried; });
    type.State("isMoving", [](const MovableBlock& b) { return b.isMoving; });
    type.State("isShaking", [](const MovableBlock& b) { return b.isShaking; });
}

namespace {

void PlaySlot(SoundManager* s, AudioData::Sound AudioData::*slot) {
    if (s && s->data) s->Play((*s->data).*slot, -1, -1, 0);
}

void Spawn(ObjectPool::ObjectType type, Vec3 at) {
    if (ObjectPool* pool = ObjectPool::instance.get()) pool->Spawn(type, at, false);
}

}  // namespace

const BlockData& MovableBlock::Data() const { return data ? *data : BlockData::Fallback(); }

void MovableBlock::OnCreate() {
    targetPos = position();
    // Also here, not only before the first frame: an undo lifts a block it has just made, before that
    // block's first frame, and the lock test reads the drawn position.
    currentPos = targetPos;
    mapHandler = GetComponent<BlockMapElementHandler>();
    dirSprites = gameObject()->GetComponentInChildren<DirectionalSprites>(true);
    flashSprite = GetComponent<FlashSprite>();
    sound = SoundManager::instance;
    if (!data)
        Log::Warning("MovableBlock on '" + gameObject()->name() + "' has no BlockData; using the built-in values");
}

void MovableBlock::OnStart() {
    if (auto* r = gameObject()->GetComponentInChildren<SpriteRenderer>()) spriteObjs.push_back(r->gameObject());
    spriteObjsOriginalZ.clear();
    for (auto& o : spriteObjs) spriteObjsOriginalZ.push_back(o ? o->transform().localPosition().z : 0.f);
    currentPos = targetPos = position();
    sound = SoundManager::instance;
}

void MovableBlock::OnUpdate() {
    if (isCarried && !isShaking) FloatStep();
    const bool wasAway = Vec3::Distance(targetPos, currentPos) >= 0.5f;
    // An exponential approach; the factor stops at 1, so a frame longer than 1 / floatSpeed (a stalled
    // window, a long headless frame) lands the block instead of flinging it past its cell.
    currentPos += (targetPos - currentPos) * std::min(1.f, Data().floatSpeed * Time::deltaTime());
    gameObject()->SetPosition(currentPos);
    if (!isCarried && Vec3::Distance(targetPos, currentPos) < 0.5f) {
        // Also after a glide that arrived within the one frame it started in.
        if (isMoving || wasAway)
            if (auto* h = mapHandler.get()) h->Move(Utils::SnapToGridInt(targetPos));
        isMoving = false;
        return;
    }
    isMoving = true;
}

void MovableBlock::FloatStep() {
    const BlockData& d = Data();
    const float dt = Time::deltaTime();
    height = d.bobRange * std::sin((float(Time::time()) - liftTime) * d.bobSpeed);
    const Vec3 here = position();
    const Vec3 moved = pPos - here;
    if (dt > 0) rotation += (moved.x >= 0 ? 1.f : -1.f) * moved.Length() * d.rotationMultiplier / dt;
    rotation *= d.rotationDampening;
    for (auto& ref : spriteObjs)
        if (GameObject* o = ref.get()) {
            o->transform().SetLocalPosition({0, height, d.floatZOffset});
            o->transform().SetLocalRotationZ(rotation);
        }
    pPos = here;
}

bool MovableBlock::GetIsLocked() const {
    Map* map = Map::instance.get();
    return map && map->GetMapEffectAt(Utils::SnapToGridInt(currentPos), EffectType::Lock) != nullptr;
}

bool MovableBlock::Lift() {
    if (GetIsLocked()) {
        // Every block held in the lock's cell trembles, not only the one asked for.
        if (Map* map = Map::instance.get()) {
            const Map::ElementList cell = map->GetMapElementsAt(Utils::SnapToGridInt(currentPos));
            for (auto& e : cell)
                if (e->isMovable)
                    if (GameObject* src = e->source.get())
                        if (auto* b = src->GetComponent<MovableBlock>()) b->ShakeStart(0.5f);
        }
        PlaySlot(sound.get(), &AudioData::failed);
        return false;
    }
    PlayGroundParticle();
    StartCarrying();
    return true;
}

void MovableBlock::StartCarrying() {
    isCarried = true;
    height = 0;
    rotation = 0;
    pPos = position();
    liftTime = float(Time::time());
    if (auto* h = mapHandler.get()) {
        // A block lifted before its first frame (an undo putting it back into the robot's hands) must not
        // register itself afterwards.
        h->skipAddOnStart = true;
        h->Remove();
    }
}

void MovableBlock::DropTo(Vec2i v) {
    targetPos = Vec3(float(v.x), float(v.y), 0);
    isCarried = false;
    if (auto* h = mapHandler.get()) h->Add();
    ResetSpriteTransforms();
    PlayGroundParticle();
}

bool MovableBlock::Push(Vec2 d) {
    if (!isPushable || GetIsLocked() || isCarried || isMoving) return false;
    const Vec3 snapped = Utils::SnapToGrid(currentPos);
    const Vec3 off = targetPos - snapped;
    if (off.x * off.x + off.y * off.y + off.z * off.z >= 9.9999994e-11f) return false;

    const Vec3 here = position();
    const float step = float(Map::blockSize);
    const Vec3 dest = Utils::SnapToGrid(Vec3(here.x + d.x * step, here.y + d.y * step, 0));
    const Vec2i destCell = Utils::SnapToGridInt(dest);
    Map* map = Map::instance.get();
    if (!map) return false;
    BlockMapElementHandler* h = mapHandler.get();
    // An open gate (Blocked) may be pushed into the robot; a Solid block may not.
    const bool ignorePlayer = h && h->element() && h->element()->obstacleType == ObstacleType::Blocked;
    if (map->IsBlockPlacementBlockedAt(destCell, gameObject(), ignorePlayer)) return false;
    std::vector<BlockBehaviour*> behaviours;
    gameObject()->GetComponents(behaviours);
    for (BlockBehaviour* b : behaviours)
        if (!b->CanMoveWithBlock(d)) return false;

    ShakeStart(1);
    PlaySlot(sound.get(), &AudioData::blockPush);
    targetPos = Vec3(dest.x, dest.y, 0);
    // The cell is taken now, before the glide, so nothing else can claim it on the way.
    if (h) h->Move(destCell);
    return true;
}

void MovableBlock::ShakeStart(float shake) {
    if (FlashSprite* f = flashSprite.get()) f->StartFlash();
    const BlockData& d = Data();
    Ref<MovableBlock> self(this);
    for (auto& ref : spriteObjs) {
        GameObject* o = ref.get();
        if (!o) continue;
        CompleteTweens(o, false);
        isShaking = true;
        ShakeLocalPosition(o, d.shakeTime, Vec3(d.shakeAmp * shake, d.shakeAmp * shake, 0), d.shakeVibrato, 90, false,
                           true);
        // The shake ends however the tween ends. Completing a block's tweens by target (as
        // ResetSpriteTransforms and the next shake do) skips completion callbacks, so ending the shake
        // only on completion would leave isShaking raised and the carried block stuck without its float
        // until some later shake happened to finish.
        ShakeLocalRotationZ(o, d.shakeRotationTime, d.shakeRotationAmp * shake, d.shakeRotationVibrato, 90, true)
            .OnComplete([self] {
                if (MovableBlock* b = self.get()) b->ShakeEnd();
            })
            .OnKill([self] {
                if (MovableBlock* b = self.get()) b->ShakeEnd();
            });
    }
}

void MovableBlock::ResetSpriteTransforms() {
    height = 0;
    rotation = 0;
    for (size_t i = 0; i < spriteObjs.size(); ++i) {
        GameObject* o = spriteObjs[i].get();
        if (!o) continue;
        CompleteTweens(o, false);
        o->transform().SetLocalPosition({0, 0, i < spriteObjsOriginalZ.size() ? spriteObjsOriginalZ[i] : 0.f});
        o->transform().SetLocalRotationZ(0);
    }
    // Every shake was just cut short: none is running any more.
    isShaking = false;
}

void MovableBlock::PlayGroundParticle() {
    Map* map = Map::instance.get();
    if (!map || !map->IsMapSolidAt(targetPos + Vec3(0, -float(Map::blockSize), 0))) return;
    if (!map->GetMapEffectAt(Utils::SnapToGridInt(targetPos), EffectType::Water)) {
        Spawn(ObjectPool::ObjectType::DustLarge, {targetPos.x, targetPos.y - 1, targetPos.z - 1.5f});
    } else {
        const Vec3 p = position();
        Spawn(ObjectPool::ObjectType::WaterSplashMedium, {p.x, p.y + 0.5f, p.z - 1.5f});
    }
}

}  // namespace pel
