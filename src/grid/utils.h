#pragma once
// Grid and direction helpers shared by the whole game. A cell is 2 x 2 world units centred on even
// coordinates; every conversion of a position to a cell goes through the snapping here, so its tie rule
// (exact halves go to the even neighbour, decided on the single-precision quotient) is what makes two
// parts of the game agree on which cell a point is in.
#include <functional>

#include "core/math.h"
#include "grid/dir.h"

namespace pel {

class Utils {
public:
    // ---- snapping (division is the grid step, 2 everywhere in the game) ----
    static Vec2i SnapToGridInt(Vec3 v, int division);
    static Vec2i SnapToGridInt(Vec3 v) { return SnapToGridInt(v, 2); }
    static Vec3 SnapToGrid(Vec3 v, int division);  // z is always 0
    static Vec3 SnapToGrid(Vec3 v) { return SnapToGrid(v, 2); }
    static Vec2 SnapToGrid(Vec2 v);
    // The key of the cell that contains an integer point.
    static Vec2i SnapToGrid(Vec2i v);

    // ---- directions ----
    // Rotation about z in degrees (x and y are 0). Up 0, Right 270, Down 180, Left 90; anything else 0.
    static Vec3 DirToEulerAngles(Dir d);
    // Unit steps; a value outside Up..Left gives the Left step.
    static Vec3 DirToVec3(Dir d);
    static Vec2 DirToVec2(Dir d);
    static Vec2i DirToVec2i(Dir d);
    // Vertical wins over horizontal; the zero vector is Left.
    static Dir Vec3ToDir(Vec3 v);
    static Dir Vec2iToDir(Vec2i v);

    // ---- numbers ----
    // Linear range mapping without clamping, in single precision.
    static float Map(float value, float oldmin, float oldmax, float newmin, float newmax);
    static int DistanceManhattan(Vec2i a, Vec2i b);
    static float DistanceManhattan(Vec2 a, Vec2 b);
    static float Distance2(Vec2 a, Vec2 b);

    // ---- colours ----
    // Red, orange, yellow, green, blue, indigo, violet, repeating. Some components exceed 1 on purpose.
    static Color GetROYGBIV(int i);

    // ---- debug drawing ----
    // Shapes are drawn as one-frame lines through the sink; with no sink installed they cost nothing.
    using DebugLineSink = std::function<void(Vec2 from, Vec2 to, Color col)>;
    static void SetDebugLineSink(DebugLineSink sink);
    static bool HasDebugLineSink();
    static void DrawDebugLine(Vec2 from, Vec2 to, Color col);
    static void DrawDebugCross(Vec2 pos, Color col, float length);
    static void DrawDebugDiamond(Vec2 pos, Color col, float size);
    static void DrawDebugRect(Vec2 pos, Vec2 size, Color col);
    static void DrawDebugArrow(Vec2 start, Vec2 end, Color col, float size, bool drawTails);
};

}  // namespace pel
