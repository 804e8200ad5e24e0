#pragma once
// Calls into the host's table of operations callable by name (core/ui/operations.h) for game code: a
// binding names a target object and an operation "Type.Operation", and runs it on the first component of
// that type (or a subtype) on the target. Level data wires events with the same bindings (see
// BlockBehaviourEvents); code that must call a component it cannot include does it through here too.
//
//   onBeginActivate = [{ target = @"Relay A", operation = "BlockActivator.SendActivate" }]
#include <string>
#include <vector>

#include "core/object.h"
#include "core/registry.h"
#include "core/ui/operations.h"

namespace pel {

struct EventBinding {
    Ref<GameObject> target;
    std::string operation;
};
PEL_RECORD_CODEC(EventBinding)

class Operations {
public:
    // Registers a component method that takes nothing, as "typeName.opName". PEL_REGISTER_OPERATION does
    // the same at namespace scope.
    template <class T, class C, class R>
    static void Add(const std::string& typeName, const std::string& opName, R (C::*fn)()) {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<C, T>);
        OperationInfo info;
        info.typeName = typeName;
        info.name = typeName + "." + opName;
        info.findTarget = [](GameObject* o) -> Component* { return o ? o->GetComponent<T>() : nullptr; };
        info.invoke = [fn](Component* c, const OperationValue&) { (dynamic_cast<T*>(c)->*fn)(); };
        OperationRegistry::Get().Add(std::move(info));
    }
    static bool Exists(std::string_view name) { return OperationRegistry::Get().Find(name) != nullptr; }
};

// Calls every binding in order. An empty target is skipped; an unknown operation, or a target without the
// operation's component, is reported (naming `owner`, the object whose event fired) and skipped.
void InvokeBindings(const std::vector<EventBinding>& bindings, const GameObject* owner);

}  // namespace pel
