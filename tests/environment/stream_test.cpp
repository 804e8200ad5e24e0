// Running water: the fall, the split, runs along block tops, falls over edges, spilling over a block's
// front, re-routing when a block is placed or lifted, and the sources that give no water.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "environment/fx_test_world.h"
#include "environment/shadow_casters.h"
#include "environment/simplify_visuals.h"
#include "environment/stream.h"
#include "grid/map.h"

namespace pel {
namespace {

constexpr float kThickness = 0.0625f;

class StreamTest : public ::testing::Test {
protected:
    void TearDown() override { SimplifyVisuals::isWaterEnabled = true; }
    void SetUp() override {
        ShadowCasters::SetLevelAsWide(false);
        GameObject* grid = fx.Object("Grid");
        map = grid->AddComponent<Map>();
        map->waterW = -2;  // no water row
        // The floor: one row of cells at y = -6 (its top at y = -5) from x = -10 to 10.
        for (int x = -10; x <= 10; x += 2) Solid(x, -6);
    }

    GameObject* Solid(int x, int y) {
        GameObject* o = fx.Object("Solid " + std::to_string(x) + "," + std::to_string(y));
        map->AddMapElement(o, Vec2i(x, y), ObstacleType::Solid, EffectType::None);
        return o;
    }
    void Lift(GameObject* block) { map->RemoveMapElement(block); }

    Stream* MakeStream(std::vector<Vec2> sources, const std::string& spriteTemplate = "") {
        GameObject* o = fx.Inactive("Stream");
        o->AddComponent<ShadowCasters>();
        stream = o->AddComponent<Stream>();
        stream->sources = std::move(sources);
        stream->speed = {0.1f, 0.25f};
        if (!spriteTemplate.empty()) stream->spriteTemplate.path = spriteTemplate;
        o->SetActive(true);
        return stream;
    }

    // Physics steps until the water has settled; false when it never does.
    bool Settle(int maxSteps = 3000) {
        for (int i = 0; i < maxSteps; ++i) {
            stream->Step();
            if (stream->isSettled()) return true;
        }
        return false;
    }

    // The course of the water: the cell, direction and kind of every segment, and where each flow ends
    // (to 1/100).
    std::set<std::string> Layout() const {
        std::set<std::string> out;
        for (auto& s : stream->streams) {
            std::string dir = s->vel.y < 0 ? "down" : s->vel.x > 0 ? "right" : "left";
            out.insert("(" + std::to_string(s->gridPos.x) + "," + std::to_string(s->gridPos.y) + ") " + dir +
                       (s->isOnFront ? " front" : ""));
        }
        auto r = [](float f) { return std::to_string(int(std::lround(f * 100))); };
        for (Vec2 e : Ends()) out.insert("end " + r(e.x) + "," + r(e.y));
        return out;
    }
    std::vector<const Stream::StreamLine*> Segments(Vec2 vel) const {
        std::vector<const Stream::StreamLine*> out;
        for (auto& s : stream->streams)
            if (s->vel == vel) out.push_back(s.get());
        return out;
    }
    // The heads that end a flow (no segment continues from them), sorted by x.
    std::vector<Vec2> Ends() const {
        std::vector<Vec2> out;
        for (auto& s : stream->streams) {
            bool hasChild = std::any_of(stream->streams.begin(), stream->streams.end(),
                                        [&](auto& c) { return c->source == s; });
            if (!hasChild) out.push_back(s->pos);
        }
        std::sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
        return out;
    }
    // No segment of open water lies in a solid cell, none on the front lies outside one.
    void ExpectEveryCellAdmitsItsWater() const {
        for (auto& s : stream->streams)
            EXPECT_EQ(stream->sc->ShadowCasterAtCell(s->gridPos), s->isOnFront)
                << "segment in (" << s->gridPos.x << ", " << s->gridPos.y << ")";
    }

