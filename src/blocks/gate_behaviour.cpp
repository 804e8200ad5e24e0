/*
 * Switches a block between passable and solid by changing its sprite, its map obstacle type and
 * its sparks. Activation only clears isClosed and flashes; OnUpdate does the rest by polling
 * isActivated. While the gate is on, the open look and type are applied every frame. Once it is
 * off, closing is tried each frame until the robot is out of the cell, and then happens once.
 */
#include "blocks/gate_behaviour.h"

#include "audio/sound_manager.h"
#include "blocks/movable_block.h"
#include "blocks/presentation/directional_sprites.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"
#include "grid/block_map_element_handler.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "undo/rewind.h"

namespace pel {

PEL_REGISTER_COMPONENT(GateBehaviour) {
    type.Inherit<MovableBlockBehaviour>();
    type.Field("gateOpen", &GateBehaviour::gateOpen);
    type.Field("gateClosed", &GateBehaviour::gateClosed);
    type.Field("flashEffect", &GateBehaviour::flashEffect);
    type.Field("sparkParticles", &GateBehaviour::sparkParticles);
    type.State("isClosed", [](const GateBehaviour& g) { return g.isClosed; });
    type.State("obstacle", [](const GateBehaviour& g) {
        BlockMapElementHandler* h = g.mapHandler.get();
        return h && h->element() ? Json(EnumToString(h->element()->obstacleType)) : Json(nullptr);
    });
}

void GateBehaviour::OnCreate() {
    MovableBlockBehaviour::OnCreate();
    mapHandler = GetComponent<BlockMapElementHandler>();
}

void GateBehaviour::OnBeginActivate() {
    // Clearing the flag lets OnUpdate get past its early return after the gate is switched off;
    // left set, the gate would stay open.
    isClosed = false;
    Flash(true);
}

void GateBehaviour::OnUpdate() {
    CarryWatch();
    if (isActivated) {
        ShowSprite(gateOpen);
        SetObstacle(ObstacleType::Blocked);
        if (ParticleEmitter* p = sparkParticles.get(); p && p->isPlaying()) p->Stop();
        return;
    }
    // The flag starts out false, so a gate that begins switched off goes through the closing steps
    // too, with flash and sound unless an undo is running.
    if (isClosed) return;
    // Never on the robot: a gate switched off while the robot stands in it waits until it has left.
    Map* map = Map::instance.get();
    // A gliding block is tested at the cell it is heading for, not where it is drawn.
    const Vec3 at = block ? block->targetPos : position();
    if (map && map->GetMapElementAt(Utils::SnapToGridInt(at), ObstacleType::Player)) return;
    isClosed = true;
    ShowSprite(gateClosed);
    SetObstacle(ObstacleType::Solid);
    if (ParticleEmitter* p = sparkParticles.get()) p->Play();
    Flash(false);
}

void GateBehaviour::SetObstacle(ObstacleType type) {
    // A carried gate has no element; it takes its type again on the first frame after the drop.
    if (BlockMapElementHandler* h = mapHandler.get()) h->ChangeType(type);
}

void GateBehaviour::ShowSprite(const SpriteRef& sprite) {
    MovableBlock* b = block.get();
    if (DirectionalSprites* ds = b ? b->dirSprites.get() : nullptr) ds->SetSprites(sprite);
}

void GateBehaviour::Flash(bool opening) {
    // States restored by an undo change without effect or sound.
    if (Rewind::isUndoing) return;
    if (ObjectPool* pool = ObjectPool::instance.get()) pool->Spawn(flashEffect, position(), false);
    SoundManager* s = SoundManager::instance.get();
    if (s && s->data) s->Play(opening ? s->data->gateOpen : s->data->gateClose, -1, -1, 0);
}

}  // namespace pel
