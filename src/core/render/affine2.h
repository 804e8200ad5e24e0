#pragma once
// A 2-D affine transform (rotation, scale, shear, translation) for placing sprites, meshes and text.
// Depth (z) is carried separately: it only decides draw order.
#include <cmath>

#include "core/math.h"

namespace pel {

struct Affine2 {
    // | a c tx |
    // | b d ty |
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Scale, then rotate about z (degrees, counter-clockwise), then translate.
    static Affine2 TRS(Vec2 t, float rotationDegrees, Vec2 scale) {
        const float r = rotationDegrees * 3.14159265358979323846f / 180.f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, t.x, t.y};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Vec2 translation() const { return {tx, ty}; }

    // (this * o) applies o first, then this.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

    // Column-major 4x4 for GL uniforms.
    void ToMat4(float out[16]) const {
        const float m[16] = {a, b, 0, 0, c, d, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
        for (int i = 0; i < 16; ++i) out[i] = m[i];
    }
};

}  // namespace pel