    test::FxWorld fx;
    Map* map = nullptr;
    Stream* stream = nullptr;
};

TEST_F(StreamTest, AFallSplitsOnTheFloorAndEachRunFallsOverAnEdgeDownToTheWater) {
    MakeStream({{0, 6}});
    ASSERT_TRUE(Settle());
    ExpectEveryCellAdmitsItsWater();
    EXPECT_EQ(stream->flowingCount(), 0);

    // The fall: one segment per cell from the source down to the floor, resting just on its top.
    auto falls = Segments({0, -1});
    auto landing = std::find_if(falls.begin(), falls.end(), [](auto* s) { return s->pos.x == 0; });
    ASSERT_NE(landing, falls.end());
    float lowest = 99;
    for (auto* s : falls)
        if (s->pos.x == 0) lowest = std::min(lowest, s->pos.y);
    EXPECT_NEAR(lowest, -5 + kThickness, 1e-4) << "the fall rests on the floor's top";

    // Runs both ways along the floor's top, and a fall over each end of the floor, down to the water.
    EXPECT_FALSE(Segments({1, 0}).empty());
    EXPECT_FALSE(Segments({-1, 0}).empty());
    for (auto* r : Segments({1, 0})) EXPECT_NEAR(r->pos.y, -5 + kThickness, 1e-4);
    std::vector<Vec2> ends = Ends();
    ASSERT_EQ(ends.size(), 2u);
    for (Vec2 e : ends) {
        EXPECT_NEAR(std::abs(e.x), 11 + kThickness, 0.11f) << "just past the floor's end";
        EXPECT_GT(e.y, Stream::waterLevel);
        EXPECT_LE(e.y, Stream::waterLevel + 0.25f);
    }
}

TEST_F(StreamTest, AFallOverNothingStopsAboveTheWaterAndDoesNotSplit) {
    MakeStream({{20, 6}});
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Segments({1, 0}).empty());
    EXPECT_TRUE(Segments({-1, 0}).empty());
    ASSERT_EQ(Ends().size(), 1u);
    EXPECT_GT(Ends()[0].y, Stream::waterLevel);
    EXPECT_EQ(stream->streams.size(), 7u) << "one segment for each cell from y 6 down to y -6";
}

TEST_F(StreamTest, ARunAgainstAWallSpillsOverTheFrontOfItsBlockAndFallsOnBelowIt) {
    // A floating ledge from x = -4 to 4 at y = 0 with a wall on its right end.
    for (int x = -4; x <= 2; x += 2) Solid(x, 0);
    Solid(4, 0);
    Solid(4, 2);
    MakeStream({{0, 8}});
    ASSERT_TRUE(Settle());
    ExpectEveryCellAdmitsItsWater();

    // The right run stops just short of the wall and spills down the front of the ledge cell (2, 0).
    auto runs = Segments({1, 0});
    ASSERT_FALSE(runs.empty());
    float farthest = -99;
    for (auto* r : runs)
        if (r->pos.y > 0) farthest = std::max(farthest, r->pos.x);
    EXPECT_NEAR(farthest, 3 - kThickness, 1e-4);
    std::vector<const Stream::StreamLine*> front;
    for (auto& s : stream->streams)
        if (s->isOnFront) front.push_back(s.get());
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front[0]->gridPos, Vec2i(2, 0));
    EXPECT_NEAR(front[0]->pos.y, -1 + kThickness, 1e-4) << "down to the ledge's lower side";
    // Below the ledge it falls on as open water and splits on the floor.
    bool fallsOnBelow = false;
    for (auto* f : Segments({0, -1}))
        if (!f->isOnFront && f->source.get() == front[0]) fallsOnBelow = true;
    EXPECT_TRUE(fallsOnBelow);
    int floorRuns = 0;
    for (auto& s : stream->streams)
        if (s->vel.y == 0 && std::abs(s->pos.y - (-5 + kThickness)) < 1e-3 && std::abs(s->pos.x - 3) < 2.5f) ++floorRuns;
    EXPECT_GT(floorRuns, 0);
}

TEST_F(StreamTest, AShortRunAgainstAWallAddsNothingAndStops) {
    Solid(2, -4);  // a block on the floor right beside the landing point
    MakeStream({{0.9f, 6}});
    ASSERT_TRUE(Settle());
    for (auto& s : stream->streams) EXPECT_FALSE(s->isOnFront);
    // The right run is blocked at once: it stays no longer than twice the thickness.
    int blocked = 0;
    for (auto* r : Segments({1, 0})) {
        if (r->pos.y > -4) continue;
        ++blocked;
        EXPECT_LE(r->Length(), 2 * kThickness + 1e-4);
        EXPECT_FALSE(r->isFlowing);
    }
    EXPECT_EQ(blocked, 1);
}

