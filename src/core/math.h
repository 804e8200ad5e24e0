/*
 * Arithmetic on small value types whose equality is exact, component by component, with no
 * tolerance for float rounding. A Vec2i becomes a Vec2 only by an explicit conversion, while a
 * Vec2 turns into a Vec3 implicitly with z 0. The scalar helpers near the end blend, limit and
 * step floats, and the hasher lets Vec2i serve as the key of an unordered container.
 */
#pragma once
// Plain value types shared by the whole game: integer cell keys, float vectors and colours.
#include <cmath>
#include <cstdint>
#include <functional>

namespace pel {

// Rounds to the nearest integer; exact halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float RoundHalfEven(float v) { return std::nearbyint(v); }  // default FE_TONEAREST
// Ties follow the same rule as above, so 1.5 gives 2 and 0.5 gives 0. The rounded value must fit
// an int, since converting a larger float or a NaN is undefined.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

struct Vec2i {
    int32_t x = 0, y = 0;
    constexpr Vec2i() = default;
    constexpr Vec2i(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2i operator*(int32_t s) const { return {x * s, y * s}; }
    constexpr Vec2i& operator+=(Vec2i o) { x += o.x; y += o.y; return *this; }
    constexpr bool operator==(const Vec2i&) const = default;
};

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    // Coordinates beyond 2^24 in size may round as floats, so this conversion has to be asked for.
    constexpr explicit Vec2(Vec2i v) : x(float(v.x)), y(float(v.y)) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // t is not limited to 0..1: values outside it extrapolate, alpha included.
    static Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so a point on the border between two adjacent rectangles is
    // in both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Needs lo <= hi. A NaN passes through, because both comparisons fail.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Returns the target itself once it is within maxDelta, so repeated calls land on it without
// overshooting: from 0 towards 5 in steps of 2 gives 2, 4, 5. A negative maxDelta would step away
// from the target.
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}

struct Vec2iHash {
    // Packs x into the high and y into the low 32 bits, so different cells have different keys
    // before hashing. Going through uint32_t stops a negative y from spreading its sign bits over
    // x: (1, -1) packs to 0x00000001FFFFFFFF.
    size_t operator()(Vec2i v) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(uint32_t(v.x)) << 32) | uint32_t(v.y));
    }
};

}  // namespace pel
