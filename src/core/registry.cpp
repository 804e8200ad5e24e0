/*
 * Keeps the table that maps registered type names and C++ types to their authored fields, and
 * holds the parsers for the basic value types those fields use. Registration fills the table
 * through Add, and the first lookup afterwards merges inherited fields into each type, so a base
 * may be registered after the types that build on it. The codecs below turn a DataValue into a
 * typed member: they report a bad value to the LoadContext with its line and return false, leaving
 * the target member as it was.
 */
#include "core/registry.h"

#include <cmath>
#include <limits>

#include "core/data_parser.h"

namespace pel {

// The instance is built on the first call, so registrars running as static initialisers in other
// source files can use it whatever order those files start in.
Registry& Registry::Get() {
    static Registry r;
    return r;
}

TypeInfo& Registry::Add(const std::string& name, std::type_index type) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    // Moving the unique_ptr does not move the TypeInfo, so the raw pointer kept in byType_ and the
    // returned reference still point at it.
    byName_[name] = std::move(info);
    byType_[type] = raw;
    // Reopens the merge, so a type added after a lookup gets its inherited fields at the next one.
    finalized_ = false;
    return *raw;
}

// Puts the base's fields ahead of the type's own. The per-type flag matters because Add can
// trigger another pass over the whole table, and a second merge would list the inherited fields
// twice.
void Registry::Finalize(TypeInfo& t) const {
    if (t.finalized) return;
    t.finalized = true;
    if (!t.baseType) return;
    auto it = byType_.find(*t.baseType);
    if (it == byType_.end()) return;
    TypeInfo& b = *it->second;
    // The base is completed first, so chains work: if C inherits B and B inherits A, B already
    // holds A's fields when C copies them, giving the order A, B, C.
    Finalize(b);
    std::vector<FieldInfo> merged;
    for (auto& f : b.fields) {
        FieldInfo g;
        g.name = f.name;
        // Base functions expect the address of the base part, which can differ from the derived
        // object's address, so each wrapper converts the pointer before calling on.
        auto up = t.toBase;
        auto upc = t.toBaseConst;
        // Fields made by State have only a dump function; the null checks keep the missing ones
        // empty, so callers can still test for them.
        if (f.parse)
            g.parse = [parse = f.parse, up](void* o, const DataValue& v, LoadContext& c) { return parse(up(o), v, c); };
        if (f.dump) g.dump = [dump = f.dump, upc](const void* o) { return dump(upc(o)); };
        if (f.copy)
            g.copy = [copy = f.copy, up, upc](void* d, const void* s, const CloneMap& m) { copy(up(d), upc(s), m); };
        merged.push_back(std::move(g));
    }
    for (auto& f : t.fields) merged.push_back(std::move(f));
    t.fields = std::move(merged);
}

void Registry::Finalize() const {
    if (finalized_) return;
    finalized_ = true;
    for (auto& [n, t] : byName_) Finalize(*t);
}

const TypeInfo* Registry::Find(std::string_view name) const {
    Finalize();
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index type) const {
    Finalize();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Lists the types in name order, because byName_ is a sorted map.
std::vector<const TypeInfo*> Registry::All() const {
    Finalize();
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : byName_) out.push_back(t.get());
    return out;
}

Json Registry::DumpFields(const TypeInfo& t, const void* obj) {
    Json j = Json::object();
    for (auto& f : t.fields)
        if (f.dump) j[f.name] = f.dump(obj);
    return j;
}

// With the prefix "template:", both "template:blocks/basic" and "blocks/basic" give
// "blocks/basic", while "template:" alone is an error. A none value also returns true, with `out`
// emptied, so callers need to look at `isNone` before using the name.
bool ParseAssetName(const DataValue& v, LoadContext& ctx, std::string_view prefix, const char* what, std::string& out,
                    bool& isNone) {
    isNone = v.IsNone();
    if (isNone) {
        out.clear();
        return true;
    }
    if (v.kind != DataValue::Kind::Word && v.kind != DataValue::Kind::String) {
        ctx.Error(v.line, std::string("expected a ") + what + " name but found a " + v.KindName());
        return false;
    }
    std::string_view text = v.text;
    if (text.substr(0, prefix.size()) == prefix) text.remove_prefix(prefix.size());
    if (text.empty()) {
        ctx.Error(v.line, std::string("empty ") + what + " name");
        return false;
    }
    out = std::string(text);
    return true;
}

// ---- basic codecs ----

namespace codec_detail {
bool ExpectNumber(const DataValue& v, LoadContext& ctx, double& out) {
    if (v.kind != DataValue::Kind::Number) {
        ctx.Error(v.line, std::string("expected a number but found a ") + v.KindName());
        return false;
    }
    out = v.number;
    return true;
}

bool ExpectFloat(const DataValue& v, LoadContext& ctx, float& out) {
    double d;
    if (!ExpectNumber(v, ctx, d)) return false;
    // Beyond a float's range it would become an infinity (strictly, undefined).
    if (std::fabs(d) > double(std::numeric_limits<float>::max())) {
        ctx.Error(v.line, "number too large");
        return false;
    }
    out = float(d);
    return true;
}

bool ExpectInt(const DataValue& v, LoadContext& ctx, int& out) {
    double d;
    if (!ExpectNumber(v, ctx, d)) return false;
    // The range is tested while the value is still a double, since converting one that does not
    // fit an int is undefined. 3.0 passes; 3.5 and 2147483648 are both refused.
    if (d != std::floor(d) || d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max())) {
        ctx.Error(v.line, "expected a whole number");
        return false;
    }
    out = int(d);
    return true;
}