TEST_F(StreamTest, APlacedBlockSplitsTheFallOnItsTopAndLiftingItBringsTheOldCourseBack) {
    MakeStream({{0, 6}});
    ASSERT_TRUE(Settle());
    const std::set<std::string> before = Layout();

    GameObject* block = Solid(0, -4);  // put down into the falling water
    ASSERT_TRUE(Settle());
    ExpectEveryCellAdmitsItsWater();
    const std::set<std::string> around = Layout();
    EXPECT_NE(around, before);
    // The fall now splits on the block's top and the runs fall over its sides to the floor.
    bool splitsOnTop = false;
    for (auto* r : Segments({1, 0}))
        if (std::abs(r->pos.y - (-3 + kThickness)) < 1e-3) splitsOnTop = true;
    EXPECT_TRUE(splitsOnTop);
    float lowest = 99;
    for (auto* f : Segments({0, -1}))
        if (f->pos.x == 0) lowest = std::min(lowest, f->pos.y);
    EXPECT_NEAR(lowest, -3 + kThickness, 1e-4);

    Lift(block);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Layout(), before) << "the water runs as it did before the block came";
}

TEST_F(StreamTest, LiftingTheBlockARunLiesOnLetsTheWaterFallThroughTheGap) {
    // A ledge at y = 0 from x = -2 to 8; the water lands on its left part and runs right along it.
    std::vector<GameObject*> ledge;
    for (int x = -2; x <= 8; x += 2) ledge.push_back(Solid(x, 0));
    MakeStream({{0, 8}});
    ASSERT_TRUE(Settle());
    auto reachesRight = [&] {
        for (auto* r : Segments({1, 0}))
            if (r->pos.y > 0 && r->pos.x > 8) return true;
        return false;
    };
    EXPECT_TRUE(reachesRight());

    Lift(ledge[3]);  // the cell (4, 0): the run there loses its support
    ASSERT_TRUE(Settle());
    ExpectEveryCellAdmitsItsWater();
    EXPECT_FALSE(reachesRight()) << "the water beyond the gap has drained away";
    bool fallsThroughGap = false;
    for (auto* f : Segments({0, -1}))
        if (f->pos.x > 3 && f->pos.x < 3.5f && f->pos.y < 0) fallsThroughGap = true;
    EXPECT_TRUE(fallsThroughGap);

    Lift(ledge[1]);  // (0, 0), right under the fall: it now lands on the floor
    ASSERT_TRUE(Settle());
    ExpectEveryCellAdmitsItsWater();
    float lowest = 99;
    for (auto* f : Segments({0, -1}))
        if (f->pos.x == 0) lowest = std::min(lowest, f->pos.y);
    EXPECT_NEAR(lowest, -5 + kThickness, 1e-4);
}

TEST_F(StreamTest, ASettledStreamDoesNoWorkAndTouchesNoSpriteUntilTheMapChanges) {
    fx.world.WriteAsset("templates/segment.template", "object Segment\n  component SpriteRenderer\n");
    MakeStream({{0, 6}}, "templates/segment");
    for (int i = 0; i < 400 && !stream->isSettled(); ++i) fx.Step();
    ASSERT_TRUE(stream->isSettled());
    fx.Step();
    const uint64_t steps = stream->busySteps(), placed = stream->spritePlacements();
    fx.Step(120);
    EXPECT_EQ(stream->busySteps(), steps);
    EXPECT_EQ(stream->spritePlacements(), placed);

    // Every segment is drawn by its sprite: at the tail, stretched to its length, turned its way.
    for (auto& s : stream->streams) {
        ASSERT_TRUE(s->sprite);
        Vec3 at = s->sprite->position();
        EXPECT_NEAR(at.x, s->originPos.x, 1e-4);
        EXPECT_NEAR(at.y, s->originPos.y, 1e-4);
        EXPECT_NEAR(s->sprite->transform().localScale().y, s->Length(), 1e-4);
        float want = s->pos.x > s->originPos.x ? 90.f : s->pos.x < s->originPos.x ? -90.f : 0.f;
        EXPECT_EQ(s->sprite->transform().localRotationZ(), want);
    }

    Solid(0, -4);
    fx.Step();
    EXPECT_GT(stream->busySteps(), steps);
    EXPECT_GT(stream->spritePlacements(), placed);
}

