#pragma once
// Delivers a call to every component of one scene object that implements an interface, the way the
// host delivers its own calls: an object that is gone or inactive gets nothing, a disabled component is
// passed over, and an exception thrown by one receiver is logged without stopping the others.
#include "core/engine.h"
#include "core/object.h"

namespace pel {

template <class Interface, class F>
void DispatchToComponents(GameObject* target, const char* what, F&& call) {
    if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return;
    // Copy first: a receiver may add or destroy components while it runs.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->components())
        if (dynamic_cast<Interface*>(c.get())) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Engine::Guard(what, [&] { call(*dynamic_cast<Interface*>(c)); });
    }
}

}  // namespace pel
