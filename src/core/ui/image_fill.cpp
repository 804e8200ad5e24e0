/*
 * Works out the visible part of a partly filled image as a polygon for a triangle fan. ComputeFill
 * clamps the amount, then picks a plain rectangle for the straight methods or a start angle and
 * signed sweep for the radial ones. Radial turns those into a centre, the point where the sweep
 * starts on the square's border, the corners it passes and the point where it ends. Area and
 * Contains read the finished shape, whose points must stay in that order.
 */
#include "core/ui/image_fill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pel {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kEps = 1e-6f;

// Where a ray from c at `degrees` leaves the unit square.
Vec2 Boundary(Vec2 c, float degrees) {
    float r = degrees * kPi / 180.f;
    Vec2 d{std::cos(r), std::sin(r)};
    float t = std::numeric_limits<float>::infinity();
    // Each test gives the distance to the side the ray heads for, and the smallest wins.
    // Components within kEps of zero are skipped: from (0,0) at 90 degrees the cosine can round to
    // a tiny negative, and -0 / d.x would then end the ray at its start.
    if (d.x > kEps) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -kEps) t = std::min(t, -c.x / d.x);
    if (d.y > kEps) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -kEps) t = std::min(t, -c.y / d.y);
    if (!std::isfinite(t)) t = 0;
    Vec2 p = c + d * t;
    return {Clamp01(p.x), Clamp01(p.y)};
}

FillShape Rect01(float x0, float y0, float x1, float y1) {
    FillShape s;
    s.points[0] = {x0, y0};
    s.points[1] = {x1, y0};
    s.points[2] = {x1, y1};
    s.points[3] = {x0, y1};
    s.count = 4;
    return s;
}

FillShape Radial(Vec2 centre, float startDegrees, float sweepDegrees) {
    FillShape s;
    s.points[size_t(s.count++)] = centre;
    s.points[size_t(s.count++)] = Boundary(centre, startDegrees);
    // The square's corners that the sweep passes, in sweep order.
    const float dir = sweepDegrees < 0 ? -1.f : 1.f;
    const float span = std::fabs(sweepDegrees);
    std::array<std::pair<float, Vec2>, 4> passed{};
    int n = 0;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        Vec2 d = corner - centre;
        // A corner that is itself the centre, as in Radial90, has no direction.
        if (d.Length() < kEps) continue;
        float angle = std::atan2(d.y, d.x) * 180.f / kPi;
        // Degrees travelled along the sweep before reaching the corner, whichever way it runs.
        // Clockwise from 90, a corner at 0 gives (0 - 90) * -1 = 90. fmod keeps the sign, so
        // negatives are lifted into 0..360.
        float rel = std::fmod((angle - startDegrees) * dir, 360.f);
        if (rel < 0) rel += 360.f;
        // Corners at either end of the sweep are left out because Boundary already adds those
        // points. With all four passed, the shape has 7 of its 8 points.
        if (rel > 1e-3f && rel < span - 1e-3f) passed[size_t(n++)] = {rel, corner};
    }
    // At most four corners: an insertion sort by angle (std::sort's unrolled loops trip the optimiser's
    // bounds warning on an array this small).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && passed[size_t(j)].first < passed[size_t(j - 1)].first; --j)
            std::swap(passed[size_t(j)], passed[size_t(j - 1)]);
    for (int i = 0; i < n; ++i) s.points[size_t(s.count++)] = passed[size_t(i)].second;
    s.points[size_t(s.count++)] = Boundary(centre, startDegrees + sweepDegrees);
    return s;
}

// The remainder of a negative int is negative in C++, so -1 becomes 3 here.
int Wrap4(int origin) { return ((origin % 4) + 4) % 4; }

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

FillShape ComputeFill(FillMethod method, int origin, float amount, bool clockwise) {
    float a = std::isfinite(amount) ? Clamp01(amount) : 0;
    if (a <= 0) return {};
    const float turn = clockwise ? -1.f : 1.f;  // y is up, so clockwise runs toward smaller angles
    switch (method) {
        case FillMethod::Horizontal:
            return (origin % 2 == 0) ? Rect01(0, 0, a, 1) : Rect01(1 - a, 0, 1, 1);
        case FillMethod::Vertical:
            return (origin % 2 == 0) ? Rect01(0, 0, 1, a) : Rect01(0, 1 - a, 1, 1);
        case FillMethod::Radial90: {
            static constexpr Vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr float inward[4] = {45, -45, -135, 135};
            int o = Wrap4(origin);
            // `inward` points from the corner into the square; backing off half the quarter turn
            // gives the start. Origin 0, anticlockwise, amount 0.5 runs from 0 to 45 degrees: the
            // triangle (0,0), (1,0), (1,1).
            return Radial(centres[o], inward[o] - turn * 45.f, turn * 90.f * a);
        }
        case FillMethod::Radial180: {
            static constexpr Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr float inward[4] = {90, 0, -90, 180};
            int o = Wrap4(origin);
            return Radial(centres[o], inward[o] - turn * 90.f, turn * 180.f * a);
        }
        case FillMethod::Radial360: {
            static constexpr float starts[4] = {-90, 0, 90, 180};
            return Radial({0.5f, 0.5f}, starts[Wrap4(origin)], turn * 360.f * a);
        }
    }
    return {};
}

float FillShape::Area() const {
    float twice = 0;
    // Shoelace sum; it comes out negative for clockwise shapes, hence the fabs.
    for (int i = 0; i < count; ++i) twice += Cross(points[size_t(i)], points[size_t((i + 1) % count)]);
    return std::fabs(twice) * 0.5f;
}

bool FillShape::Contains(Vec2 p) const {
    for (int i = 1; i + 1 < count; ++i) {
        Vec2 a = points[0], b = points[size_t(i)], c = points[size_t(i + 1)];
        float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
        bool hasNeg = d1 < -kEps || d2 < -kEps || d3 < -kEps;
        bool hasPos = d1 > kEps || d2 > kEps || d3 > kEps;
        // Signs that don't conflict put the point inside, so either winding works.
        if (!(hasNeg && hasPos)) return true;
    }
    return false;
}

}  // namespace pel
