#pragma once
// Interface events: a button's click, a toggle's or slider's change. Each holds two kinds of listener:
//  - data bindings, written on the scene object and copied with it, each naming a target object and an
//    operation (see operations.h), optionally with a fixed argument:
//        onClick = [{ target = @LevelManager, operation = "LevelManager.RestartLevel" },
//                   { target = @Menu, operation = "PauseMenu.NavigateToPage", argument = @Menu/Panel/Options }]
//    A binding without an argument passes the event's own value (a slider's float, a toggle's bool) to an
//    operation that takes one;
//  - code listeners (std::function), added at run time and not copied.
// Invoke runs the data bindings in order, then the code listeners in the order they were added. A
// listener may add or remove listeners while it runs; the change shows from the next Invoke.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/registry.h"
#include "core/ui/operations.h"

namespace pel {

struct PersistentCall {
    Ref<GameObject> target;
    std::string operation;  // "Type.Method"
    bool hasArgument = false;
    OperationValue argument;
    const OperationInfo* info = nullptr;  // resolved when read; looked up again when null
};

namespace ui_event_detail {
// Runs a listener, logging an exception instead of letting it stop the frame.
void GuardListener(const std::function<void()>& f);
}  // namespace ui_event_detail

class UiEventBase {
public:
    const std::vector<PersistentCall>& persistentCalls() const { return calls_; }
    std::vector<PersistentCall>& mutablePersistentCalls() { return calls_; }
    // A data-style binding made in code. False (with a warning) when the operation is unknown or the
    // target has nothing to run it on.
    bool AddPersistentCall(GameObject* target, const std::string& operation);
    bool AddPersistentCall(GameObject* target, const std::string& operation, OperationValue argument);
    void ClearPersistentCalls() { calls_.clear(); }

    // Reads a [list] of bindings; `carried` is the kind of value the event passes on.
    static bool ParseCalls(std::vector<PersistentCall>& out, OperationParam carried, const DataValue& v,
                           LoadContext& ctx);
    static Json DumpCalls(const std::vector<PersistentCall>& calls);
    static void CopyCalls(std::vector<PersistentCall>& dst, const std::vector<PersistentCall>& src, const CloneMap& m);

protected:
    void InvokePersistent(const OperationValue& carried);
    std::vector<PersistentCall> calls_;
};

template <class... Args>
class UiEvent : public UiEventBase {
    static_assert(sizeof...(Args) <= 1, "interface events carry at most one value");

public:
    using Listener = std::function<void(Args...)>;

    // The kind of value this event passes to bindings without an argument.
    static constexpr OperationParam carried() {
        if constexpr (sizeof...(Args) == 0)
            return OperationParam::None;
        else
            return operation_detail::Param<operation_detail::Decay<Args>...>::kind;
    }

    int AddListener(Listener l) {
        listeners_.emplace_back(nextId_, std::move(l));
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
    }
    // Code listeners only: data bindings stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return int(listeners_.size()); }

    void Invoke(Args... args) {
        if constexpr (sizeof...(Args) == 0)
            InvokePersistent({});
        else
            InvokePersistent(OperationValue::Of(args...));
        auto snapshot = listeners_;
        for (auto& [id, l] : snapshot)
            if (l) ui_event_detail::GuardListener([&] { l(args...); });
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    static bool Parse(UiEvent<Args...>& out, const DataValue& v, LoadContext& ctx) {
        return UiEventBase::ParseCalls(out.mutablePersistentCalls(), UiEvent<Args...>::carried(), v, ctx);
    }
    static Json Dump(const UiEvent<Args...>& e) { return UiEventBase::DumpCalls(e.persistentCalls()); }
    static void Copy(UiEvent<Args...>& dst, const UiEvent<Args...>& src, const CloneMap& m) {
        UiEventBase::CopyCalls(dst.mutablePersistentCalls(), src.persistentCalls(), m);
    }
};

}  // namespace pel
