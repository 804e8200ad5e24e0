/*
 * Converts between a data list and a shared, immutable easing curve. Parse collects the keys in a
 * local vector and assigns the result only at the end, so input that fails leaves the previous
 * curve untouched.
 */
#include "environment/authored_curve.h"

namespace pel {

bool FieldCodec<AuthoredCurve>::Parse(AuthoredCurve& out, const DataValue& v, LoadContext& ctx) {
    if (v.IsNone()) {
        out.curve.reset();
        return true;
    }
    if (v.kind != DataValue::Kind::List) {
        ctx.Error(v.line, std::string("expected a [list] of curve keys (time, value[, inTangent, outTangent]) but found a ") +
                              v.KindName());
        return false;
    }
    std::vector<CurveKey> keys;
    keys.reserve(v.items.size());
    for (const DataValue& item : v.items) {
        // Tangents left out stay 0: (0.7, 1.08) is stored as 0.7, 1.08, 0, 0.
        float f[4] = {0, 0, 0, 0};
        size_t n = 0;
        if (!codec_detail::ExpectFloats(item, ctx, 2, 4, f, n)) return false;
        // The range 2 to 4 passed above lets 3 through, so it is rejected here.
        if (n == 3) {
            ctx.Error(item.line, "a curve key has 2 numbers (time, value) or 4 (time, value, inTangent, outTangent), not 3");
            return false;
        }
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    out.curve = keys.empty() ? nullptr : std::make_shared<const EasingCurve>(std::move(keys));
    return true;
}

Json FieldCodec<AuthoredCurve>::Dump(const AuthoredCurve& c) {
    Json a = Json::array();
    if (c.curve)
        for (const CurveKey& k : c.curve->Keys()) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return a;
}

}  // namespace pel
