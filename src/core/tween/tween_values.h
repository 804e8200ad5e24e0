/*
 * Gives float, Vec2, Vec3 and Color one common set of static operations, so that generic tween
 * code can blend, offset, scale and measure a value without knowing its type. Nothing here holds
 * state or clamps: an e outside 0..1 extrapolates.
 */
#pragma once
// The arithmetic a tween needs on each kind of value it can drive.
#include <cmath>

#include "core/math.h"

namespace pel {

// Declared without a body, so using a type that has no specialization fails to compile.
template <class T>
struct TweenValue;

// Lerps are written a*(1-e) + b*e so that e = 0 and e = 1 land exactly on the end values.
template <>
struct TweenValue<float> {
    static float Lerp(float a, float b, float e) { return a * (1.0f - e) + b * e; }
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Scale(float a, float s) { return a * s; }
    static float Distance(float a, float b) { return std::fabs(b - a); }
};

template <>
struct TweenValue<Vec2> {
    static Vec2 Lerp(Vec2 a, Vec2 b, float e) { return a * (1.0f - e) + b * e; }
    static Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
    static Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
    static Vec2 Scale(Vec2 a, float s) { return a * s; }
    static float Distance(Vec2 a, Vec2 b) { return (b - a).Length(); }
};

template <>
struct TweenValue<Vec3> {
    static Vec3 Lerp(Vec3 a, Vec3 b, float e) { return a * (1.0f - e) + b * e; }
    static Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
    static Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
    static Vec3 Scale(Vec3 a, float s) { return a * s; }
    static float Distance(Vec3 a, Vec3 b) { return (b - a).Length(); }
};

template <>
struct TweenValue<Color> {
    static Color Lerp(Color a, Color b, float e) {
        const float f = 1.0f - e;
        return {a.r * f + b.r * e, a.g * f + b.g * e, a.b * f + b.b * e, a.a * f + b.a * e};
    }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    // Channels may go below zero, as a difference must: 0.2 minus 0.5 stays -0.3, and adding it
    // back restores the start.
    static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
    // Straight-line distance over all four channels, alpha included: fading alpha alone from 1 to
    // 0 measures 1, opaque white to transparent black 2.
    static float Distance(Color a, Color b) {
        const Color d = Sub(b, a);
        return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
    }
};

}  // namespace pel
