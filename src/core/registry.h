#pragma once
// The field registry: maps component, record and data-asset type names to code, and each of their
// authored fields to a member. The same table reads data files, writes the state dump and copies a live
// object field by field when it is cloned.
//
//   PEL_REGISTER_COMPONENT(LevelManager) {
//       type.Field("worldMap", &LevelManager::worldMap);
//       type.Field("levelChangeDelay", &LevelManager::levelChangeDelay);
//   }
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data_value.h"
#include "core/object.h"

namespace pel {

using Json = nlohmann::ordered_json;

class LoadContext;

// Maps objects of a cloned hierarchy to their copies, so copied references point inside the copy.
class CloneMap {
public:
    void Add(const Object* from, Object* to) { map_[from] = to; }
    Object* Find(const Object* from) const {
        auto it = map_.find(from);
        return it == map_.end() ? nullptr : it->second;
    }
    template <class T>
    Ref<T> Remap(const Ref<T>& r) const {
        T* p = r.get();
        if (!p) return {};
        if (Object* o = Find(p)) return Ref<T>(static_cast<T*>(o));
        return r;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

struct FieldInfo {
    std::string name;
    std::function<bool(void* obj, const DataValue& v, LoadContext& ctx)> parse;
    std::function<Json(const void* obj)> dump;
    std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> createComponent;  // components
    std::function<std::shared_ptr<Object>()> createAsset;          // data assets
    // The address of the registered type inside a component or asset (which may differ from the base
    // pointer); field functions take that address.
    std::function<void*(Object*)> self;
    std::function<const void*(const Object*)> selfConst;
    std::vector<FieldInfo> fields;
    std::optional<std::type_index> baseType;
    std::function<void*(void*)> toBase;
    std::function<const void*(const void*)> toBaseConst;
    bool finalized = false;
    const FieldInfo* FindField(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class Registry {
public:
    static Registry& Get();
    TypeInfo& Add(const std::string& name, std::type_index type);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;

    // Dumps every registered field of a component, record or asset.
    static Json DumpFields(const TypeInfo& t, const void* obj);

private:
    void Finalize() const;
    void Finalize(TypeInfo& t) const;
    mutable bool finalized_ = false;
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Where references and asset names are resolved while a file is applied, and where errors go.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual GameObject* ResolveObject(const std::string& path) = 0;
    // Loads (or takes from the cache) a data asset by path; null with an error logged when missing.
    virtual std::shared_ptr<Object> LoadAsset(const std::string& path, std::type_index type) = 0;
    virtual void Error(int line, const std::string& message) = 0;
    // A fault that leaves the file usable (the value falls back to something safe): logged with the file
    // and line, and the file still loads. Contexts that know no file treat it as an error.
    virtual void Warning(int line, const std::string& message) { Error(line, message); }
    // Validates a path to another file (a template or scene); false when it does not exist.
    virtual bool CheckPath(const std::string& kind, const std::string& path) { (void)kind; (void)path; return true; }
};

// ---- codecs: how one C++ type reads from data, dumps and copies ----

template <class T, class Enable = void>
struct FieldCodec;  // a missing specialization means the type cannot be an authored field

template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

// Declares the data names of an enum's values, next to the enum:
//   PEL_ENUM_NAMES(Dir, {"Up", Dir::Up}, {"Right", Dir::Right}, ...)
#define PEL_ENUM_NAMES(E, ...)                                                            \
    template <>                                                                           \
    struct EnumNames<E> {                                                                 \
        static constexpr bool defined = true;                                             \
        static const std::vector<std::pair<std::string_view, E>>& Get() {                 \
            static const std::vector<std::pair<std::string_view, E>> v = {__VA_ARGS__};   \
            return v;                                                                     \
        }                                                                                 \
    };

template <class E>
std::string EnumToString(E e) {
    for (auto& [n, v] : EnumNames<E>::Get())
        if (v == e) return std::string(n);
    return std::to_string(static_cast<long long>(e));
}

// Reads a value that names another file or asset: a word or string, with an optional "kind:" prefix
// (template:blocks/basic, scene:levels/a, sprite:robot/idle). Sets `isNone` for none/null. False (with an
// error naming `what`) for any other kind of value or an empty name.
bool ParseAssetName(const DataValue& v, LoadContext& ctx, std::string_view prefix, const char* what, std::string& out,
                    bool& isNone);

namespace codec_detail {
bool ExpectNumber(const DataValue& v, LoadContext& ctx, double& out);
bool ExpectFloats(const DataValue& v, LoadContext& ctx, size_t minN, size_t maxN, float* out, size_t& n);
// A whole number that fits an int, or a number within a float's range; else an error naming the line.
bool ExpectInt(const DataValue& v, LoadContext& ctx, int& out);
bool ExpectFloat(const DataValue& v, LoadContext& ctx, float& out);
// Every number in `v` (a number or a tuple of them) lies within the bound of placed positions; else an
// error naming the line and the field.
bool WithinCellBound(const DataValue& v, LoadContext& ctx, const char* field);
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
    static bool Parse(bool& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const bool& v) { return v; }
};
template <>
struct FieldCodec<int> {
    static bool Parse(int& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const int& v) { return v; }
};
template <>
struct FieldCodec<float> {
    static bool Parse(float& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const float& v) { return v; }
};
template <>
struct FieldCodec<double> {
    static bool Parse(double& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const double& v) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static bool Parse(std::string& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
    static bool Parse(Vec2& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
    static bool Parse(Vec3& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vec2i> {
    static bool Parse(Vec2i& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const Vec2i& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Color> {
    static bool Parse(Color& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct FieldCodec<Rect> {
    static bool Parse(Rect& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Parse(E& out, const DataValue& v, LoadContext& ctx) {
        if (v.kind == DataValue::Kind::Number) {
            // A number stands for the value itself. Where the values have names it must be one of them:
            // code that switches on the value has no case for any other (a Dir of 7 faces nowhere).
            int n;
            if (!codec_detail::ExpectInt(v, ctx, n)) return false;
            if constexpr (EnumNames<E>::defined) {
                std::string names;
                for (auto& [name, e] : EnumNames<E>::Get()) {
                    if (static_cast<long long>(e) == n) {
                        out = e;
                        return true;
                    }
                    names += (names.empty() ? "" : ", ") + std::string(name) + " " +
                             std::to_string(static_cast<long long>(e));
                }
                ctx.Error(v.line, std::to_string(n) + " is not one of the values (expected one of: " + names + ")");
                return false;
            }
            out = static_cast<E>(n);
            return true;
        }
        if (v.kind == DataValue::Kind::Word || v.kind == DataValue::Kind::String) {
            if constexpr (EnumNames<E>::defined) {
                for (auto& [n, e] : EnumNames<E>::Get())
                    if (n == v.text) {
                        out = e;
                        return true;
                    }
                std::string names;
                for (auto& [n, e] : EnumNames<E>::Get()) names += (names.empty() ? "" : ", ") + std::string(n);
                ctx.Error(v.line, "unknown value '" + v.text + "' (expected one of: " + names + ")");
                return false;
            }
        }
        ctx.Error(v.line, std::string("expected an enumeration value but found a ") + v.KindName());
        return false;
    }
    static Json Dump(const E& e) {
        if constexpr (EnumNames<E>::defined) return EnumToString(e);
        return static_cast<long long>(e);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Parse(std::vector<T>& out, const DataValue& v, LoadContext& ctx) {
        // A list of strings may also be written as a character grid, one row per entry.
        if constexpr (std::is_same_v<T, std::string>) {
            if (v.kind == DataValue::Kind::Rows) {
                out = v.rows;
                return true;
            }
        }
        if (v.kind != DataValue::Kind::List) {
            ctx.Error(v.line, std::string("expected a [list] but found a ") + v.KindName());
            return false;
        }
        std::vector<T> items(v.items.size());
        for (size_t i = 0; i < v.items.size(); ++i)
            if (!FieldCodec<T>::Parse(items[i], v.items[i], ctx)) return false;
        out = std::move(items);
        return true;
    }
    static Json Dump(const std::vector<T>& v) {
        Json a = Json::array();
        for (auto& x : v) a.push_back(FieldCodec<T>::Dump(x));
        return a;
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& m);
};

// References to scene objects: "@Name" or "@Parent/Child", or none.
template <>
struct FieldCodec<Ref<GameObject>> {
    static bool Parse(Ref<GameObject>& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const Ref<GameObject>& r) { return r ? Json(r->name()) : Json(nullptr); }
    static void Copy(Ref<GameObject>& dst, const Ref<GameObject>& src, const CloneMap& m) { dst = m.Remap(src); }
};

// References to a component: the referenced object's first component of that type.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool Parse(Ref<C>& out, const DataValue& v, LoadContext& ctx) {
        Ref<GameObject> o;
        if (!FieldCodec<Ref<GameObject>>::Parse(o, v, ctx)) return false;
        if (!o) {
            out = {};
            return true;
        }
        C* c = o->GetComponent<C>();
        if (!c) {
            ctx.Error(v.line, "object '" + o->name() + "' has no component of the referenced type");
            return false;
        }
        out = c;
        return true;
    }
    static Json Dump(const Ref<C>& r) { return r ? Json(r->gameObject()->name()) : Json(nullptr); }
    static void Copy(Ref<C>& dst, const Ref<C>& src, const CloneMap& m) { dst = m.Remap(src); }
};

// Data assets by path ("data:blocks/block-data" or "blocks/block-data").
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Object, A>>> {
    static bool Parse(std::shared_ptr<A>& out, const DataValue& v, LoadContext& ctx) {
        if (v.IsNone()) {
            out.reset();
            return true;
        }
        if (v.kind != DataValue::Kind::Word && v.kind != DataValue::Kind::String) {
            ctx.Error(v.line, std::string("expected a data asset name but found a ") + v.KindName());
            return false;
        }
        std::string path = v.text;
        if (path.rfind("data:", 0) == 0) path = path.substr(5);
        auto a = ctx.LoadAsset(path, typeid(A));
        if (!a) {
            ctx.Error(v.line, "cannot load data asset '" + path + "'");
            return false;
        }
        out = std::static_pointer_cast<A>(a);
        return true;
    }
    static Json Dump(const std::shared_ptr<A>& a) { return a ? Json(a->assetPath) : Json(nullptr); }
};

// Registered records (plain structs) in { member = value } form.
template <class T>
struct RecordCodec {
    static bool Parse(T& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const T& v);
    static void Copy(T& dst, const T& src, const CloneMap& m);
};

namespace codec_detail {
template <class T, class = void>
struct HasCopy : std::false_type {};
template <class T>
struct HasCopy<T, std::void_t<decltype(FieldCodec<T>::Copy)>> : std::true_type {};
}  // namespace codec_detail

template <class T>
void CopyField(T& dst, const T& src, const CloneMap& m) {
    if constexpr (codec_detail::HasCopy<T>::value)
        FieldCodec<T>::Copy(dst, src, m);
    else
        dst = src;
}

template <class T>
void FieldCodec<std::vector<T>>::Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& m) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) CopyField(dst[i], src[i], m);
}

// Builds a type's entry.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class C>
    TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or one of its bases");
        FieldInfo f;
        f.name = name;
        f.parse = [member](void* obj, const DataValue& v, LoadContext& ctx) {
            return FieldCodec<F>::Parse(static_cast<T*>(obj)->*member, v, ctx);
        };
        f.dump = [member](const void* obj) { return FieldCodec<F>::Dump(static_cast<const T*>(obj)->*member); };
        f.copy = [member](void* dst, const void* src, const CloneMap& m) {
            CopyField(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, m);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field whose read value must also pass `check`, which returns an empty text when the value is
    // fine and otherwise says what is wrong with it. A value that fails is reported as a warning with the
    // file and line, and the field keeps the value it had (its default): the file still loads.
    template <class F, class C, class Check>
    TypeBuilder& Field(const char* name, F C::*member, Check check) {
        Field(name, member);
        FieldInfo& f = info_.fields.back();
        f.parse = [member, check, name](void* obj, const DataValue& v, LoadContext& ctx) {
            F value = static_cast<T*>(obj)->*member;
            if (!FieldCodec<F>::Parse(value, v, ctx)) return false;
            std::string why = check(value);
            if (!why.empty()) {
                ctx.Warning(v.line, std::string(name) + " " + why + "; it keeps its default");
                return true;
            }
            static_cast<T*>(obj)->*member = std::move(value);
            return true;
        };
        return *this;
    }

    // A whole-number field that counts in cells or world units of the grid (a cell, a row, a half
    // width): held to the same bound as the positions objects are placed at, so that the sums and
    // roundings made on it cannot overflow. A value beyond it is refused like such a position.
    template <class F, class C>
    TypeBuilder& CellField(const char* name, F C::*member) {
        Field(name, member);
        FieldInfo& f = info_.fields.back();
        f.parse = [parse = std::move(f.parse), name](void* obj, const DataValue& v, LoadContext& ctx) {
            return codec_detail::WithinCellBound(v, ctx, name) && parse(obj, v, ctx);
        };
        return *this;
    }

    // A field that only shows in the dump (run-time state), read through a function.
    template <class F>
    TypeBuilder& State(const char* name, F getter) {
        FieldInfo f;
        f.name = name;
        f.dump = [getter](const void* obj) { return Json(getter(*static_cast<const T*>(obj))); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // This type also has every field of a registered base type (listed first). Resolved when the
    // registry is first read, so registration order across files does not matter.
    template <class Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        info_.baseType = std::type_index(typeid(Base));
        info_.toBase = [](void* o) -> void* { return static_cast<Base*>(static_cast<T*>(o)); };
        info_.toBaseConst = [](const void* o) -> const void* { return static_cast<const Base*>(static_cast<const T*>(o)); };
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

template <class T>
bool RecordCodec<T>::Parse(T& out, const DataValue& v, LoadContext& ctx) {
    const TypeInfo* t = Registry::Get().Find(typeid(T));
    if (v.kind != DataValue::Kind::Record) {
        ctx.Error(v.line, std::string("expected a { record } but found a ") + v.KindName());
        return false;
    }
    T value{};
    for (auto& [name, fv] : v.fields) {
        const FieldInfo* f = t ? t->FindField(name) : nullptr;
        if (!f || !f->parse) {
            ctx.Error(fv.line, "unknown member '" + name + "' in " + (t ? t->name : std::string("record")));
            return false;
        }
        if (!f->parse(&value, fv, ctx)) return false;
    }
    out = std::move(value);
    return true;
}
template <class T>
Json RecordCodec<T>::Dump(const T& v) {
    const TypeInfo* t = Registry::Get().Find(typeid(T));
    return t ? Registry::DumpFields(*t, &v) : Json(nullptr);
}
template <class T>
void RecordCodec<T>::Copy(T& dst, const T& src, const CloneMap& m) {
    const TypeInfo* t = Registry::Get().Find(typeid(T));
    dst = src;
    if (t)
        for (auto& f : t->fields)
            if (f.copy) f.copy(&dst, &src, m);
}

// Makes a registered struct usable as a field: PEL_RECORD_CODEC(Sound)
#define PEL_RECORD_CODEC(T)                          \
    template <>                                      \
    struct FieldCodec<T> : RecordCodec<T> {};

namespace registry_detail {
template <class T>
struct AutoRegister {
    AutoRegister(const char* name, void (*fill)(TypeBuilder<T>&), int kind) {
        TypeInfo& info = Registry::Get().Add(name, typeid(T));
        if constexpr (std::is_base_of_v<Object, T>) {
            info.self = [](Object* o) -> void* { return static_cast<T*>(o); };
            info.selfConst = [](const Object* o) -> const void* { return static_cast<const T*>(o); };
        }
        if (kind == 0) {
            if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>)
                info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        } else if (kind == 2) {
            if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>)
                info.createAsset = [] { return std::shared_ptr<Object>(std::make_shared<T>()); };
        }
        TypeBuilder<T> b(info);
        fill(b);
    }
};
}  // namespace registry_detail

#define PEL_REGISTER_TYPE_IMPL(T, kind)                                                           \
    static void PelFill_##T(::pel::TypeBuilder<T>& type);                                         \
    static const ::pel::registry_detail::AutoRegister<T> pelAutoRegister_##T(#T, &PelFill_##T, kind); \
    static void PelFill_##T([[maybe_unused]] ::pel::TypeBuilder<T>& type)

// In a .cpp file, at namespace scope, followed by a body that declares the fields through `type`.
#define PEL_REGISTER_COMPONENT(T) PEL_REGISTER_TYPE_IMPL(T, 0)
#define PEL_REGISTER_RECORD(T) PEL_REGISTER_TYPE_IMPL(T, 1)
#define PEL_REGISTER_ASSET(T) PEL_REGISTER_TYPE_IMPL(T, 2)

// Base of data assets (BlockData, AudioData, ...): shared, loaded once per path.
class DataAsset : public Object {
public:
    std::string assetPath;
};

}  // namespace pel
