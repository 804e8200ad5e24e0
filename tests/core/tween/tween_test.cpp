/*
 * Steps a TweenManager by hand, with times chosen so that each expected value can be worked out on
 * paper, and checks the values, callbacks and handles that result. A tween is made from a getter,
 * a setter, an end value and a duration; its start is read only when it begins inside an Advance,
 * after any delay. Each later Advance writes through the setter and then runs the callbacks, which
 * may themselves change tweens. A tween that ends is discarded and its handles go inactive, unless
 * it was told to stay. Most tests use the fixture's manager and values, while table tests build
 * new managers for independent cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tween_fixture.h"

namespace pel {
namespace {

using TweenBasics = TweenFixture;

TEST_F(TweenBasics, RunsFromCurrentValueToEndAndIsDiscarded) {
    x = 2;
    int completed = 0;
    Tween t = XTo(10, 1).OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(x, 2) << "nothing moves before the first Advance";
    m.Advance(0.25f);
    // A quarter of the way from 2 to 10 is 2 + 8 * 0.25 = 4.
    EXPECT_FLOAT_EQ(x, 4);
    EXPECT_TRUE(t.IsPlaying());
    m.Advance(0.75f);
    // The comparison is exact on purpose: the last step must store the end value itself, not a sum
    // that comes close to it.
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    m.Advance(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(m.ActiveCount(), 0);
}

TEST_F(TweenBasics, EndsOnTheFrameThatReachesItsDuration) {
    // Frame times rarely sum exactly to a duration in float arithmetic; a rounding error must not cost a frame.
    for (float frame : {0.1f, 1.0f / 60.0f, 1.0f / 30.0f, 0.02f}) {
        for (float duration : {1.0f, 0.3f, 0.7f, 2.5f}) {
            TweenManager mm;
            float v = 0;
            bool done = false;
            mm.To([&] { return v; }, [&](const float& n) { v = n; }, 1, duration).OnComplete([&] { done = true; });
            // Each duration is a whole number of frames on paper, such as 0.7 / 0.02 = 35.
            // Rounding keeps a quotient that falls just short from being cut down to one frame
            // fewer.
            const int frames = int(std::lround(duration / frame));
            for (int i = 0; i < frames; ++i) mm.Advance(frame);
            EXPECT_TRUE(done) << duration << " s in frames of " << frame;
        }
    }
}

TEST_F(TweenBasics, DefaultEasingIsOutQuadAndCurvesReplaceIt) {
    float a = 0, b = 0;
    m.To([&] { return a; }, [&](const float& v) { a = v; }, 1, 1);
    FloatTo(b, 1, 1).SetEase(EasingCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}));
    m.Advance(0.25f);
    // Out-quad gives 1 - 0.75 * 0.75 = 0.4375 at a quarter of the time. The curve has flat slopes
    // at both keys, which gives 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(a, 0.4375f);
    EXPECT_FLOAT_EQ(b, 0.15625f);
}

TEST_F(TweenBasics, DelayWaitsBeforeReadingTheStartValue) {
    XTo(10, 1).SetDelay(0.5f);
    m.Advance(0.25f);
    EXPECT_FLOAT_EQ(x, 0);
    x = 6;  // someone else moves it during the delay
    // This frame crosses the end of the delay. Its first 0.25 s uses up the delay and the rest is
    // carried into the run, so no time is lost at the border.
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 7);  // 0.25 s into the run, from 6
}

// One case runs a value from 0 to 10 with 1 s per loop and looks at it after at seconds in total.
// A loop count of -1 means endless.
struct LoopCase {
    LoopType type;
    int loops;
    float at;
    float expected;
};

TEST_F(TweenBasics, Loops) {
    // Yoyo runs every second loop backwards, so 101.25 s falls in a backward loop at 10 - 2.5 =
    // 7.5, and two loops end back at 0. Incremental starts each loop where the last one ended: 1.5
    // s gives 10 + 5 = 15. Times past the last loop hold the final value, as 9 s does at 30.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 1.5f, 5},       {LoopType::Restart, 3, 2.25f, 2.5f},
        {LoopType::Restart, 3, 3.0f, 10},      {LoopType::Yoyo, 3, 1.25f, 7.5f},
        {LoopType::Yoyo, 3, 2.25f, 2.5f},      {LoopType::Yoyo, 3, 5.0f, 10},
        {LoopType::Yoyo, 2, 2.0f, 0},          {LoopType::Incremental, 3, 1.5f, 15},
        {LoopType::Incremental, 3, 9.0f, 30},  {LoopType::Restart, -1, 100.25f, 2.5f},
        {LoopType::Yoyo, -1, 101.25f, 7.5f},   {LoopType::Incremental, -1, 4.5f, 45},
    };
    for (const LoopCase& c : cases) {
        // Small frames and one big frame must land in the same place.
        for (float frame : {0.125f, c.at}) {
            TweenManager mm;
            float v = 0;
            mm.To([&] { return v; }, [&](const float& n) { v = n; }, 10, 1)
                .SetEase(Ease::Linear)
                .SetLoops(c.loops, c.type);
            // Every time in the table is a multiple of 0.125, which floats hold exactly, so the
            // small steps add up to at without drift. When frame equals at, the loop runs once and
            // a single Advance has to cross all the loops.
            for (float t = 0; t < c.at; t += frame) mm.Advance(frame);
            EXPECT_NEAR(v, c.expected, 1e-3f) << int(c.type) << " loops " << c.loops << " at " << c.at
                                              << " in frames of " << frame;
            // A finite tween must be gone once its loops are used up, even when the time lands
            // exactly on the end. An endless one is always still there.
            EXPECT_EQ(mm.ActiveCount(), c.loops > 0 && c.at >= float(c.loops) ? 0 : 1);
        }
    }
}

TEST_F(TweenBasics, StepCallbacksOnEveryLoopButTheLast) {
    int steps = 0, done = 0;
    XTo(10, 1).SetLoops(3, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++done; });
    // The twelve frames are 0.25 s each. The step callback runs at 1 s and 2 s, and at 3 s
    // OnComplete takes its place. Three yoyo loops are an odd number, so the value finishes at 10
    // and not at the start.
    Run(3, 12);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(x, 10.0f);
}

TEST_F(TweenBasics, SpeedBasedDurationIsMeasuredAtTheStart) {
    // With SetSpeedBased, the 5 given as a duration is read as a speed in units per second.
    Tween t = XTo(10, 5).SetSpeedBased();
    x = 4;  // moved before the tween starts: 6 units at 5 a second
    m.Advance(0.6f);
    // The duration is 6 / 5 = 1.2 s. It is asked for after the first Advance, since the distance
    // depends on where x is when the tween starts.
    EXPECT_FLOAT_EQ(t.Duration(), 1.2f);
    EXPECT_FLOAT_EQ(x, 7);
    m.Advance(0.6f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, RelativeFromAndGivenStart) {
    x = 3;
    // The end value becomes an offset from the start: 3 + 2 = 5.
    XTo(2, 1).SetRelative();
    m.Advance(1);
    EXPECT_FLOAT_EQ(x, 5);

    x = 3;
    XTo(10, 1).From();  // starts at 10, goes back to where x was
    m.Advance(0.25f);
    // The run goes from 10 down to 3, so a quarter of it gives 10 - 7 * 0.25 = 8.25.
    EXPECT_FLOAT_EQ(x, 8.25f);
    m.Advance(0.75f);
    EXPECT_FLOAT_EQ(x, 3);

    x = 3;
    // The given start replaces the getter's value, so x = 3 plays no part: halfway from 1 to 10 is
    // 5.5.
    XTo(10, 1).SetStartValue(1.0f);
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 5.5f);
    // Each part runs its tween to the end before the next begins, or two tweens would be writing x
    // at once.
    m.Advance(0.5f);

    x = 3;
    XTo(1, 1).From().SetRelative();  // from 3 + 1 back to 3
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 3.5f);
    m.Advance(0.5f);

    Vec3 p{1, 1, 1};
    m.To([&] { return p; }, [&](const Vec3& v) { p = v; }, Vec3{1, 0, 0}, 1).SetEase(Ease::Linear).SetRelative();
    m.Advance(1);
    EXPECT_EQ(p, (Vec3{2, 1, 1}));
    // No warning may have been logged up to here, so the one checked below can only come from the
    // mismatched start value.
    EXPECT_FALSE(Warned());

    XTo(0, 1).SetStartValue(Vec3{1, 2, 3});  // wrong kind of value
    EXPECT_TRUE(Warned());
}

TEST_F(TweenBasics, EveryValueKind) {
    Vec2 a{0, 0};
    Vec3 b{0, 0, 0};
    Color c{0, 0, 0, 0};
    m.To([&] { return a; }, [&](const Vec2& v) { a = v; }, Vec2{2, -4}, 1).SetEase(Ease::Linear);
    m.To([&] { return b; }, [&](const Vec3& v) { b = v; }, Vec3{2, 4, -8}, 1).SetEase(Ease::Linear);
    m.To([&] { return c; }, [&](const Color& v) { c = v; }, Color{1, 0.5f, 0.25f, 1}, 1).SetEase(Ease::Linear);
    // Halves of these values are exact in binary, so whole vectors and colours can be compared
    // with ==. Alpha is driven like the other channels.
    m.Advance(0.5f);
    EXPECT_EQ(a, (Vec2{1, -2}));
    EXPECT_EQ(b, (Vec3{1, 2, -4}));
    EXPECT_EQ(c, (Color{0.5f, 0.25f, 0.125f, 0.5f}));
    m.Advance(0.5f);
    EXPECT_EQ(c, (Color{1, 0.5f, 0.25f, 1}));
}

TEST_F(TweenBasics, UnscaledTweensIgnoreGameTime) {
    XTo(10, 1);
    YTo(10, 1).SetUnscaled();
    // The first argument is game time and the second is unscaled time. Each tween follows just one
    // of them, so y moves by 10 * 0.5 while x stays.
    m.Advance(0, 0.5f);  // game time stopped
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 5);
}

TEST_F(TweenBasics, ZeroLengthCompletesOnTheNextAdvance) {
    int waited = 0;
    m.Wait(0).OnComplete([&] { ++waited; });
    XTo(10, 0);
    EXPECT_EQ(waited, 0);
    EXPECT_FLOAT_EQ(x, 0);
    // No time has to pass for a zero-length tween to end, but an Advance has to happen; creating
    // it must not call the setter or callbacks.
    m.Advance(0);
    EXPECT_EQ(waited, 1);
    EXPECT_FLOAT_EQ(x, 10);

    int later = 0;
    m.DelayedCall(0.5f, [&] { ++later; });
    m.Advance(0.25f);
    EXPECT_EQ(later, 0);
    m.Advance(0.25f);
    EXPECT_EQ(later, 1);
}

// What each way of stopping a half-run tween leaves behind.
TEST_F(TweenBasics, CompleteVersusKill) {
    // Each way to stop gets the manager, the handle and the target key, so that calls on the
    // handle and calls by target fit one table. A value of 5 means the tween was left halfway and
    // 10 that it jumped to its end. Kill(true) makes that jump without OnComplete, and Complete
    // needs true to run it.
    struct Case {
        const char* name;
        std::function<void(TweenManager&, Tween&, const void*)> stop;
        float value;
        int completions;
    } cases[] = {
        {"Complete()", [](TweenManager&, Tween& t, const void*) { t.Complete(); }, 10, 0},
        {"Complete(true)", [](TweenManager&, Tween& t, const void*) { t.Complete(true); }, 10, 1},
        {"Kill()", [](TweenManager&, Tween& t, const void*) { t.Kill(); }, 5, 0},
        {"Kill(true)", [](TweenManager&, Tween& t, const void*) { t.Kill(true); }, 10, 0},
        {"CompleteTweensOf", [](TweenManager& mm, Tween&, const void* k) { mm.CompleteTweensOf(k); }, 10, 0},
        {"CompleteTweensOf(with)", [](TweenManager& mm, Tween&, const void* k) { mm.CompleteTweensOf(k, true); },
         10, 1},
        {"KillTweensOf", [](TweenManager& mm, Tween&, const void* k) { mm.KillTweensOf(k); }, 5, 0},
        {"KillTweensOf(complete)", [](TweenManager& mm, Tween&, const void* k) { mm.KillTweensOf(k, true); }, 10,
         0},
    };
    for (const Case& c : cases) {
        TweenManager mm;
        float v = 0;
        int completions = 0, kills = 0;
        Tween t = mm.To([&] { return v; }, [&](const float& n) { v = n; }, 10, 1)
                      .SetEase(Ease::Linear)
                      .SetTarget(&v)
                      .OnComplete([&] { ++completions; })
                      .OnKill([&] { ++kills; });
        mm.Advance(0.5f);
        c.stop(mm, t, &v);
        EXPECT_FLOAT_EQ(v, c.value) << c.name;
        EXPECT_EQ(completions, c.completions) << c.name;
        EXPECT_EQ(kills, 1) << c.name << ": OnKill runs whichever way it ends";
        EXPECT_FALSE(t.IsActive()) << c.name;
        // Had the tween only been marked as ended, more time would move the value or run a
        // callback again.
        mm.Advance(1);
        EXPECT_FLOAT_EQ(v, c.value) << c.name;
        EXPECT_EQ(completions, c.completions) << c.name;
    }
}

TEST_F(TweenBasics, ByTargetTouchesOnlyThatTarget) {
    XTo(10, 1);
    XTo(20, 1).SetDelay(5);
    YTo(10, 1);
    m.Advance(0.5f);
    EXPECT_TRUE(m.IsTweening(&x));
    // Both tweens on x are counted, though the second is still in its delay and has not begun.
    EXPECT_EQ(m.CompleteTweensOf(&x), 2);
    EXPECT_FLOAT_EQ(x, 20) << "the delayed one completes too, after the first";
    EXPECT_FLOAT_EQ(y, 5);
    EXPECT_FALSE(m.IsTweening(&x));
    EXPECT_EQ(m.KillTweensOf(&x), 0);
    EXPECT_EQ(m.KillTweensOf(nullptr), 0);
    EXPECT_EQ(m.ActiveCount(), 1);
}

TEST_F(TweenBasics, KeptTweenPlaysBackwardsFromWhereItIs) {
    Tween t = XTo(10, 1).SetAutoKill(false);
    m.Advance(1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.PlayBackwards();
    // The tween stands at 1 s, so going back 0.25 s gives 7.5. Playing forward 0.5 s from there
    // stops at the end instead of running past it, which is why the next 0.5 s backwards lands on
    // 5.
    m.Advance(0.25f);
    EXPECT_FLOAT_EQ(x, 7.5f);
    t.PlayForward();
    m.Advance(0.5f);
    EXPECT_EQ(x, 10.0f);
    t.PlayBackwards();
    m.Advance(0.5f);
    t.Pause();
    m.Advance(0.25f);
    EXPECT_FLOAT_EQ(x, 5);
    t.Play();
    m.Advance(1);
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(t.IsActive()) << "kept tweens stay at their start too";
    EXPECT_FALSE(t.IsPlaying());
    // The last direction was backwards, yet Restart plays forward from the start, so half a second
    // gives 5.
    t.Restart();
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, AutoKilledTweenPlayedBackToItsStartIsDiscarded) {
    Tween t = XTo(10, 1);
    m.Advance(0.5f);
    // Only 0.5 s lies behind the tween, so 1 s backwards stops at the start value. Reaching the
    // start counts as an end too, and auto-kill discards the tween there.
    t.PlayBackwards();
    m.Advance(1);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, HandlesStaySafe) {
    // A default handle refers to no tween. Every call on it does nothing, and the setters can
    // still be chained.
    Tween none;
    none.Complete(true);
    none.Kill();
    none.SetEase(Ease::InQuad).SetLoops(3).OnComplete([] {});
    EXPECT_FALSE(none.IsActive());

    Tween t = XTo(10, 0.5f);
    // Copies refer to the same tween, so when it ends both handles go inactive and neither can
    // start it again.
    Tween copy = t;
    m.Advance(1);
    EXPECT_FALSE(copy.IsActive());
    copy.Restart();
    copy.PlayBackwards();
    m.Advance(1);
    EXPECT_EQ(x, 10.0f);

    // The handle outlives its manager. The value v is declared after the manager and so dies
    // first, which means neither the manager's destructor nor the later Complete may call the
    // setter.
    Tween orphan;
    {
        TweenManager gone;
        float v = 0;
        orphan = gone.To([&] { return v; }, [&](const float& n) { v = n; }, 1, 1);
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.Complete(true);
}

TEST_F(TweenBasics, StartedTweensRefuseTimingChanges) {
    Tween t = XTo(10, 1);
    m.Advance(0.5f);
    t.SetDelay(3).SetLoops(4);
    EXPECT_TRUE(Warned());
    // The tween still ends at its original 1 s. Had the four loops been accepted, it would be
    // active here.
    m.Advance(0.5f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, ExpiredLifetimeKillsSilently) {
    // The shared pointer serves only as a sign of life. The tween must not keep it alive itself,
    // or reset would never make it expire.
    auto owner = std::make_shared<int>(0);
    int completions = 0, kills = 0;
    XTo(10, 1).SetTarget(&x, owner).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
    owner.reset();
    x = -1;
    m.Advance(0.25f);
    EXPECT_FLOAT_EQ(x, -1) << "the target is not touched once its owner is gone";
    EXPECT_EQ(completions, 0);
    // Unlike Kill, this end does not run OnKill either, since the callback may belong to the owner
    // that is gone.
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(m.ActiveCount(), 0);

    // Expiring during the delay: the getter is never called.
    auto owner2 = std::make_shared<int>(0);
    bool read = false;
    m.To([&] { read = true; return 0.0f; }, [](const float&) {}, 1, 1).SetDelay(0.5f).SetLife(owner2);
    m.Advance(0.25f);
    owner2.reset();
    // This takes the total to 1.25 s, well past the 0.5 s delay, so without the lifetime check the
    // getter would be read now.
    m.Advance(1);
    EXPECT_FALSE(read);
}

// A tween that is kept when it ends, or paused, no longer touches its target; it still goes when its
// owner goes, or every such tween of a level reloaded many times would be walked each frame for good.
TEST_F(TweenBasics, ExpiredLifetimeKillsKeptAndPausedTweensToo) {
    const struct {
        const char* name;
        void (*park)(Tween&, TweenManager&);
    } cases[] = {
        {"kept after completing", [](Tween& t, TweenManager& mgr) { mgr.Advance(2); (void)t; }},
        {"paused halfway", [](Tween& t, TweenManager& mgr) { mgr.Advance(0.5f); t.Pause(); }},
        {"paused before starting", [](Tween& t, TweenManager&) { t.Pause(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_shared<int>(0);
        int kills = 0;
        Tween t = XTo(10, 1).SetTarget(&x, owner).SetAutoKill(false).OnKill([&] { ++kills; });
        c.park(t, m);
        // A parked tween with a living owner must survive an Advance, so the removal further down
        // can only be due to the reset. The lifetime is checked during Advance, which is why
        // another one follows the reset.
        m.Advance(0.1f);
        ASSERT_EQ(m.ActiveCount(), 1) << "kept while its owner lives";
        owner.reset();
        m.Advance(0.1f);
        EXPECT_EQ(m.ActiveCount(), 0);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(kills, 0) << "killed silently: the owner is gone";
    }
}

TEST_F(TweenBasics, OwnerDestroyedByItsOwnUpdateStopsBeforeTheNextTouch) {
    auto owner = std::make_shared<int>(0);
    int writes = 0, completions = 0;
    m.To([&] { return x; }, [&](const float& v) { x = v; ++writes; }, 10, 1)
        .SetLife(owner)
        .OnUpdate([&] { owner.reset(); })
        .OnComplete([&] { ++completions; });
    // The first Advance writes once, and then OnUpdate drops the owner. The second would reach 1 s
    // and complete, so the lifetime has to be checked again before the setter is called.
    m.Advance(0.5f);
    m.Advance(0.5f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(completions, 0);
}

// Callbacks that kill, complete, restart or create tweens in the middle of an Advance.
TEST_F(TweenBasics, CallbackKillsItsOwnTween) {
    // The handle is declared before the tween is made because the callback captures it by
    // reference and uses it only after the assignment.
    Tween t;
    int completions = 0;
    t = XTo(10, 1).OnUpdate([&] { if (x >= 5) t.Kill(); }).OnComplete([&] { ++completions; });
    // In frames of 0.25 s, x reaches 5 on the second one and the tween kills itself there, so the
    // last two frames change nothing.
    Run(1, 4);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, CallbackKillsOtherTweensBeforeAndAfterIt) {
    float a = 0, b = 0;
    // Tweens advance in the order they were made. When middle ends after 0.25 s, first has already
    // moved in this Advance, while last is still waiting for its turn.
    Tween first = FloatTo(a, 10, 1);
    Tween middle = XTo(10, 0.25f).OnComplete([&] {
        first.Kill();
        m.KillTweensOf(&y);
    });
    Tween last = YTo(10, 1);
    Tween other = FloatTo(b, 10, 1);
    m.Advance(0.25f);
    EXPECT_FLOAT_EQ(a, 2.5f) << "already advanced this frame";
    EXPECT_FLOAT_EQ(y, 0) << "killed before its turn";
    m.Advance(0.25f);
    EXPECT_FLOAT_EQ(a, 2.5f);
    EXPECT_FLOAT_EQ(b, 5);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(middle.IsActive());
    EXPECT_FALSE(last.IsActive());
    EXPECT_TRUE(other.IsActive());
}

TEST_F(TweenBasics, CallbackCreatesTweensThatStartNextAdvance) {
    XTo(10, 0.25f).OnComplete([&] { YTo(10, 1); });
    m.Advance(0.25f);
    // A tween made during an Advance does not take part in it. The single active tween is the new
    // one, as the one on x has been discarded.
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_EQ(m.ActiveCount(), 1);
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(y, 5);
}

TEST_F(TweenBasics, CallbackRestartsOrCompletesItsOwnTween) {
    int rounds = 0;
    Tween t;
    t = XTo(10, 0.5f).OnComplete([&] {
        if (++rounds < 3) t.Restart();
    });
    // Eight frames of 0.25 s make 2 s, and each round takes 0.5 s. Rounds end at 0.5, 1 and 1.5 s,
    // which leaves time for a fourth to show if the tween were not discarded after the third.
    Run(2, 8);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(t.IsActive());

    int completions = 0;
    Tween u;
    // After 0.25 s y is 2.5, so Complete is called from inside the tween's own update. It jumps to
    // 10 without OnComplete, and the Advance under way must not run that callback either.
    u = YTo(10, 1).OnUpdate([&] { if (y > 2) u.Complete(); }).OnComplete([&] { ++completions; });
    m.Advance(0.25f);
    EXPECT_EQ(y, 10.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(u.IsActive());
}

TEST_F(TweenBasics, CompletionCallbackCanKeepAnAutoKilledTweenGoing) {
    Tween t;
    // Whether to discard the tween is decided after OnComplete returns, so a callback that sets it
    // playing again keeps it alive.
    t = XTo(10, 1).OnComplete([&] { t.PlayBackwards(); });
    m.Advance(1);
    EXPECT_TRUE(t.IsActive());
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(TweenBasics, AdvanceFromACallbackIsRefused) {
    // A nested Advance of 1 s would carry x to its end. It is refused with a warning, so x shows
    // only the outer 0.25 s.
    XTo(10, 1).OnUpdate([&] { m.Advance(1); });
    m.Advance(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_TRUE(Warned());
}

}  // namespace
}  // namespace pel
