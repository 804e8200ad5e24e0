// Snapping, direction conversions and the small numeric helpers every grid rule is built on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "grid/utils.h"

namespace pel {
namespace {

// One coordinate and the snapped value expected for it; the test uses the same pair on both axes.
struct SnapCase {
    float in;
    int out;
};

// Traced: 3 / 2 is 1.5, which ties to 2 and gives 4, while 5 / 2 is 2.5, which also ties to 2 and
// gives 4. Rounding halves away from zero would send 5 to 6.
TEST(GridSnapTest, HalvesGoToTheEvenNeighbourOnTheQuotient) {
    // in / 2 -> rounded (ties to even) -> x 2
    const SnapCase cases[] = {
        {0.9f, 0},  {1.0f, 0},  {1.1f, 2},   {3.0f, 4},   {5.0f, 4},  {7.0f, 8},   {-1.0f, 0},
        {-3.0f, -4}, {-5.0f, -4}, {-0.9f, 0}, {-1.1f, -2}, {2.0f, 2}, {-2.0f, -2}, {9.0f, 8},
    };
    for (auto c : cases) {
        Vec2i s = Utils::SnapToGridInt(Vec3(c.in, c.in, 123));
        EXPECT_EQ(s, Vec2i(c.out, c.out)) << "snapping " << c.in;
        // The float form must agree with the integer form and also flatten z to 0, whatever came
        // in.
        EXPECT_EQ(Utils::SnapToGrid(Vec3(c.in, c.in, 5)), Vec3(float(c.out), float(c.out), 0)) << "float snapping " << c.in;
    }
}

// An odd coordinate lies halfway between two keys, so the tie rule decides. Keys divisible by 4
// take both odd neighbours: 3 and 5 go to 4, 7 and 9 go to 8. A key such as 2 gets neither, since
// 1 goes to 0 and 3 goes to 4.
TEST(GridSnapTest, IntegerPointsFindTheCellThatContainsThem) {
    const struct {
        Vec2i in, out;
    } cases[] = {
        {{1, 1}, {0, 0}},   {{3, 3}, {4, 4}},   {{-1, -1}, {0, 0}}, {{-3, 5}, {-4, 4}},
        {{2, -2}, {2, -2}}, {{7, 9}, {8, 8}},   {{0, 0}, {0, 0}},   {{11, -11}, {12, -12}},
    };
    for (auto c : cases) EXPECT_EQ(Utils::SnapToGrid(c.in), c.out) << c.in.x << "," << c.in.y;
}

TEST(GridSnapTest, ExamplesAndOtherDivisions) {
    // 3.2 / 2 is 1.6 and rounds to 2, giving 4; 5.7 / 2 is 2.85 and rounds to 3, giving 6.
    EXPECT_EQ(Utils::SnapToGrid(Vec3(3.2f, 5.7f, 9)), Vec3(4, 6, 0));
    EXPECT_EQ(Utils::SnapToGrid(Vec2(3.2f, -1.0f)), Vec2(4, 0));
    EXPECT_EQ(Utils::SnapToGridInt(Vec3(1, 1, 0)), Vec2i(0, 0));
    EXPECT_EQ(Utils::SnapToGridInt(Vec3(3, 3, 0)), Vec2i(4, 4));
    EXPECT_EQ(Utils::SnapToGridInt(Vec3(7.5f, -4.5f, 0), 3), Vec2i(6, -6));  // 2.5 -> 2, -1.5 -> -2
    EXPECT_EQ(Utils::SnapToGrid(Vec3(5, 5, 0), 10), Vec3(0, 0, 0));       // 0.5 -> 0
    EXPECT_EQ(Utils::SnapToGrid(Vec3(15, 15, 0), 10), Vec3(20, 20, 0));   // 1.5 -> 2
    // 12582916 / 3 is 4194305.33..., which a float holds as the tie 4194305.5: the tie rule then sends it
    // to the even 4194306, where rounding the exact quotient would give 4194305.
    EXPECT_EQ(Utils::SnapToGridInt(Vec3(12582916, 0, 0), 3), Vec2i(12582918, 0));
    // Both forms must divide in float, or they would place the same point in different cells.
    EXPECT_EQ(Utils::SnapToGrid(Vec3(12582916, 0, 0), 3), Vec3(12582918, 0, 0));
}

TEST(GridSnapTest, PositionsFarOutsideAnyLevelSaturateInsteadOfOverflowing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Converting NaN or an out of range float to an int is undefined in C++, so these inputs must
    // be handled before the conversion: NaN becomes 0 and the rest stop at the int limits.
    EXPECT_EQ(Utils::SnapToGridInt(Vec3(nan, nan)), Vec2i(0, 0));
    Vec2i big = Utils::SnapToGridInt(Vec3(inf, -inf));
    EXPECT_EQ(big.x, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(big.y, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Utils::SnapToGridInt(Vec3(1e30f, 0)).x, std::numeric_limits<int32_t>::max());
}

TEST(GridDirTest, ConversionsFollowTheNeighbourOrder) {
    // Positive z angles turn anticlockwise from Up, so Left is 90 and Right is 270, not -90. The
    // expected values are exact, so an equivalent negative angle would fail.
    const struct {
        Dir d;
        Vec3 euler;
        Vec2i step;
    } cases[] = {
        {Dir::Up, {0, 0, 0}, {0, 1}},
        {Dir::Right, {0, 0, 270}, {1, 0}},
        {Dir::Down, {0, 0, 180}, {0, -1}},
        {Dir::Left, {0, 0, 90}, {-1, 0}},
        {Dir(7), {0, 0, 0}, {-1, 0}},  // out of range: no rotation, the Left step
        {Dir(-1), {0, 0, 0}, {-1, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(int(c.d));
        EXPECT_EQ(Utils::DirToEulerAngles(c.d), c.euler);
        EXPECT_EQ(Utils::DirToVec2i(c.d), c.step);
        EXPECT_EQ(Utils::DirToVec2(c.d), Vec2(c.step));
        EXPECT_EQ(Utils::DirToVec3(c.d), Vec3(float(c.step.x), float(c.step.y), 0));
        // Values outside the enum cannot make the round trip: Dir(7) gives the Left step, which
        // converts back to Left.
        if (int(c.d) >= 0 && int(c.d) < 4) {
            EXPECT_EQ(Utils::Vec2iToDir(c.step), c.d) << "round trip";
            EXPECT_EQ(Utils::Vec3ToDir(Utils::DirToVec3(c.d)), c.d) << "round trip";
        }
    }
}

TEST(GridDirTest, VerticalWinsAndZeroIsLeft) {
    // y is looked at first and any nonzero value decides, so (-5, 0.01) is Up despite the large x.
    // With y at 0, a positive x is Right and everything else is Left; z is ignored. A caller that
    // must tell "no direction" from Left has to test for zero itself.
    const struct {
        Vec3 v;
        Dir d;
    } cases[] = {
        {{1, 1, 0}, Dir::Up},   {{-5, 0.01f, 0}, Dir::Up}, {{9, -1, 0}, Dir::Down}, {{3, 0, 7}, Dir::Right},
        {{-3, 0, 0}, Dir::Left}, {{0, 0, 0}, Dir::Left},   {{0, 0, 5}, Dir::Left},
    };
    for (auto& c : cases) EXPECT_EQ(Utils::Vec3ToDir(c.v), c.d) << c.v.x << "," << c.v.y;
    const struct {
        Vec2i v;
        Dir d;
    } intCases[] = {{{1, 1}, Dir::Up}, {{-4, -2}, Dir::Down}, {{2, 0}, Dir::Right}, {{-2, 0}, Dir::Left}, {{0, 0}, Dir::Left}};
    for (auto& c : intCases) EXPECT_EQ(Utils::Vec2iToDir(c.v), c.d) << c.v.x << "," << c.v.y;
    EXPECT_EQ(EnumToString(Dir::Right), "Right");
}

TEST(GridNumbersTest, RangeMappingDoesNotClamp) {
    EXPECT_FLOAT_EQ(Utils::Map(5, 0, 10, 100, 200), 150);
    // (20 - 0) * (200 - 100) / (10 - 0) + 100 is 300, beyond the new range. Callers that need a
    // limit must clamp.
    EXPECT_FLOAT_EQ(Utils::Map(20, 0, 10, 100, 200), 300);
    EXPECT_FLOAT_EQ(Utils::Map(-10, 0, 10, 100, 200), 0);
    // (0.5 - 1) * (4 - 0) / (0 - 1) is 2: the two negative signs cancel.
    EXPECT_FLOAT_EQ(Utils::Map(0.5f, 1, 0, 0, 4), 2);  // a falling old range flips
    // Scaling before dividing: 1 * 41 / 41 is exactly 1, where 1 / 41 * 41 falls one step short in floats.
    EXPECT_EQ(Utils::Map(1, 0, 41, 0, 41), 1.0f);
    // Compared with EXPECT_EQ because EXPECT_FLOAT_EQ tolerates a few float steps and would hide
    // the error that the order of operations avoids.
    EXPECT_EQ(Utils::Map(2, 0, 47, 0, 47), 2.0f);
}

TEST(GridNumbersTest, Distances) {
    // 8 across plus 6 down.
    EXPECT_EQ(Utils::DistanceManhattan(Vec2i(-2, 4), Vec2i(6, -2)), 14);
    EXPECT_FLOAT_EQ(Utils::DistanceManhattan(Vec2(-1.5f, 0), Vec2(1, 2)), 4.5f);
    // The result is the square, 3 * 3 + 4 * 4, with no root taken, so compare it with squared
    // limits.
    EXPECT_FLOAT_EQ(Utils::Distance2(Vec2(1, 2), Vec2(4, 6)), 25);
    // The true distance is 4294967295, too large for an int. The subtraction needs a wider type
    // and the result stops at the maximum.
    EXPECT_EQ(Utils::DistanceManhattan(Vec2i(INT32_MIN, 0), Vec2i(INT32_MAX, 0)), std::numeric_limits<int>::max());
}

TEST(GridColourTest, RainbowRepeatsEverySevenAndKeepsOverbrightValues) {
    // Orange and indigo go above 1, in alpha too, so clamping colours to the range 0 to 1 would
    // break these entries.
    const Color rainbow[7] = {
        {1, 0, 0, 1},                              // red
        {1.5f, 235.f / 255.f, 4.f / 255.f, 1.5f},  // orange
        {1, 235.f / 255.f, 4.f / 255.f, 1},        // yellow
        {0, 1, 0, 1},                              // green
        {0, 0, 1, 1},                              // blue
        {0.5f, 0, 1.5f, 1.5f},                     // indigo
        {1, 0, 1, 1},                              // violet
    };
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Utils::GetROYGBIV(i), rainbow[i]) << "entry " << i;
    EXPECT_EQ(Utils::GetROYGBIV(13), rainbow[6]);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Utils::GetROYGBIV(i + 7 * 3), Utils::GetROYGBIV(i));
    // In C++, -1 % 7 is -1, so a bare remainder would index before the table; it has to be shifted
    // up by 7 to reach entry 6.
    EXPECT_EQ(Utils::GetROYGBIV(-1), Utils::GetROYGBIV(6)) << "negative indices stay inside the table";
}

}  // namespace
}  // namespace pel
