// Orthographic camera conversions and the pixel-perfect view.
#include <gtest/gtest.h>

#include "core/render/ortho_camera.h"
#include "core/render/pixel_perfect.h"

namespace pel {
namespace {

// Checks OrthoCamera's conversions between world, viewport and screen, first against points worked
// out by hand and then by going there and back. The pixel-perfect cases follow:
// ComputePixelPerfectView picks zoom and size for a screen, ApplyPixelPerfect sets them on a
// camera, and RoundToPixel snaps positions. This helper compares points with a tolerance of 0.001,
// since the conversions round.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST(OrthoCamera, KnownPointsOfAFullScreenCamera) {
    OrthoCamera c;
    c.position = {2, 1, -10};
    c.orthographicSize = 5;
    c.SetScreenSize({200, 100});
    EXPECT_FLOAT_EQ(c.aspect(), 2);
    // orthographicSize is half the visible height, so 5 gives a height of 10 and, at aspect 2, a
    // width of 20. Centred on (2, 1), the lower-left corner is (2 - 10, 1 - 5) = (-8, -4).
    EXPECT_EQ(c.worldRect(), (Rect{-8, -4, 20, 10}));
    // The z of a screen point is the distance in front of the camera: 0 - (-10) = 10.
    ExpectNear(c.WorldToScreenPoint({2, 1, 0}), {100, 50, 10}, "centre, 10 units in front");
    ExpectNear(c.WorldToScreenPoint({12, 6, -10}), {200, 100, 0}, "top-right corner");
    ExpectNear(c.ScreenToWorldPoint({0, 0, 10}), {-8, -4, 0}, "bottom-left pixel corner");
    ExpectNear(c.ViewportToWorldPoint({1, 0.5f, 10}), {12, 1, 0}, "right edge middle");
}

TEST(OrthoCamera, ViewportRectNarrowsPixelsAndAspect) {
    OrthoCamera c;
    c.position = {0, 0, -10};
    c.orthographicSize = 2;
    c.viewport = {0.5f, 0.25f, 0.5f, 0.5f};
    c.SetScreenSize({400, 200});
    // The viewport is in fractions of the screen: x = 0.5 * 400, y = 0.25 * 200, and half of each
    // side for the size.
    EXPECT_EQ(c.pixelRect(), (Rect{200, 50, 200, 100}));
    EXPECT_EQ(c.pixelWidth(), 200);
    EXPECT_EQ(c.pixelHeight(), 100);
    EXPECT_FLOAT_EQ(c.aspect(), 2);
    // Screen points count from the corner of the whole screen, not of the viewport: 200 + 100 =
    // 300 and 50 + 50 = 100.
    ExpectNear(c.WorldToScreenPoint({0, 0, 0}), {300, 100, 10}, "centre of the viewport");
    ExpectNear(c.ScreenToViewportPoint({200, 50, 0}), {0, 0, 0}, "viewport corner");
    // A rect reaching past the target is clipped to it.
    c.viewport = {0.75f, 0, 0.5f, 1};
    // It starts at 0.75 * 400 = 300 and would be 200 wide, but only 100 pixels are left before the
    // edge.
    EXPECT_EQ(c.pixelRect(), (Rect{300, 0, 100, 200}));
    // An explicit aspect wins over the pixel rect until reset.
    c.SetAspect(4);
    // A height of 2 * 2 = 4 times the set aspect of 4; the 100 x 200 pixel rect has no say.
    EXPECT_FLOAT_EQ(c.worldRect().width, 16);
    c.ResetAspect();
    EXPECT_FLOAT_EQ(c.aspect(), 0.5f);
}

TEST(OrthoCamera, RenderTextureTargetGivesTheScreenSize) {
    OrthoCamera c;
    c.SetScreenSize({1000, 1000});
    c.targetTexture = std::make_shared<RenderTexture>(64, 16, "rt");
    // The texture's size takes over from the 1000 x 1000 set before, with no further call.
    EXPECT_EQ(c.screenSize(), (Vec2i{64, 16}));
    EXPECT_FLOAT_EQ(c.aspect(), 4);
}

TEST(OrthoCamera, ConversionsRoundTrip) {
    struct Case {
        Vec3 pos;
        float size;
        Rect viewport;
        Vec2i screen;
    };
    const Case cases[] = {
        {{0, 0, -10}, 5, {0, 0, 1, 1}, {1280, 720}},
        {{-3.25f, 7.5f, -4}, 0.75f, {0, 0, 1, 1}, {320, 180}},
        {{100, -50, -10}, 12, {0.1f, 0.2f, 0.6f, 0.5f}, {1920, 1080}},
        {{0.5f, 0.5f, 0}, 3, {0, 0.5f, 1, 0.5f}, {333, 777}},
    };
    const Vec3 points[] = {{0, 0, 0}, {1.5f, -2.25f, 3}, {-40, 12, -1}, {7, 7, 9.5f}};
    for (const Case& c : cases) {
        OrthoCamera cam;
        cam.position = c.pos;
        cam.orthographicSize = c.size;
        cam.viewport = c.viewport;
        cam.SetScreenSize(c.screen);
        for (Vec3 p : points) {
            ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p)), p, "world -> screen -> world");
            ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(p)), p, "world -> viewport -> world");
            // These points may lie far off the screen: (-40, 12) becomes (-395, 125). The
            // conversions must carry on past the edges and not clamp.
            const Vec3 s{p.x * 10 + 5, p.y * 10 + 5, p.z};
            ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(s)), s, "screen -> world -> screen");
            ExpectNear(cam.ViewportToScreenPoint(cam.ScreenToViewportPoint(s)), s, "screen -> viewport -> screen");
        }
    }
}

