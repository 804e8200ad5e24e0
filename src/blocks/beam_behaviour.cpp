/*
 * Walks a beam over the grid every frame and shows the result. OnUpdate picks the start and
 * direction, from the block or from the kept-alive place; UpdateBeam walks the cells, pushing and
 * powering what it meets; PlaceBeamEffects then fits the map marks to the cells walked. The reach
 * comes from the collision manager through currentMaxDistance, so the beam has to be registered
 * there to get a new length. Switching off outside an undo only starts the keep-alive, which
 * OnUpdate later ends through DeactivateBeam.
 */
#include "blocks/beam_behaviour.h"

#include <algorithm>

#include "blocks/beam_collision_manager.h"
#include "blocks/beamable.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene2d/sound_source.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "undo/rewind.h"

namespace pel {

PEL_REGISTER_COMPONENT(BeamBehaviour) {
    type.Inherit<MovableBlockBehaviour>();
    type.Field("beamPS", &BeamBehaviour::beamPS);
    type.Field("beamHitPS", &BeamBehaviour::beamHitPS);
    type.Field("sprayPS", &BeamBehaviour::sprayPS);
    type.Field("beamVFXSprites", &BeamBehaviour::beamVFXSprites);
    type.Field("beamSound", &BeamBehaviour::beamSound);
    type.Field("maxDistance", &BeamBehaviour::maxDistance);
    type.Field("particleDistanceModifier", &BeamBehaviour::particleDistanceModifier);
    type.State("currentMaxDistance", [](const BeamBehaviour& b) { return b.currentMaxDistance; });
    type.State("hitPos", [](const BeamBehaviour& b) { return FieldCodec<Vec2i>::Dump(b.hitPos); });
    type.State("isHit", [](const BeamBehaviour& b) { return b.isHit; });
    type.State("activatesBeamable", [](const BeamBehaviour& b) { return b.activatesBeamable; });
    type.State("beamPSLength", [](const BeamBehaviour& b) { return b.beamPSLength; });
    type.State("isWaiting", [](const BeamBehaviour& b) { return b.isWaiting; });
    type.State("keepBeamAlive", [](const BeamBehaviour& b) { return b.keepBeamAlive; });
    type.State("keepBeamAlivePos", [](const BeamBehaviour& b) { return FieldCodec<Vec2i>::Dump(b.keepBeamAlivePos); });
    type.State("keepBeamAliveDir", [](const BeamBehaviour& b) { return EnumToString(b.keepBeamAliveDir); });
    type.State("keepBeamAliveStartTime", [](const BeamBehaviour& b) { return b.keepBeamAliveStartTime; });
    type.State("previousPushTime", [](const BeamBehaviour& b) { return b.previousPushTime; });
    type.State("hitObject", [](const BeamBehaviour& b) { return b.hitObject ? Json(b.hitObject->name()) : Json(nullptr); });
    type.State("beamedObject", [](const BeamBehaviour& b) {
        return b.beamedObject ? Json(b.beamedObject->name()) : Json(nullptr);
    });
    type.State("isRegistered", [](const BeamBehaviour& b) {
        BeamCollisionManager* m = BeamCollisionManager::instance.get();
        return m && m->FindBeam(&b) != nullptr;
    });
}

namespace {

float Now() { return float(Time::time()); }

void SetShown(const Ref<ParticleEmitter>& ps, bool on) {
    if (ParticleEmitter* p = ps.get()) p->gameObject()->SetActive(on);
}
void Start(const Ref<ParticleEmitter>& ps) {
    if (ParticleEmitter* p = ps.get(); p && !p->isPlaying()) p->Play();
}
void Stop(const Ref<ParticleEmitter>& ps) {
    if (ParticleEmitter* p = ps.get(); p && p->isPlaying()) p->Stop();
}

// The splash and the hum sit under the turning emitter; most frames they are already in place, and
// leaving them be spares working the hierarchy back to a local position.
void MoveTo(GameObject* o, float x, float y) {
    const Vec3 now = o->position();
    if (now.x != x || now.y != y) o->SetPosition({x, y, now.z});
}
void MoveTo(GameObject* o, float x, float y, float z) {
    const Vec3 now = o->position();
    if (now.x != x || now.y != y || now.z != z) o->SetPosition({x, y, z});
}

// Ends particles by zeroing their remaining lifetime rather than removing them from the list. Both
// sides of the comparison are squares, which holds only for a range of zero or more.
void TrimParticles(ParticleEmitter* ps, Vec3 reference, float range) {
    if (!ps) return;
    // Measured in the plane of the grid: z is only the draw depth of the emitter.
    const float range2 = range * range;
    for (Particle& p : ps->particles()) {
        const float dx = p.position.x - reference.x, dy = p.position.y - reference.y;
        if (dx * dx + dy * dy > range2) p.remainingLifetime = 0;
    }
}

}  // namespace

void BeamBehaviour::OnCreate() {
    MovableBlockBehaviour::OnCreate();
    if (!block)
        Log::Warning("BeamBehaviour on '" + gameObject()->name() + "': no MovableBlock on the same object; the beam stays off");
    currentMaxDistance = maxDistance;
}

void BeamBehaviour::OnStart() {
    MovableBlockBehaviour::OnStart();
    RegisterWithManager();
    // An element has one obstacle type, so it matches at most one entry here and the walk collects
    // it once. Elements of a kind not listed are invisible to the beam.
    obstacleTypes = {ObstacleType::Solid, ObstacleType::Blocked, ObstacleType::None};
    // Read before OnUpdate can silence the hum: afterwards the source may report 0, and
    // SetVolume(true) restores this stored value.
    beamVolume = beamSound ? beamSound->volume : 0.f;
    if (block) hitPos = Utils::SnapToGridInt(block->targetPos);
    isWaiting = true;
}

// May be called repeatedly, as OnStart and OnBeginActivate do, because RegisterBeam ignores a
// behaviour it already holds.
void BeamBehaviour::RegisterWithManager() {
    if (BeamCollisionManager* m = BeamCollisionManager::instance.get(); m && block) m->RegisterBeam(this);
}

void BeamBehaviour::DeactivateBeam() {
    ClearMapEffects();
    if (BeamCollisionManager* m = BeamCollisionManager::instance.get()) m->RemoveBeam(this);
    keepBeamAlive = false;
}

void BeamBehaviour::SetVolume(bool volumeOn) {
    if (SoundSource* s = beamSound.get()) s->SetVolume(volumeOn ? beamVolume : 0.f);
}

void BeamBehaviour::OnBeginActivate() {
    // Drops a kept-alive beam that is still running, with its marks and its registration. The new
    // registration below therefore goes to the end of the manager's list, which matters where list
    // order decides.
    DeactivateBeam();
    SetShown(beamPS, true);
    if (SoundSource* s = beamSound.get()) s->Play();
    SetVolume(true);
    // No length until the collision manager has looked at the beam.
    currentMaxDistance = 0;
    RegisterWithManager();
}

void BeamBehaviour::OnEndActivate() {
    SetShown(beamPS, false);
    if (SoundSource* s = beamSound.get()) s->SetVolume(0);
    // An undo ends the beam at once. Otherwise it stays registered and walks on from the cell
    // fixed here, even if the block moves away.
    if (Rewind::isUndoing) {
        DeactivateBeam();
    } else {
        keepBeamAlive = true;
        keepBeamAliveStartTime = Now();
        if (block) keepBeamAlivePos = Utils::SnapToGridInt(block->targetPos);
    }
    // Taken from the end cell of the last walk relative to the kept start, not from the block's
    // present direction. After an undo the value steers nothing, since keepBeamAlive is false.
    keepBeamAliveDir = Utils::Vec2iToDir(hitPos - keepBeamAlivePos);
}

void BeamBehaviour::OnDestroy() {
    // The beam leaves the map and the manager first; an active one then still runs OnEndActivate,
    // which hides the stream and silences the hum.
    ClearMapEffects();
    DeactivateBeam();
    if (isActivated) {
        OnEndActivate();
        isActivated = false;
    }
}

void BeamBehaviour::OnUpdate() {
    CarryWatch();
    if (isWaiting) {
        isWaiting = false;
        return;
    }
    MovableBlock* b = block.get();
    if (!b) return;
    Vec2i dir = Utils::DirToVec2i(b->dir);
    Vec2i start = Utils::SnapToGridInt(b->targetPos);

    // The walk only sets these results and does not clear them, so last frame's values have to go
    // first.
    isHit = false;
    activatesBeamable = false;
    beamPSLength = 0;
    hitObject = nullptr;
    beamedObject = nullptr;
    bool on = isActivated;

    if (keepBeamAlive) {
        // Either limit ends the kept beam. Switched off at 10.0 with its last push at 9.95, it
        // ends at 10.05 unless another push succeeds, and at 10.3 however much it pushes. If the
        // last push is already 0.1 seconds old, it ends on this update. The walk below then covers
        // no cells, which removes the marks.
        const float now = Now();
        if ((now >= keepBeamAliveStartTime + keepBeamAliveTimeMax ||
             now >= previousPushTime + extendKeepBeamAliveTimeOnPush) &&
            !isActivated) {
            DeactivateBeam();
        } else {
            start = keepBeamAlivePos;
            dir = Utils::DirToVec2i(keepBeamAliveDir);
            on = true;
        }
    }

    hitPos = start;
    UpdateBeam(dir, start);

    // Less than the nominal length with nothing Solid met means the manager cut the beam at
    // another one. The walk stopped a cell short of the meeting, so the end moves one cell on and
    // the splash sits there. This also holds while the allowed length is still 0 after switching
    // on.
    const bool shortened = currentMaxDistance < maxDistance && !isHit;
    if (shortened) hitPos += dir * Map::blockSize;

    if (on && (beamPSLength > 0 || shortened || activatesBeamable)) {
        if (shortened || isHit || activatesBeamable) {
            if (ParticleEmitter* hit = beamHitPS.get()) MoveTo(hit->gameObject(), float(hitPos.x) - float(dir.x) * 0.25f,
                                                                float(hitPos.y) - float(dir.y) * 0.25f);
            // A beam that ends on something is drawn half a unit longer, past its last free cell.
            // The particle range below grows with it.
            beamPSLength += 0.5f;
            Start(beamHitPS);
        } else {
            Stop(beamHitPS);
        }
        // Segment k shows while this exceeds k. A length of 4.5 gives 1.75, so segments 0 and 1
        // show; 2 gives 0.5, so only segment 0 does; a bare 0.5 gives -0.25 and none.
        const float shown = beamPSLength * 0.5f - 0.5f;
        for (size_t k = 0; k < beamVFXSprites.size(); ++k)
            if (GameObject* seg = beamVFXSprites[k].get()) seg->SetActive(shown > float(k));
        SetVolume(true);
        if (SoundSource* s = beamSound.get())
            MoveTo(s->gameObject(), float(start.x + hitPos.x) * 0.5f, float(start.y + hitPos.y) * 0.5f, 0.f);
        if (ParticleEmitter* stream = beamPS.get(); stream && !stream->isPlaying()) {
            stream->Play();
            Start(sprayPS);
        }
    } else {
        if (SoundSource* s = beamSound.get()) s->SetVolume(0);
        Stop(beamPS);
        Stop(sprayPS);
        Stop(beamHitPS);
        for (auto& seg : beamVFXSprites)
            if (GameObject* o = seg.get()) o->SetActive(false);
    }

    // Runs for a beam that is off too: its length is then 0, so stray particles beyond
    // particleDistanceModifier die.
    UpdateParticleRange();
}

// With the beam neither on nor kept alive, or without a map, no cell is walked, and the closing
// PlaceBeamEffects call takes away the marks of the last frame.
void BeamBehaviour::UpdateBeam(Vec2i dir, Vec2i startPos) {
    hitPos = startPos;
    walkCells_.clear();
    Map* map = Map::instance.get();
    if ((isActivated || keepBeamAlive) && map) {
        const int step = Map::blockSize;
        GameObject* self = gameObject();
        // A started cell counts as a whole one: with a step of 2, an allowed length of 3 walks two
        // cells, and zero or a negative length walks none. The manager's head-on lengths rely on
        // this rounding.
        for (int d = 0; float(d) < currentMaxDistance; d += step) {
            hitPos += dir * step;
            // The cell as it is now: a push below moves the block's element on at once, but the beam still
            // stops at the block's old cell this frame and follows it on the next.
            // The walk stays on cell centres, so the cell is looked up by its key as it is.
            cellScratch_.clear();
            if (const Map::ElementList* cell = map->mapElements.Find(hitPos))
                for (const MapElementRef& e : *cell)
                    for (ObstacleType t : obstacleTypes)
                        if (e->obstacleType == t) cellScratch_.push_back(e.get());
            for (MapElement* e : cellScratch_) {
                GameObject* src = e->source.get();
                // This beam's own marks of the last frame are still in place: they are not in its way.
                if (src == self && e->effectType == EffectType::Beam && !e->isMovable) continue;
                // Only a push that succeeds renews the time that keeps a switched-off beam alive.
                // Leaning on a block that will not move does not.
                if (e->isMovable && src)
                    if (auto* pushed = src->GetComponent<MovableBlock>())
                        if (pushed->Push(Vec2(dir))) previousPushTime = Now();
                // Comes before the Solid test, so a Solid Beamable is powered and stops the beam
                // as well.
                if (isActivated && src)
                    if (auto* beamable = src->GetComponent<Beamable>()) {
                        activatesBeamable = true;
                        beamable->ReceiveBeam();
                        beamedObject = src;
                    }
                // The loop goes on after a Solid element, so everything else collected from this
                // cell is still pushed and powered; hitObject stays the first Solid one.
                if (e->obstacleType == ObstacleType::Solid) {
                    if (!isHit) hitObject = src;
                    isHit = true;
                }
            }
            // Leaves hitPos on the Solid cell, but that cell is neither counted in the drawn
            // length nor marked with an effect.
            if (isHit) break;
            beamPSLength = float(d + step);
            walkCells_.push_back(hitPos);
        }
    }
    PlaceBeamEffects();
}

void BeamBehaviour::PlaceBeamEffects() {
    Map* map = Map::instance.get();
    if (!map) {
        mapElements.clear();
        return;
    }
    // Marks that left the map (a lift takes every element of the block away, a restart clears the map)
    // cannot be moved back in.
    for (size_t i = mapElements.size(); i-- > 0;)
        if (!map->Contains(mapElements[i].get())) mapElements.erase(mapElements.begin() + long(i));
    // Old marks are reused in order. Three marks and five cells: three are moved and two added.
    // Five marks and three cells: three are moved, and the last two leave the map before the
    // resize drops them from the list.
    const size_t keep = std::min(mapElements.size(), walkCells_.size());
    // A mark already on its cell is left alone, so a steady beam does not touch the map.
    for (size_t i = 0; i < keep; ++i)
        if (map->GetMapElementPos(mapElements[i]) != walkCells_[i]) map->SetMapElementPos(mapElements[i], walkCells_[i]);
    for (size_t i = keep; i < mapElements.size(); ++i) map->RemoveMapElement(mapElements[i]);
    mapElements.resize(keep);
    for (size_t i = keep; i < walkCells_.size(); ++i) AddMapEffect(Vec2(walkCells_[i]), EffectType::Beam);
}

void BeamBehaviour::UpdateParticleRange() {
    MovableBlock* b = block.get();
    if (!b) return;
    // Measured from the block's current position and direction even for a kept beam, whose walk
    // starts at keepBeamAlivePos instead.
    const Vec3 reference = b->currentPos + Utils::DirToVec3(b->dir);
    const float range = beamPSLength + particleDistanceModifier;
    TrimParticles(beamPS.get(), reference, range);
    TrimParticles(sprayPS.get(), reference, range);
}

}  // namespace pel
