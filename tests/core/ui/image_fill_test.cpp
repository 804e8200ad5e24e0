/*
 * Checks ComputeFill, which turns a fill method, origin, amount and direction into the outline of
 * the visible part of an image. Shapes live in the image's unit square, with (0, 0) at the lower
 * left, whatever size the image has on screen. The table compares area and sample points for
 * chosen settings; the other tests sweep the radial methods over their range and try amounts that
 * must show nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ui/image_fill.h"

namespace pel {
namespace {

// Area alone cannot tell a clockwise fill from a counterclockwise one, so each case also names a
// point that must be covered and one that must not. The text in what becomes the test name
// unchanged, so it must be unique and hold only letters, digits and underscores.
struct FillCase {
    const char* what;
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    float area;
    Vec2 inside, outside;
};

class Fill : public testing::TestWithParam<FillCase> {};

TEST_P(Fill, CoversTheExpectedPartOfTheImage) {
    const FillCase& c = GetParam();
    FillShape s = ComputeFill(c.method, c.origin, c.amount, c.clockwise);
    ASSERT_FALSE(s.empty());
    EXPECT_NEAR(s.Area(), c.area, 1e-4f);
    EXPECT_TRUE(s.Contains(c.inside));
    EXPECT_FALSE(s.Contains(c.outside));
    // Only the first count entries belong to the outline, and none may leave the unit square.
    for (int i = 0; i < s.count; ++i) {
        EXPECT_GE(s.points[size_t(i)].x, 0.f);
        EXPECT_LE(s.points[size_t(i)].x, 1.f);
        EXPECT_GE(s.points[size_t(i)].y, 0.f);
        EXPECT_LE(s.points[size_t(i)].y, 1.f);
    }
}

const float kThirdOfATurn = 0.25f + 0.5f * 0.5f * (0.5f * std::tan(30.f * 3.14159265f / 180.f));

// An origin number means a different edge per method: 1 is the right edge for Radial360 and
// Horizontal but the left edge for Radial180. Full fills take their outside point from beyond the
// image, because nothing inside is left uncovered.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fill,
    testing::Values(
        // From the bottom, clockwise on screen runs to the left first.
        FillCase{"radial360_bottom_cw_quarter", FillMethod::Radial360, 0, 0.25f, true, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
        FillCase{"radial360_bottom_ccw_quarter", FillMethod::Radial360, 0, 0.25f, false, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        FillCase{"radial360_bottom_cw_eighth", FillMethod::Radial360, 0, 0.125f, true, 0.125f, {0.2f, 0.05f}, {0.05f, 0.2f}},
        FillCase{"radial360_top_cw_half", FillMethod::Radial360, 2, 0.5f, true, 0.5f, {0.9f, 0.5f}, {0.1f, 0.5f}},
        FillCase{"radial360_right_ccw_three_quarters", FillMethod::Radial360, 1, 0.75f, false, 0.75f, {0.25f, 0.25f}, {0.75f, 0.25f}},
        // Away from multiples of 45 degrees the area is not the amount: the square's corners stick out.
        FillCase{"radial360_third_of_a_turn", FillMethod::Radial360, 0, 1.f / 3, true, kThirdOfATurn, {0.1f, 0.6f}, {0.1f, 0.9f}},
        FillCase{"radial360_full", FillMethod::Radial360, 0, 1, true, 1, {0.99f, 0.01f}, {1.5f, 0.5f}},
        FillCase{"radial180_bottom_cw_half", FillMethod::Radial180, 0, 0.5f, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        FillCase{"radial180_left_ccw_half", FillMethod::Radial180, 1, 0.5f, false, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
        FillCase{"radial90_bottom_left_cw_half", FillMethod::Radial90, 0, 0.5f, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        FillCase{"radial90_top_right_ccw_half", FillMethod::Radial90, 2, 0.5f, false, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        FillCase{"horizontal_from_right", FillMethod::Horizontal, 1, 0.3f, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        FillCase{"vertical_from_bottom", FillMethod::Vertical, 0, 0.6f, true, 0.6f, {0.5f, 0.55f}, {0.5f, 0.65f}},
        FillCase{"amount_above_one_is_full", FillMethod::Vertical, 1, 3, true, 1, {0.5f, 0.01f}, {0.5f, 1.2f}}),
    [](const testing::TestParamInfo<FillCase>& p) { return std::string(p.param.what); });

TEST(FillRadial, GrowsSteadilyToTheWholeImageFromEveryOrigin) {
    for (FillMethod m : {FillMethod::Radial90, FillMethod::Radial180, FillMethod::Radial360})
        for (int origin = 0; origin < 4; ++origin)
            for (bool cw : {true, false}) {
                SCOPED_TRACE(testing::Message() << "method " << int(m) << " origin " << origin << " cw " << cw);
                // Starting from zero makes the first step, 1/32, show something already; each
                // later step must add area, so a sweep that stalls or jumps back at a corner is
                // caught.
                float last = 0;
                for (int step = 1; step <= 32; ++step) {
                    float area = ComputeFill(m, origin, step / 32.f, cw).Area();
                    EXPECT_GT(area, last);
                    last = area;
                }
                EXPECT_NEAR(last, 1.f, 1e-4f);
            }
}

TEST(FillRadial, NothingShowsAtZeroOrWithoutANumber) {
    EXPECT_TRUE(ComputeFill(FillMethod::Radial360, 0, 0, true).empty());
    EXPECT_TRUE(ComputeFill(FillMethod::Radial360, 0, -1, true).empty());
    // NaN compares false with everything, so a check for amounts of zero or less would not stop it
    // by itself.
    EXPECT_TRUE(ComputeFill(FillMethod::Radial90, 0, std::nanf(""), true).empty());
    EXPECT_FALSE(ComputeFill(FillMethod::Radial360, 7, 0.5f, true).empty()) << "origins wrap";
}

}  // namespace
}  // namespace pel
