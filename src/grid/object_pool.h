#pragma once
// The pool of short-lived effect objects (dust, splashes, flashes, beam lines, path dots). An effect
// finishes by deactivating its own scene object, which hands it back; the pool reuses inactive objects of
// the asked kind before making new ones from its templates, and empties itself at the end of every level.
// Pooled objects are children of the pool's object, so they outlive the level scene; only the pool
// destroys them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/object.h"
#include "core/registry.h"
#include "levels/level_event_target.h"

namespace pel {

class ObjectPool : public Component, public ILevelEventTarget {
public:
    enum class ObjectType : int32_t {
        DustLarge = 0,
        DustMedium = 1,
        DustSmall = 2,
        TeleporterFlash = 3,
        WaterSplashMedium = 4,
        GateFlash = 5,
        Refraction = 6,
        GateFlashBlue = 7,
        PathIndicator = 8,
        ParticleTrailFlow = 9,
        TeleporterFlashSilver = 10,
        ParticleTrailBurst = 11,
        ParticleTrailBurstBlue = 12,
        DuplicatorTargetGlow = 13,
        BeamPurple = 14,
        BeamRed = 15,
        BeamBlue = 16,
    };
    static constexpr int kObjectTypeCount = 17;

    // ---- set on the scene object ----
    std::vector<TemplateRef> poolObjects;  // one template per ObjectType, indexed by its value

    std::vector<Ref<GameObject>> pool;  // every effect made and not yet destroyed, in creation order
    static Ref<ObjectPool> instance;

    // An active effect of that kind at the position: the first inactive one of the kind, reused, or a new
    // one from its template. Null for a kind outside the list of kinds, or one whose template is missing
    // or cannot be made: reported once per kind, since effects are spawned on every footstep.
    GameObject* Spawn(ObjectType type, Vec3 position, bool forceSpawn = false);
    // Forgets effects that are gone and destroys the inactive ones; active effects stay.
    void ClearPool();

    void OnCreate() override;
    void Begin() override {}
    // Switches every effect off, then clears: the next level starts with an empty pool.
    void End() override;

private:
    // True the first time a kind is reported as unusable, so a bad kind is named once, not every frame.
    bool FirstReport(int kind);
    std::vector<int> reportedKinds_;
    std::vector<std::string> brokenTemplates_;  // templates that could not be made, not tried again
};

PEL_ENUM_NAMES(ObjectPool::ObjectType, {"DustLarge", ObjectPool::ObjectType::DustLarge},
               {"DustMedium", ObjectPool::ObjectType::DustMedium}, {"DustSmall", ObjectPool::ObjectType::DustSmall},
               {"TeleporterFlash", ObjectPool::ObjectType::TeleporterFlash},
               {"WaterSplashMedium", ObjectPool::ObjectType::WaterSplashMedium},
               {"GateFlash", ObjectPool::ObjectType::GateFlash}, {"Refraction", ObjectPool::ObjectType::Refraction},
               {"GateFlashBlue", ObjectPool::ObjectType::GateFlashBlue},
               {"PathIndicator", ObjectPool::ObjectType::PathIndicator},
               {"ParticleTrailFlow", ObjectPool::ObjectType::ParticleTrailFlow},
               {"TeleporterFlashSilver", ObjectPool::ObjectType::TeleporterFlashSilver},
               {"ParticleTrailBurst", ObjectPool::ObjectType::ParticleTrailBurst},
               {"ParticleTrailBurstBlue", ObjectPool::ObjectType::ParticleTrailBurstBlue},
               {"DuplicatorTargetGlow", ObjectPool::ObjectType::DuplicatorTargetGlow},
               {"BeamPurple", ObjectPool::ObjectType::BeamPurple}, {"BeamRed", ObjectPool::ObjectType::BeamRed},
               {"BeamBlue", ObjectPool::ObjectType::BeamBlue})

// Added by the pool to every object it makes: the kind by which the object is reused.
class PoolObject : public Component {
public:
    ObjectPool::ObjectType type = ObjectPool::ObjectType::DustLarge;
};

}  // namespace pel
