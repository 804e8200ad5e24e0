#pragma once
// Operations of components that can be called by name, "LevelManager.RestartLevel", so a data file can
// wire a menu button to game code without a line of glue. Register each one next to its component:
//
//   PEL_REGISTER_OPERATION(LevelManager, "RestartLevel", &LevelManager::RestartLevel);
//   PEL_REGISTER_OPERATION(PauseMenu, "NavigateToPage", &PauseMenu::NavigateToPage);  // takes a PauseMenuPage*
//
// An operation takes nothing or one bool, int, float, string, scene object or component pointer; its
// return value is ignored. It is called on the first component of its type on the target object.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/object.h"

namespace pel {

enum class OperationParam { None, Bool, Int, Float, String, Object };
const char* OperationParamName(OperationParam p);

// What an operation is called with: the fixed argument of a data binding, or the value an event carries.
struct OperationValue {
    OperationParam kind = OperationParam::None;
    bool boolean = false;
    int integer = 0;
    float number = 0;
    std::string text;
    Ref<GameObject> object;

    static OperationValue Of(bool b);
    static OperationValue Of(int i);
    static OperationValue Of(float f);
    static OperationValue Of(std::string s);
    static OperationValue Of(const char* s) { return Of(std::string(s ? s : "")); }  // not a bool
    static OperationValue Of(GameObject* o);
};

struct OperationInfo {
    std::string name;      // "Type.Method"
    std::string typeName;  // "Type"
    OperationParam param = OperationParam::None;
    // Object parameters: what the operation takes, GameObject or a component type.
    std::type_index objectType = typeid(void);
    // The component the operation runs on, found on a target object; null when the object has none.
    std::function<Component*(GameObject*)> findTarget;
    // Object parameters: whether an object can be passed (it has the component the operation takes).
    std::function<bool(GameObject*)> acceptsObject;
    std::function<void(Component*, const OperationValue&)> invoke;
};

class OperationRegistry {
public:
    static OperationRegistry& Get();

    // A second registration under one name replaces the first, with a warning.
    void Add(OperationInfo info);
    const OperationInfo* Find(std::string_view name) const;
    // Every operation of one component type, by name (for messages that suggest a fix).
    std::vector<const OperationInfo*> OfType(std::string_view typeName) const;
    // "known operations of LevelManager: RestartLevel, ..." or a hint at the naming, for error messages.
    std::string DescribeUnknown(std::string_view name) const;

    // Calls an operation on the target. False (with a warning) when the name is unknown, the target has no
    // component of the operation's type, or the value does not fit the parameter.
    bool Invoke(std::string_view name, GameObject* target, const OperationValue& value = {}) const;
    static bool Invoke(const OperationInfo& op, GameObject* target, const OperationValue& value);

private:
    std::map<std::string, std::unique_ptr<OperationInfo>, std::less<>> byName_;
};

namespace operation_detail {

template <class P, class Enable = void>
struct Param;
template <>
struct Param<bool> {
    static constexpr OperationParam kind = OperationParam::Bool;
    static bool Get(const OperationValue& v) { return v.boolean; }
};
template <>
struct Param<int> {
    static constexpr OperationParam kind = OperationParam::Int;
    static int Get(const OperationValue& v) { return v.integer; }
};
template <>
struct Param<float> {
    static constexpr OperationParam kind = OperationParam::Float;
    static float Get(const OperationValue& v) { return v.number; }
};
template <>
struct Param<std::string> {
    static constexpr OperationParam kind = OperationParam::String;
    static const std::string& Get(const OperationValue& v) { return v.text; }
};
template <>
struct Param<GameObject*> {
    static constexpr OperationParam kind = OperationParam::Object;
    static GameObject* Get(const OperationValue& v) { return v.object.get(); }
};
template <class C>
struct Param<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr OperationParam kind = OperationParam::Object;
    static C* Get(const OperationValue& v) {
        GameObject* o = v.object.get();
        return o ? o->GetComponent<C>() : nullptr;
    }
};

template <class A>
using Decay = std::conditional_t<std::is_pointer_v<std::remove_cvref_t<A>>,
                                 std::add_pointer_t<std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<A>>>>,
                                 std::remove_cvref_t<A>>;

template <class T>
T* As(Component* c) {
    return dynamic_cast<T*>(c);
}

template <class T, class A>
void SetParam(OperationInfo& info) {
    static_assert(!std::is_same_v<Decay<A>, double>, "take a float: interface events carry floats");
    using P = Decay<A>;
    info.param = Param<P>::kind;
    if constexpr (std::is_pointer_v<P>) {
        using C = std::remove_pointer_t<P>;
        if constexpr (std::is_same_v<C, GameObject>) {
            info.objectType = typeid(GameObject);
            info.acceptsObject = [](GameObject* o) { return o != nullptr; };
        } else {
            info.objectType = typeid(C);
            info.acceptsObject = [](GameObject* o) { return o && o->GetComponent<C>() != nullptr; };
        }
    }
}

template <class T, class C, class R>
void Fill(OperationInfo& info, R (C::*m)()) {
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or one of its bases");
    info.invoke = [m](Component* c, const OperationValue&) { (As<T>(c)->*m)(); };
}
template <class T, class C, class R>
void Fill(OperationInfo& info, R (C::*m)() const) {
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or one of its bases");
    info.invoke = [m](Component* c, const OperationValue&) { (As<T>(c)->*m)(); };
}
template <class T, class C, class R, class A>
void Fill(OperationInfo& info, R (C::*m)(A)) {
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or one of its bases");
    SetParam<T, A>(info);
    info.invoke = [m](Component* c, const OperationValue& v) { (As<T>(c)->*m)(Param<Decay<A>>::Get(v)); };
}
template <class T, class C, class R, class A>
void Fill(OperationInfo& info, R (C::*m)(A) const) {
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or one of its bases");
    SetParam<T, A>(info);
    info.invoke = [m](Component* c, const OperationValue& v) { (As<T>(c)->*m)(Param<Decay<A>>::Get(v)); };
}

template <class T>
struct AutoOperation {
    template <class M>
    AutoOperation(const char* typeName, const char* method, M m) {
        static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
        OperationInfo info;
        info.typeName = typeName;
        info.name = std::string(typeName) + "." + method;
        info.findTarget = [](GameObject* o) -> Component* { return o ? o->GetComponent<T>() : nullptr; };
        Fill<T>(info, m);
        OperationRegistry::Get().Add(std::move(info));
    }
};

}  // namespace operation_detail

#define PEL_OPERATION_JOIN2(a, b) a##b
#define PEL_OPERATION_JOIN(a, b) PEL_OPERATION_JOIN2(a, b)
// In a .cpp file at namespace scope: PEL_REGISTER_OPERATION(Type, "Method", &Type::Method);
#define PEL_REGISTER_OPERATION(T, NAME, METHOD)                                                \
    static const ::pel::operation_detail::AutoOperation<T> PEL_OPERATION_JOIN(pelOperation_, __LINE__)( \
        #T, NAME, METHOD)

}  // namespace pel
