// The shimmer patch in the water: it takes its size and see-through colour when it comes on, its texture
// coordinates are where its corners stand on the screen, wobbled by noise that drifts with time, and it
// finds the main camera again when the one it had goes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/render/material.h"
#include "core/render/mesh.h"
#include "core/scene2d/camera.h"
#include "core/scene_draw/mesh_renderer.h"
#include "environment/fx_test_world.h"
#include "environment/refraction_quad.h"

namespace pel {
namespace {

class RefractionQuadTest : public ::testing::Test {
protected:
    // A main camera at (2, 1) showing 10 units of height.
    Camera* MakeCamera(const char* name, Vec3 at = {2, 1, -10}) {
        GameObject* o = fx.Object(name, at);
        o->SetTag("MainCamera");
        auto* c = o->AddComponent<Camera>();
        c->orthographicSize = 5;
        return c;
    }
    // A unit quad centred on its object, as the level-common patches are authored.
    RefractionQuad* MakeQuad(Vec3 at, Vec2 size, float amp, float freq) {
        GameObject* o = fx.Inactive("Shimmer", at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->material = "Refraction";
        r->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        r->triangles = {0, 1, 2, 0, 2, 3};
        auto* q = o->AddComponent<RefractionQuad>();
        q->size = size;
        q->amp = amp;
        q->freq = freq;
        o->SetActive(true);
        return q;
    }
    // Where a world point stands on the camera's screen, as a fraction of its width and height.
    static Vec2 ScreenFraction(const Camera& c, Vec2 world) {
        const Vec3 at = c.gameObject()->position();
        const float halfH = c.orthographicSize, halfW = halfH * c.aspect();
        return {0.5f + (world.x - at.x) / (2 * halfW), 0.5f + (world.y - at.y) / (2 * halfH)};
    }
    const std::vector<Vec2>& Uvs(RefractionQuad* q) { return q->GetComponent<MeshRenderer>()->mesh().uv(); }

    test::FxWorld fx;
};

TEST_F(RefractionQuadTest, ComingOnItTakesItsSizeAndASeeThroughColour) {
    MakeCamera("Main Camera");
    RefractionQuad* q = MakeQuad({0, 0, 0}, {7, 2.5f}, 0.01f, 3);
    MeshRenderer* r = q->GetComponent<MeshRenderer>();
    EXPECT_EQ(q->transform().localScale(), Vec3(7, 2.5f, 0));
    EXPECT_FLOAT_EQ(r->materialInstance().GetColor("_Color").a, 0.3f);

    // A resize holds until the patch is switched off and on again, which brings back its own size.
    q->Resize({3, 1});
    fx.Step();
    EXPECT_EQ(q->transform().localScale(), Vec3(3, 1, 0));
    q->gameObject()->SetActive(false);
    r->materialInstance().SetColor("_Color", {1, 1, 1, 1});
    q->gameObject()->SetActive(true);
    EXPECT_EQ(q->transform().localScale(), Vec3(7, 2.5f, 0));
    EXPECT_FLOAT_EQ(r->materialInstance().GetColor("_Color").a, 0.3f);
}

TEST_F(RefractionQuadTest, WithoutWobbleEachCornerSamplesTheScreenWhereItStands) {
    Camera* c = MakeCamera("Main Camera");
    // Two places: centred on the camera and off to the lower left; the patch follows its object.
    for (Vec3 at : {Vec3(2, 1, 0), Vec3(-4, -2.5f, 0)}) {
        SCOPED_TRACE(at.x);
        RefractionQuad* q = MakeQuad(at, {4, 2}, 0, 3);
        fx.Step();
        const std::vector<Vec2>& uv = Uvs(q);
        ASSERT_EQ(uv.size(), 4u);
        const Vec2 corners[] = {{at.x - 2, at.y - 1}, {at.x + 2, at.y - 1}, {at.x + 2, at.y + 1}, {at.x - 2, at.y + 1}};
        for (size_t i = 0; i < 4; ++i) {
            const Vec2 want = ScreenFraction(*c, corners[i]);
            EXPECT_NEAR(uv[i].x, want.x, 1e-4f) << "corner " << i;
            EXPECT_NEAR(uv[i].y, want.y, 1e-4f) << "corner " << i;
        }
        Engine::Destroy(q->gameObject());
    }
}

TEST_F(RefractionQuadTest, TheWobbleStaysWithinItsAmplitudeAndDriftsWithTime) {
    Camera* c = MakeCamera("Main Camera");
    const float amp = 0.04f;
    RefractionQuad* q = MakeQuad({0, -1, 0}, {6, 2}, amp, 3);
    const Vec2 corners[] = {{-3, -2}, {3, -2}, {3, 0}, {-3, 0}};
    std::vector<Vec2> first;
    float largest = 0, change = 0;
    for (int frame = 0; frame < 120; ++frame) {
        fx.Step();
        const std::vector<Vec2>& uv = Uvs(q);
        ASSERT_EQ(uv.size(), 4u);
        if (first.empty()) first = uv;
        for (size_t i = 0; i < 4; ++i) {
            const Vec2 plain = ScreenFraction(*c, corners[i]);
            const float dx = std::fabs(uv[i].x - plain.x), dy = std::fabs(uv[i].y - plain.y);
            EXPECT_LE(dx, amp / 2 + 1e-5f) << "frame " << frame << " corner " << i;
            EXPECT_LE(dy, amp / 2 + 1e-5f) << "frame " << frame << " corner " << i;
            largest = std::max({largest, dx, dy});
            change = std::max({change, std::fabs(uv[i].x - first[i].x), std::fabs(uv[i].y - first[i].y)});
        }
    }
    EXPECT_GT(largest, amp / 20) << "the picture is pushed about";
    EXPECT_GT(change, amp / 20) << "the push changes as time goes on";
}

TEST_F(RefractionQuadTest, ACameraThatGoesIsReplacedByTheMainCamera) {
    Camera* first = MakeCamera("First Camera", {0, 0, -10});
    RefractionQuad* q = MakeQuad({1, 1, 0}, {2, 2}, 0, 1);
    fx.Step();
    const Vec2 onFirst = Uvs(q)[0];
    EXPECT_NEAR(onFirst.x, ScreenFraction(*first, {0, 0}).x, 1e-4f);

    // The first camera is switched off and another one, standing elsewhere, takes over the screen.
    first->SetEnabled(false);
    Camera* second = MakeCamera("Second Camera", {6, -3, -10});
    fx.Step();
    const Vec2 want = ScreenFraction(*second, {0, 0});
    EXPECT_NEAR(Uvs(q)[0].x, want.x, 1e-4f);
    EXPECT_NEAR(Uvs(q)[0].y, want.y, 1e-4f);
}

}  // namespace
}  // namespace pel
