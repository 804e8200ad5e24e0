/*
 * Lends out effect objects and gets them back without a return call: Spawn searches the pool for a
 * switched-off object of the wanted kind and otherwise instantiates that kind's template under the
 * pool's own object. The kind written into PoolObject at creation is what later searches match on.
 * Failures are remembered by kind and by template path, which keeps repeated requests from
 * flooding the log. At level end the effects are switched off first, because ClearPool spares
 * whatever is still active.
 */
#include "grid/object_pool.h"

#include <algorithm>
#include <string>

#include "core/engine.h"
#include "core/log.h"
#include "core/scene_builder.h"

namespace pel {

namespace {
template <class T>
bool Contains(const std::vector<T>& list, const T& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}
}  // namespace

Ref<ObjectPool> ObjectPool::instance;

PEL_REGISTER_COMPONENT(ObjectPool) {
    type.Field("poolObjects", &ObjectPool::poolObjects);
    type.State("pool", [](const ObjectPool& p) {
        int live = 0;
        // Counts pooled objects that still exist, switched off or not; entries whose object was
        // destroyed add nothing.
        for (auto& r : p.pool) live += r ? 1 : 0;
        return live;
    });
}

PEL_REGISTER_COMPONENT(PoolObject) { type.Field("type", &PoolObject::type); }

void ObjectPool::OnCreate() {
    if (!instance) {
        // The first pool to be created wins. A later one destroys its whole scene object, not just
        // this component.
        instance = this;
    } else if (instance.get() != this) {
        Engine::Destroy(gameObject());
    }
}

GameObject* ObjectPool::Spawn(ObjectType type, Vec3 position, bool forceSpawn) {
    // With forceSpawn the search is skipped, so a new object is made even when an idle one of the
    // kind is waiting.
    if (!forceSpawn) {
        for (auto& ref : pool) {
            GameObject* o = ref.get();
            // Entries of destroyed objects are stepped over here and stay in the list until
            // ClearPool drops them.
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
    const int index = int(type);
    if (index < 0 || index >= kObjectTypeCount) {
        if (FirstReport(index))
            Log::Error("ObjectPool on '" + gameObject()->name() + "': unknown effect kind " + std::to_string(index) +
                       " (kinds run from 0 to " + std::to_string(kObjectTypeCount - 1) + "); nothing spawned");
        return nullptr;
    }
    // The list may be shorter than the number of kinds: with 10 templates, kinds 10 to 16 end here
    // instead of reading past the end.
    if (size_t(index) >= poolObjects.size() || poolObjects[size_t(index)].empty()) {
        if (FirstReport(index))
            Log::Error("ObjectPool on '" + gameObject()->name() + "': no template for " + EnumToString(type) +
                       " (poolObjects needs one template per kind, in kind order)");
        return nullptr;
    }
    const TemplateRef& t = poolObjects[size_t(index)];
    // Compared by path, so several kinds sharing one failing template all stop here after the
    // first failure.
    if (Contains(brokenTemplates_, t.path)) return nullptr;
    GameObject* o = Instantiate(t, position, gameObject());
    if (!o) {
        // The builder has said what is wrong with the template. It would fail the same way on every
        // footstep, so it is not tried again.
        brokenTemplates_.push_back(t.path);
        Log::Error("ObjectPool on '" + gameObject()->name() + "': the template '" + t.path + "' for " +
                   EnumToString(type) + " could not be made; that effect is left out");
        return nullptr;
    }
    o->transform().SetRotationZ(0);
    // A template may already carry a PoolObject; the pool's kind wins, on the component reuse looks at.
    auto* po = o->GetComponent<PoolObject>();
    if (!po) po = o->AddComponent<PoolObject>();
    po->type = type;
    pool.emplace_back(o);
    return o;
}

bool ObjectPool::FirstReport(int kind) {
    if (Contains(reportedKinds_, kind)) return false;
    reportedKinds_.push_back(kind);
    return true;
}

void ObjectPool::ClearPool() {
    // Runs from the back because erasing entry i shifts only the entries after it, which have
    // already been handled.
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
