#include "grid/object_pool.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/scene_builder.h"

namespace pel {

Ref<ObjectPool> ObjectPool::instance;

PEL_REGISTER_COMPONENT(ObjectPool) {
    type.Field("poolObjects", &ObjectPool::poolObjects);
    type.State("pool", [](const ObjectPool& p) {
        int live = 0;
        for (auto& r : p.pool) live += r ? 1 : 0;
        return live;
    });
}

PEL_REGISTER_COMPONENT(PoolObject) { type.Field("type", &PoolObject::type); }

void ObjectPool::OnCreate() {
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        Engine::Destroy(gameObject());
    }
}

GameObject* ObjectPool::Spawn(ObjectType type, Vec3 position, bool forceSpawn) {
    if (!forceSpawn) {
        for (auto& ref : pool) {
            GameObject* o = ref.get();
            if (!o || o->activeSelf()) continue;
            auto* po = o->GetComponent<PoolObject>();
            if (!po) {
                Log::Warning("Pooled object missing PoolObject: " + o->name());
                continue;
            }
            if (po->type != type) continue;
            // Switched on before it is moved, so the effect's enable call sees its old place and can reset.
            o->SetActive(true);
            o->SetPosition(position);
            return o;
        }
    }
    int index = int(type);
    if (index < 0 || size_t(index) >= poolObjects.size() || poolObjects[size_t(index)].empty()) {
        uint32_t bit = index >= 0 && index < 32 ? 1u << index : 0u;
        if (missingReported_ & bit) return nullptr;
        missingReported_ |= bit;
        Log::Error("ObjectPool on '" + gameObject()->name() + "': no template for " + EnumToString(type) +
                   " (poolObjects needs one template per kind, in kind order)");
        return nullptr;
    }
    GameObject* o = Instantiate(poolObjects[size_t(index)], position, gameObject());
    if (!o) return nullptr;  // the template is missing or broken; the builder said so
    o->transform().SetRotationZ(0);
    // A template may already carry a PoolObject; the pool's kind wins, on the component reuse looks at.
    auto* po = o->GetComponent<PoolObject>();
    if (!po) po = o->AddComponent<PoolObject>();
    po->type = type;
    pool.emplace_back(o);
    return o;
}

void ObjectPool::ClearPool() {
    for (size_t i = pool.size(); i-- > 0;) {
        GameObject* o = pool[i].get();
        if (!o) {
            pool.erase(pool.begin() + std::ptrdiff_t(i));
        } else if (!o->activeInHierarchy()) {
            pool.erase(pool.begin() + std::ptrdiff_t(i));
            Engine::Destroy(o);
        }
    }
}

void ObjectPool::End() {
    for (auto& ref : pool)
        if (GameObject* o = ref.get()) o->SetActive(false);
    ClearPool();
}

}  // namespace pel
