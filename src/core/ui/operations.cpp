/*
 * Keeps a table of component operations by name and calls them with one tagged value. A call by
 * name looks up the entry and hands it to the static Invoke, which a caller already holding an
 * entry can use directly. That one checks the target, the component and the kind of value before
 * running anything, and each refusal logs a warning and returns false.
 */
#include "core/ui/operations.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"

namespace pel {

const char* OperationParamName(OperationParam p) {
    switch (p) {
        case OperationParam::None: return "nothing";
        case OperationParam::Bool: return "a bool";
        case OperationParam::Int: return "an int";
        case OperationParam::Float: return "a float";
        case OperationParam::String: return "a string";
        case OperationParam::Object: return "an object";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// Each overload sets `kind` together with the one field that belongs to it. Kinds are compared
// without conversion later, so Of(1) does not fit a float parameter.
OperationValue OperationValue::Of(bool b) {
    OperationValue v;
    v.kind = OperationParam::Bool;
    v.boolean = b;
    return v;
}
OperationValue OperationValue::Of(int i) {
    OperationValue v;
    v.kind = OperationParam::Int;
    v.integer = i;
    return v;
}
OperationValue OperationValue::Of(float f) {
    OperationValue v;
    v.kind = OperationParam::Float;
    v.number = f;
    return v;
}
OperationValue OperationValue::Of(std::string s) {
    OperationValue v;
    v.kind = OperationParam::String;
    v.text = std::move(s);
    return v;
}
OperationValue OperationValue::Of(GameObject* o) {
    OperationValue v;
    v.kind = OperationParam::Object;
    v.object = o;
    return v;
}

// Built on first use, so registrations running as static initialisers in other source files find
// it ready in whatever order they run.
OperationRegistry& OperationRegistry::Get() {
    static OperationRegistry ops;
    return ops;
}

void OperationRegistry::Add(OperationInfo info) {
    auto it = byName_.find(info.name);
    if (it != byName_.end()) {
        Log::Warning("operation '" + info.name + "' is registered twice; the later one is used");
        *it->second = std::move(info);  // keeps the address that bindings may already hold
        return;
    }
    // Copied first because `info` is moved from in the next call, and the order in which arguments
    // are evaluated is not fixed.
    std::string name = info.name;
    byName_.emplace(std::move(name), std::make_unique<OperationInfo>(std::move(info)));
}

const OperationInfo* OperationRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

std::vector<const OperationInfo*> OperationRegistry::OfType(std::string_view typeName) const {
    std::vector<const OperationInfo*> out;
    // Walks the whole table; the map's order makes the result sorted by name.
    for (auto& [name, op] : byName_)
        if (op->typeName == typeName) out.push_back(op.get());
    return out;
}

std::string OperationRegistry::DescribeUnknown(std::string_view name) const {
    std::string msg = "unknown operation '" + std::string(name) + "'";
    // The text before the first dot is taken as the type. For "LevelManager.Foo" the dot is at 12,
    // and cutting known names at 13 leaves just the method, such as "RestartLevel".
    size_t dot = name.find('.');
    if (dot == std::string_view::npos) return msg + " (operations are named Type.Method, e.g. LevelManager.RestartLevel)";
    auto known = OfType(name.substr(0, dot));
    if (known.empty()) return msg + " (no operations are registered for '" + std::string(name.substr(0, dot)) + "')";
    msg += " (known operations of " + std::string(name.substr(0, dot)) + ":";
    for (size_t i = 0; i < known.size(); ++i)
        msg += (i ? ", " : " ") + known[i]->name.substr(dot + 1);
    return msg + ")";
}

bool OperationRegistry::Invoke(std::string_view name, GameObject* target, const OperationValue& value) const {
    const OperationInfo* op = Find(name);
    if (!op) {
        Log::Warning(DescribeUnknown(name));
        return false;
    }
    return Invoke(*op, target, value);
}

bool OperationRegistry::Invoke(const OperationInfo& op, GameObject* target, const OperationValue& value) {
    if (!target || target->IsDestroyed()) {
        Log::Warning("operation '" + op.name + "' has no target object (destroyed or never set)");
        return false;
    }
    Component* c = op.findTarget(target);
    if (!c) {
        Log::Warning("operation '" + op.name + "': object '" + target->name() + "' has no " + op.typeName);
        return false;
    }
    // An operation without a parameter accepts any value and ignores it, so an event carrying a
    // float can still trigger it. Otherwise only the kind is compared, so an object value may hold
    // null.
    if (op.param != OperationParam::None && value.kind != op.param) {
        Log::Warning("operation '" + op.name + "' takes " + OperationParamName(op.param) + " but was given " +
                     OperationParamName(value.kind));
        return false;
    }
    // True means the call was handed to Guard; it says nothing about the operation's own result.
    Engine::Guard(op.name.c_str(), [&] { op.invoke(c, value); });
    return true;
}

}  // namespace pel
