/*
 * Turns authored bindings into stored calls and runs them. ParseCalls reads a list, looking up
 * each operation by name and checking target and argument against it, so mistakes are reported at
 * load with their line. AddPersistentCall builds the same kind of entry from code and warns in the
 * log instead. InvokePersistent later runs the entries in order, handing each its fixed argument
 * or else the event's own value. The resolved operation is kept beside its name, which still
 * serves lookups, messages and dumps.
 */
#include "core/ui/ui_event.h"

#include <cmath>

#include "core/engine.h"
#include "core/log.h"

namespace pel {

namespace ui_event_detail {
// Each code listener gets its own guarded run, so one that throws does not keep the later ones
// from being called.
void GuardListener(const std::function<void()>& f) { Engine::Guard("interface event listener", f); }
}  // namespace ui_event_detail

namespace {

// Used for error messages only; a type missing from the registry is called "component" rather than
// failing.
std::string ObjectTypeName(const OperationInfo& op) {
    if (op.objectType == typeid(GameObject)) return "GameObject";
    const TypeInfo* t = Registry::Get().Find(op.objectType);
    return t ? t->name : std::string("component");
}

// The fixed argument of a binding, read for the operation's parameter.
bool ParseArgument(const OperationInfo& op, const DataValue& v, LoadContext& ctx, OperationValue& out) {
    auto mismatch = [&] {
        ctx.Error(v.line, "operation '" + op.name + "' takes " + OperationParamName(op.param) + " but the argument is a " +
                              v.KindName());
        return false;
    };
    // No conversion between kinds takes place, except that a number is narrowed to the int or
    // float the operation takes. On failure the error has already been reported when false comes
    // back.
    switch (op.param) {
        case OperationParam::None:
            ctx.Error(v.line, "operation '" + op.name + "' takes no argument");
            return false;
        case OperationParam::Bool:
            if (v.kind != DataValue::Kind::Bool) return mismatch();
            out = OperationValue::Of(v.boolean);
            return true;
        case OperationParam::Int:
            // Numbers are checked for a fraction, not for how they were written: 3.0 passes as 3,
            // while 3.5 is refused instead of being rounded.
            if (v.kind != DataValue::Kind::Number || std::floor(v.number) != v.number) return mismatch();
            out = OperationValue::Of(int(v.number));
            return true;
        case OperationParam::Float:
            if (v.kind != DataValue::Kind::Number) return mismatch();
            out = OperationValue::Of(float(v.number));
            return true;
        case OperationParam::String:
            // A Word value is accepted just like a String, since both keep their characters in
            // text.
            if (v.kind != DataValue::Kind::String && v.kind != DataValue::Kind::Word) return mismatch();
            out = OperationValue::Of(v.text);
            return true;
        case OperationParam::Object: {
            Ref<GameObject> o;
            if (!FieldCodec<Ref<GameObject>>::Parse(o, v, ctx)) return false;
            // An empty reference skips the type check and is stored as a null object argument.
            if (o && !op.acceptsObject(o.get())) {
                ctx.Error(v.line, "operation '" + op.name + "' takes a " + ObjectTypeName(op) + " but object '" +
                                      o->name() + "' has none");
                return false;
            }
            out = OperationValue::Of(o.get());
            return true;
        }
    }
    return mismatch();
}

// Fills one call from a record, stopping at the first error. The order matters: the operation is
// resolved first because both the target check and the argument check depend on it. A false return
// can leave the call half filled, so the caller must discard it.
bool ParseCall(PersistentCall& call, OperationParam carried, const DataValue& v, LoadContext& ctx) {
    if (v.kind != DataValue::Kind::Record) {
        ctx.Error(v.line, std::string("expected a binding { target = @Object, operation = \"Type.Method\" } but found a ") +
                              v.KindName());
        return false;
    }
    const DataValue* target = nullptr;
    const DataValue* operation = nullptr;
    const DataValue* argument = nullptr;
    // Members may come in any order, and if one is repeated the last value wins. An unknown name
    // rejects the binding, so a misspelt "argument" cannot quietly fall back to the event's value.
    for (auto& f : v.fields) {
        if (f.name == "target")
            target = &f.value;
        else if (f.name == "operation")
            operation = &f.value;
        else if (f.name == "argument")
            argument = &f.value;
        else {
            ctx.Error(f.value.line, "unknown member '" + f.name + "' in a binding (expected target, operation, argument)");
            return false;
        }
    }
    if (!operation || (operation->kind != DataValue::Kind::String && operation->kind != DataValue::Kind::Word)) {
        ctx.Error(operation ? operation->line : v.line, "a binding needs operation = \"Type.Method\"");
        return false;
    }
    call.operation = operation->text;
    call.info = OperationRegistry::Get().Find(call.operation);
    if (!call.info) {
        ctx.Error(operation->line, OperationRegistry::Get().DescribeUnknown(call.operation));
        return false;
    }
    if (!target || target->IsNone()) {
        ctx.Error(target ? target->line : v.line, "the binding to '" + call.operation + "' needs a target = @Object");
        return false;
    }
    if (!FieldCodec<Ref<GameObject>>::Parse(call.target, *target, ctx)) return false;
    // Having the object is not enough: it must also hold something of the operation's type to run
    // on.
    if (!call.info->findTarget(call.target.get())) {
        ctx.Error(target->line, "object '" + call.target->name() + "' has no " + call.info->typeName + " to run '" +
                                    call.operation + "' on");
        return false;
    }
    // A fixed argument is checked against the operation alone; the kind the event carries plays no
    // part then.
    if (argument) {
        call.hasArgument = true;
        return ParseArgument(*call.info, *argument, ctx, call.argument);
    }
    // Without an argument, the operation must take nothing or exactly the carried kind. A float
    // event bound to an operation taking an int is refused here, as is a click, which carries
    // nothing, bound to one taking a bool.
    if (call.info->param != OperationParam::None && call.info->param != carried) {
        std::string what = carried == OperationParam::None ? std::string("this event carries no value")
                                                           : std::string("this event carries ") + OperationParamName(carried);
        ctx.Error(operation->line, "operation '" + call.operation + "' takes " + OperationParamName(call.info->param) +
                                       " and " + what + ": give the binding an argument");
        return false;
    }
    return true;
}

// Objects are written by name, and a null object becomes JSON null.
Json DumpValue(const OperationValue& v) {
    switch (v.kind) {
        case OperationParam::None: return nullptr;
        case OperationParam::Bool: return v.boolean;
        case OperationParam::Int: return v.integer;
        case OperationParam::Float: return v.number;
        case OperationParam::String: return v.text;
        case OperationParam::Object: return v.object ? Json(v.object->name()) : Json(nullptr);
    }
    return nullptr;
}

}  // namespace

bool UiEventBase::ParseCalls(std::vector<PersistentCall>& out, OperationParam carried, const DataValue& v,
                             LoadContext& ctx) {
    if (v.IsNone()) {
        out.clear();
        return true;
    }
    if (v.kind != DataValue::Kind::List) {
        ctx.Error(v.line, std::string("expected a [list] of bindings but found a ") + v.KindName());
        return false;
    }
    // Parsing goes into a separate list that replaces the output only once every binding has
    // succeeded, so an error in the third of three leaves the previous bindings untouched.
    std::vector<PersistentCall> calls(v.items.size());
    for (size_t i = 0; i < v.items.size(); ++i)
        if (!ParseCall(calls[i], carried, v.items[i], ctx)) return false;
    out = std::move(calls);
    return true;
}

Json UiEventBase::DumpCalls(const std::vector<PersistentCall>& calls) {
    Json a = Json::array();
    for (auto& c : calls) {
        Json j;
        j["target"] = c.target ? Json(c.target->name()) : Json(nullptr);
        j["operation"] = c.operation;
        if (c.hasArgument) j["argument"] = DumpValue(c.argument);
        a.push_back(std::move(j));
    }
    return a;
}

// The whole list is copied first, then the references in each call are passed through the clone
// map. The object argument needs this as much as the target does, or a copied menu could go on
// opening the original's page.
void UiEventBase::CopyCalls(std::vector<PersistentCall>& dst, const std::vector<PersistentCall>& src, const CloneMap& m) {
    dst = src;
    for (auto& c : dst) {
        c.target = m.Remap(c.target);
        c.argument.object = m.Remap(c.argument.object);
    }
}

bool UiEventBase::AddPersistentCall(GameObject* target, const std::string& operation) {
    return AddPersistentCall(target, operation, OperationValue{});
}

bool UiEventBase::AddPersistentCall(GameObject* target, const std::string& operation, OperationValue argument) {
    const OperationInfo* op = OperationRegistry::Get().Find(operation);
    if (!op) {
        Log::Warning(OperationRegistry::Get().DescribeUnknown(operation));
        return false;
    }
    // The target is checked when binding, so a null one is refused here with its own message.
    if (!op->findTarget(target)) {
        Log::Warning("cannot bind '" + operation + "': " +
                     (target ? "object '" + target->name() + "' has no " + op->typeName : std::string("no target")));
        return false;
    }
    PersistentCall c;
    c.target = target;
    c.operation = operation;
    c.info = op;
    // A value of kind None means no fixed argument, so the call will receive what the event
    // carries.
    c.hasArgument = argument.kind != OperationParam::None;
    c.argument = std::move(argument);
    calls_.push_back(std::move(c));
    return true;
}

void UiEventBase::InvokePersistent(const OperationValue& carried) {
    if (calls_.empty()) return;
    auto calls = calls_;  // an operation may rebind this very event
    for (auto& c : calls) {
        // Calls read from data or added above already hold their operation; the lookup by name
        // serves entries filled in by hand through the mutable list.
        const OperationInfo* op = c.info ? c.info : OperationRegistry::Get().Find(c.operation);
        if (!op) {
            Log::Warning(OperationRegistry::Get().DescribeUnknown(c.operation));
            continue;
        }
        // The target may have gone since binding. Only this call is skipped; the remaining ones
        // still run.
        if (!c.target) {
            Log::Warning("operation '" + op->name + "' has no target object (destroyed or never set)");
            continue;
        }
        // The fixed argument wins: a slider binding with argument 0.5 passes 0.5 wherever the
        // slider stands.
        OperationRegistry::Invoke(*op, c.target.get(), c.hasArgument ? c.argument : carried);
    }
}

}  // namespace pel