// Tuples are checked item by item, and kinds other than tuple and number pass: CellField runs the
// field's own parse next, which judges the kind.
bool WithinCellBound(const DataValue& v, LoadContext& ctx, const char* field) {
    if (v.kind == DataValue::Kind::Tuple) {
        for (const DataValue& item : v.items)
            if (!WithinCellBound(item, ctx, field)) return false;
        return true;
    }
    if (v.kind != DataValue::Kind::Number || std::fabs(v.number) <= kMaxContentPosition) return true;
    ctx.Error(v.line, std::string(field) + " " + NumberText(v.number) + " lies beyond " +
                          NumberText(kMaxContentPosition) + " either way, the farthest a cell can be");
    return false;
}

// `out` needs room for maxN floats. Entries past the `n` read are left alone, so callers with
// optional items fill in defaults beforehand; a failure midway can leave earlier entries written,
// which is why callers pass a local array.
bool ExpectFloats(const DataValue& v, LoadContext& ctx, size_t minN, size_t maxN, float* out, size_t& n) {
    if (v.kind != DataValue::Kind::Tuple || v.items.size() < minN || v.items.size() > maxN) {
        ctx.Error(v.line, "expected a tuple of " + std::to_string(minN) +
                              (minN == maxN ? "" : " to " + std::to_string(maxN)) + " numbers");
        return false;
    }
    n = v.items.size();
    for (size_t i = 0; i < n; ++i)
        if (!ExpectFloat(v.items[i], ctx, out[i])) return false;
    return true;
}
}  // namespace codec_detail

bool FieldCodec<bool>::Parse(bool& out, const DataValue& v, LoadContext& ctx) {
    if (v.kind != DataValue::Kind::Bool) {
        ctx.Error(v.line, std::string("expected true or false but found a ") + v.KindName());
        return false;
    }
    out = v.boolean;
    return true;
}

bool FieldCodec<int>::Parse(int& out, const DataValue& v, LoadContext& ctx) {
    return codec_detail::ExpectInt(v, ctx, out);
}

bool FieldCodec<float>::Parse(float& out, const DataValue& v, LoadContext& ctx) {
    return codec_detail::ExpectFloat(v, ctx, out);
}

bool FieldCodec<double>::Parse(double& out, const DataValue& v, LoadContext& ctx) {
    return codec_detail::ExpectNumber(v, ctx, out);
}

bool FieldCodec<std::string>::Parse(std::string& out, const DataValue& v, LoadContext& ctx) {
    if (v.kind == DataValue::Kind::String || v.kind == DataValue::Kind::Word) {
        out = v.text;
        return true;
    }
    ctx.Error(v.line, std::string("expected a \"string\" but found a ") + v.KindName());
    return false;
}

bool FieldCodec<Vec2>::Parse(Vec2& out, const DataValue& v, LoadContext& ctx) {
    float f[2];
    size_t n;
    if (!codec_detail::ExpectFloats(v, ctx, 2, 2, f, n)) return false;
    out = {f[0], f[1]};
    return true;
}

bool FieldCodec<Vec3>::Parse(Vec3& out, const DataValue& v, LoadContext& ctx) {
    // The third number is optional: (4, 5) reads as (4, 5, 0).
    float f[3] = {0, 0, 0};
    size_t n;
    if (!codec_detail::ExpectFloats(v, ctx, 2, 3, f, n)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool FieldCodec<Vec2i>::Parse(Vec2i& out, const DataValue& v, LoadContext& ctx) {
    if (v.kind != DataValue::Kind::Tuple || v.items.size() != 2) {
        ctx.Error(v.line, "expected a tuple of 2 whole numbers");
        return false;
    }
    // Both numbers are read into a local first, so a bad second one does not leave `out` half
    // changed.
    int xy[2];
    for (size_t i = 0; i < 2; ++i)
        if (!codec_detail::ExpectInt(v.items[i], ctx, xy[i])) return false;
    out = {xy[0], xy[1]};
    return true;
}

bool FieldCodec<Color>::Parse(Color& out, const DataValue& v, LoadContext& ctx) {
    if (v.kind == DataValue::Kind::Color) {
        out = v.color;
        return true;
    }
    // Alpha is optional and defaults to 1, so (0.2, 0.4, 0.6) is opaque. The numbers are not
    // clamped to 0..1.
    float f[4] = {1, 1, 1, 1};
    size_t n;
    if (v.kind != DataValue::Kind::Tuple) {
        ctx.Error(v.line, std::string("expected a colour (#rrggbb or (r, g, b[, a])) but found a ") + v.KindName());
        return false;
    }
    if (!codec_detail::ExpectFloats(v, ctx, 3, 4, f, n)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool FieldCodec<Rect>::Parse(Rect& out, const DataValue& v, LoadContext& ctx) {
    float f[4];
    size_t n;
    if (!codec_detail::ExpectFloats(v, ctx, 4, 4, f, n)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

// The path is resolved during the parse itself, so the target has to be known to the context by
// then. Component references go through here first and then look for the component on the object
// found.
bool FieldCodec<Ref<GameObject>>::Parse(Ref<GameObject>& out, const DataValue& v, LoadContext& ctx) {
    if (v.IsNone()) {
        out = {};
        return true;
    }
    if (v.kind != DataValue::Kind::Ref) {
        ctx.Error(v.line, std::string("expected an @object reference but found a ") + v.KindName());
        return false;
    }
    GameObject* o = ctx.ResolveObject(v.text);
    if (!o) {
        ctx.Error(v.line, "no object '" + v.text + "' to refer to");
        return false;
    }
    out = o;
    return true;
}

}  // namespace pel