TEST(PixelPerfect, ZoomIsTheLargestWholeScaleThatFits) {
    struct Case {
        Vec2i screen;
        int zoom;
        float size;
    };
    // Reference 320 x 180 at 16 pixels per unit.
    const Case cases[] = {
        {{1280, 720}, 4, 5.625f},
        {{1920, 1080}, 6, 5.625f},
        {{1366, 768}, 4, 6.0f},     // more world fits at the same zoom
        {{1280, 1024}, 4, 8.0f},    // width limits the zoom
        {{300, 170}, 1, 5.3125f},   // smaller than the reference: never below 1
        {{2560, 1080}, 6, 5.625f},
    };
    PixelPerfectSettings s;
    for (const Case& c : cases) {
        const PixelPerfectView v = ComputePixelPerfectView(s, c.screen);
        EXPECT_EQ(v.zoom, c.zoom) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(v.orthographicSize, c.size) << c.screen.x << "x" << c.screen.y;
        // Every art pixel is exactly `zoom` screen pixels tall.
        EXPECT_FLOAT_EQ(float(c.screen.y) / (2 * v.orthographicSize * 16), float(v.zoom));
    }
}

TEST(PixelPerfect, CropFrameLetterboxesToTheReferenceTimesZoom) {
    PixelPerfectSettings s;
    s.cropFrame = true;
    OrthoCamera cam;
    cam.SetScreenSize({1366, 768});
    const PixelPerfectView v = ApplyPixelPerfect(s, cam);
    EXPECT_EQ(v.zoom, 4);
    // Worked from the cropped height: 720 / (2 * 16 * 4) = 5.625, where the full 768 would give 6.
    EXPECT_FLOAT_EQ(cam.orthographicSize, 5.625f);
    const Rect r = cam.pixelRect();
    EXPECT_NEAR(r.width, 1280, 1e-2f);
    EXPECT_NEAR(r.height, 720, 1e-2f);
    // The frame is 320 * 4 = 1280 by 180 * 4 = 720, leaving bars of (1366 - 1280) / 2 = 43 and
    // (768 - 720) / 2 = 24.
    EXPECT_NEAR(r.x, 43, 1e-2f);  // whole pixels, centred
    EXPECT_NEAR(r.y, 24, 1e-2f);
}

TEST(PixelPerfect, RoundToPixelSnapsToArtOrScreenPixels) {
    PixelPerfectSettings s;
    // An art pixel is 1/16 of a unit: 1.03 * 16 = 16.48 rounds to 16, and -0.49 * 16 = -7.84
    // rounds to -8. z passes through untouched.
    EXPECT_EQ(RoundToPixel(s, 4, {1.03f, -0.49f, 7}), (Vec3{1.0f, -0.5f, 7}));
    s.snapToArtPixels = false;  // quarter art pixels at zoom 4
    const Vec3 p = RoundToPixel(s, 4, {1.03f, -0.49f, 7});
    // The step is now 1/64: 1.03 * 64 = 65.92 rounds to 66, and for y -31.36 rounds to -31.
    EXPECT_FLOAT_EQ(p.x, 1.03125f);
    EXPECT_FLOAT_EQ(p.y, -0.484375f);
    EXPECT_EQ(p.z, 7);
}

}  // namespace
}  // namespace pel
