/*
 * Shared helpers for grid snapping, directions, distances and debug drawing. The snapping
 * functions all divide by the cell size, round half to even and multiply back, so integer and
 * float results agree on which cell owns a border. The debug shapes are broken into single lines
 * that go to one replaceable sink, and without a sink they draw nothing.
 */
#include "grid/utils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace pel {
namespace {

// A rounded float as an integer; positions far outside any level (or not numbers at all) saturate
// instead of overflowing.
int32_t SaturatingInt(double r) {
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, which
    // is undefined for values an int32_t cannot hold.
    if (std::isnan(r)) return 0;
    if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

// r(value / division) x division. The quotient is formed in single precision on purpose: the tie rule is
// decided on that float, which is what every caller relies on.
int32_t SnapCoord(float value, int division) {
    // With division 2, the borders 3 and 5 give 1.5 and 2.5, which both round to 2 and so land in
    // cell 4, while 1 and -1 both land in cell 0. Cells at multiples of 4 therefore own both of
    // their borders, and the cells between them own neither.
    float q = value / float(division);
    return SaturatingInt(double(RoundHalfEven(q)) * double(division));
}

// Same tie rule as SnapCoord, but the result stays a float, so it is not saturated and NaN passes
// through.
float SnapCoordF(float value, int division) {
    float q = value / float(division);
    return RoundHalfEven(q) * float(division);
}

// A function-local static is built on first use, so a sink can be installed even during static
// initialisation.
Utils::DebugLineSink& Sink() {
    static Utils::DebugLineSink sink;
    return sink;
}

}  // namespace

Vec2i Utils::SnapToGridInt(Vec3 v, int division) { return {SnapCoord(v.x, division), SnapCoord(v.y, division)}; }

Vec3 Utils::SnapToGrid(Vec3 v, int division) { return {SnapCoordF(v.x, division), SnapCoordF(v.y, division), 0}; }

Vec2 Utils::SnapToGrid(Vec2 v) {
    Vec3 s = SnapToGrid(Vec3(v.x, v.y, 0), 2);
    return {s.x, s.y};
}

// Integer points off the grid move to their cell's centre: (3, -1) becomes (4, 0).
Vec2i Utils::SnapToGrid(Vec2i v) {
    Vec3 s = SnapToGrid(Vec3(float(v.x), float(v.y), 0), 2);
    return {SaturatingInt(RoundHalfEven(s.x)), SaturatingInt(RoundHalfEven(s.y))};
}

// Rotation about z in degrees, counterclockwise with Up at 0, which is why Right is 270 and Left
// is 90.
Vec3 Utils::DirToEulerAngles(Dir d) {
    switch (d) {
        case Dir::Up: return {0, 0, 0};
        case Dir::Right: return {0, 0, 270};
        case Dir::Down: return {0, 0, 180};
        case Dir::Left: return {0, 0, 90};
    }
    return {0, 0, 0};
}

// One unit step with y pointing up. Left shares the final return with any value outside the enum.
Vec2i Utils::DirToVec2i(Dir d) {
    switch (d) {
        case Dir::Up: return {0, 1};
        case Dir::Right: return {1, 0};
        case Dir::Down: return {0, -1};
        case Dir::Left: break;
    }
    return {-1, 0};
}

Vec3 Utils::DirToVec3(Dir d) {
    Vec2i s = DirToVec2i(d);
    return {float(s.x), float(s.y), 0};
}

Vec2 Utils::DirToVec2(Dir d) { return Vec2(DirToVec2i(d)); }

// The vertical sign decides before the horizontal one, whatever their sizes: (5, 0.1) is Up. A
// zero vector gives Left.
Dir Utils::Vec3ToDir(Vec3 v) {
    if (v.y > 0) return Dir::Up;
    if (v.y < 0) return Dir::Down;
    if (v.x > 0) return Dir::Right;
    return Dir::Left;
}

Dir Utils::Vec2iToDir(Vec2i v) {
    if (v.y > 0) return Dir::Up;
    if (v.y < 0) return Dir::Down;
    if (v.x > 0) return Dir::Right;
    return Dir::Left;
}

// Linear and not clamped: 5 from 0..10 to 100..200 gives 150, and 15 gives 250. oldmin and oldmax
// must differ, since their difference is the divisor.
float Utils::Map(float value, float oldmin, float oldmax, float newmin, float newmax) {
    float scaled = (value - oldmin) * (newmax - newmin);
    return scaled / (oldmax - oldmin) + newmin;
}

int Utils::DistanceManhattan(Vec2i a, Vec2i b) {
    // Widened to 64 bits before subtracting, because coordinates at opposite ends of the int range
    // would overflow; the sum is then capped at the largest int.
    int64_t d = std::llabs(int64_t(a.x) - b.x) + std::llabs(int64_t(a.y) - b.y);
    return d > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(d);
}

float Utils::DistanceManhattan(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }

// The squared distance, which saves a square root: (0, 0) to (3, 4) gives 25, so compare it with a
// squared radius.
float Utils::Distance2(Vec2 a, Vec2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

Color Utils::GetROYGBIV(int i) {
    static const Color table[7] = {
        {1, 0, 0, 1},                                   // red
        {1.5f, 235.f / 255.f, 4.f / 255.f, 1.5f},       // orange
        {1, 235.f / 255.f, 4.f / 255.f, 1},             // yellow
        {0, 1, 0, 1},                                   // green
        {0, 0, 1, 1},                                   // blue
        {0.5f, 0, 1.5f, 1.5f},                          // indigo
        {1, 0, 1, 1},                                   // violet
    };
    // The remainder keeps the sign of i: -1 % 7 is -1, which becomes 6, violet. Index 7 wraps
    // round to red.
    int k = i % 7;
    if (k < 0) k += 7;  // negative indices keep cycling rather than reading outside the table
    return table[k];
}

// Passing an empty function switches debug drawing off again.
void Utils::SetDebugLineSink(DebugLineSink sink) { Sink() = std::move(sink); }
bool Utils::HasDebugLineSink() { return bool(Sink()); }

void Utils::DrawDebugLine(Vec2 from, Vec2 to, Color col) {
    if (auto& s = Sink()) s(from, to, col);
}

// length is measured from the centre, so each bar is twice that long.
void Utils::DrawDebugCross(Vec2 pos, Color col, float length) {
    if (!HasDebugLineSink()) return;
    DrawDebugLine({pos.x, pos.y - length}, {pos.x, pos.y + length}, col);
    DrawDebugLine({pos.x - length, pos.y}, {pos.x + length, pos.y}, col);
}

void Utils::DrawDebugDiamond(Vec2 pos, Color col, float size) {
    if (!HasDebugLineSink()) return;
    Vec2 up{pos.x, pos.y + size}, right{pos.x + size, pos.y}, down{pos.x, pos.y - size}, left{pos.x - size, pos.y};
    DrawDebugLine(up, right, col);
    DrawDebugLine(right, down, col);
    DrawDebugLine(down, left, col);
    DrawDebugLine(left, up, col);
}

// pos is the centre and size the full width and height, hence the halving.
void Utils::DrawDebugRect(Vec2 pos, Vec2 size, Color col) {
    if (!HasDebugLineSink()) return;
    Vec2 h = size * 0.5f;
    Vec2 bl{pos.x - h.x, pos.y - h.y}, br{pos.x + h.x, pos.y - h.y}, tr{pos.x + h.x, pos.y + h.y}, tl{pos.x - h.x, pos.y + h.y};
    DrawDebugLine(bl, br, col);
    DrawDebugLine(br, tr, col);
    DrawDebugLine(tr, tl, col);
    DrawDebugLine(tl, bl, col);
}

void Utils::DrawDebugArrow(Vec2 start, Vec2 end, Color col, float size, bool drawTails) {
    if (!HasDebugLineSink()) return;
    DrawDebugLine(start, end, col);
    Vec2 shaft = end - start;
    float len = shaft.Length();
    // A zero-length arrow has no direction, and the division by len below would fail.
    if (len <= 0) return;
    // A missing or tiny size falls back to a fifth of the arrow's length, so a shaft of 10 gets
    // strokes of 2.
    if (size < 0.001f) size = 0.2f * len;
    // Two strokes swept 30 degrees either side of the shaft, pointing back along it.
    Vec2 back = shaft * (-1.f / len);
    const float c = 0.8660254f, s = 0.5f;
    // Rotates back by plus and minus 30 degrees, c and s being the cosine and sine. For an arrow
    // from (0, 0) to (10, 0) with size 2, the head strokes end near (8.27, -1) and (8.27, 1).
    Vec2 a{back.x * c - back.y * s, back.x * s + back.y * c};
    Vec2 b{back.x * c + back.y * s, -back.x * s + back.y * c};
    DrawDebugLine(end, end + a * size, col);
    DrawDebugLine(end, end + b * size, col);
    // The tail reuses the head's offsets at the start point, so its strokes trail behind the
    // shaft.
    if (drawTails) {
        DrawDebugLine(start, start + a * size, col);
        DrawDebugLine(start, start + b * size, col);
    }
}

}  // namespace pel