TEST_F(StreamTest, TheWaterOptionHidesTheRunningWaterWhileItFlowsOn) {
    fx.world.WriteAsset("templates/segment.template", "object Segment\n  component SpriteRenderer\n");
    MakeStream({{0, 6}}, "templates/segment");
    fx.Step(5);
    GameObject* holder = stream->segmentHolder.get();
    ASSERT_NE(holder, nullptr);
    ASSERT_FALSE(stream->streams.empty());
    EXPECT_TRUE(stream->streams.front()->sprite->activeInHierarchy());

    SimplifyVisuals::isWaterEnabled = false;
    fx.Step();
    EXPECT_FALSE(holder->activeSelf());
    for (auto& s : stream->streams) EXPECT_FALSE(s->sprite->activeInHierarchy());
    const size_t before = stream->streams.size();
    fx.Step(30);
    EXPECT_GT(stream->streams.size(), before) << "the hidden water still flows";

    SimplifyVisuals::isWaterEnabled = true;
    fx.Step();
    for (auto& s : stream->streams) EXPECT_TRUE(s->sprite->activeInHierarchy());
}

TEST_F(StreamTest, ASourceInsideASolidCellIsToldOnceAndGivesNoWaterUntilTheCellIsFree) {
    GameObject* wall = Solid(-8, 4);
    MakeStream({{-8, 4}, {0, 6}});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(fx.world.CountLog("is inside a solid cell"), 1);
    EXPECT_TRUE(fx.world.LogContains("source 0 at (-8, 4)"));
    for (auto& s : stream->streams) EXPECT_NE(s->gridPos, Vec2i(-8, 4));
    Solid(10, 4);  // a change elsewhere: the blocked source is not told again
    ASSERT_TRUE(Settle());
    EXPECT_EQ(fx.world.CountLog("is inside a solid cell"), 1);

    Lift(wall);
    ASSERT_TRUE(Settle());
    bool flows = false;
    for (auto& s : stream->streams)
        if (s->gridPos == Vec2i(-8, 4)) flows = true;
    EXPECT_TRUE(flows);
}

TEST_F(StreamTest, ASpeedTheFlowCannotFollowIsToldAndKeptWithinHalfACellAStep) {
    Solid(0, 0);  // a one-cell ledge a fast fall could step through
    GameObject* o = fx.Inactive("Fast Stream");
    o->AddComponent<ShadowCasters>();
    stream = o->AddComponent<Stream>();
    stream->sources = {{0, 8}};
    stream->speed = {0.1f, 5};
    stream->thickness = -1;
    o->SetActive(true);
    EXPECT_EQ(fx.world.CountLog("speed (0.1, 5) is outside"), 1);
    EXPECT_EQ(fx.world.CountLog("thickness -1 is outside"), 1);
    EXPECT_EQ(stream->speed, Vec2(0.1f, Stream::maxSpeed));
    ASSERT_TRUE(Settle());
    ExpectEveryCellAdmitsItsWater();
    float lowest = 99;
    for (auto* f : Segments({0, -1}))
        if (f->pos.x == 0) lowest = std::min(lowest, f->pos.y);
    EXPECT_GT(lowest, 1) << "the fall stops on the ledge";
}

TEST_F(StreamTest, WithoutCastersTheWaterFallsStraightToTheWaterAndSaysWhy) {
    GameObject* o = fx.Inactive("Lone Stream");
    stream = o->AddComponent<Stream>();
    stream->sources = {{0, 6}};
    stream->speed = {0.1f, 0.25f};
    o->SetActive(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(fx.world.CountLog("finds no ShadowCasters"), 1);
    EXPECT_TRUE(Segments({1, 0}).empty());
}

}  // namespace
}  // namespace pel
