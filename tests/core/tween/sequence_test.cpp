/*
 * Checks how a sequence places tweens, gaps and callbacks on one timeline and runs them as one
 * unit. Tests build a sequence, move time by hand with Advance, and compare the driven floats and
 * the list of noted events. The manager, x, y and the events come from the shared fixture. The
 * later tests cover loops, playing backwards, callbacks that end their own sequence, refused
 * members and expired lifetimes.
 */
#include <gtest/gtest.h>

#include "tween_fixture.h"

namespace pel {
namespace {

using TweenSequences = TweenFixture;
using Events = std::vector<std::string>;

// x: 0..1 s, then a 0.5 s gap, a callback at 1.5, y from 1.5 to 2.5 with z joined to it, w inserted at 0.25.
class TweenSequenceTimeline : public TweenFixture {
protected:
    // Join starts z together with y at 1.5, so z ends at 2, while Insert puts w from 0.25 to 0.75
    // whatever was appended before. The last member to end is y, which sets the duration of 2.5.
    TweenSequence Build() {
        TweenSequence s = m.NewSequence();
        s.AppendCallback(Note("start"))
            .Append(XTo(10, 1).OnComplete(Note("x done")))
            .AppendInterval(0.5f)
            .AppendCallback(Note("gap over"))
            .Append(YTo(10, 1).OnComplete(Note("y done")))
            .Join(FloatTo(z, 10, 0.5f).OnComplete(Note("z done")))
            .Insert(0.25f, FloatTo(w, 10, 0.5f).OnComplete(Note("w done")))
            .InsertCallback(0.5f, Note("half"));
        s.OnComplete(Note("sequence done"));
        return s;
    }
    // Members of the fixture rather than locals of Build, since the tweens go on writing to them
    // after Build returns.
    float z = 0, w = 0;
    // Ordered by time: 0, 0.5, 0.75, 1, 1.5, 2 and 2.5. At 2.5 the last member's own callback
    // comes before the sequence's.
    const Events expected = {"start", "half", "w done", "x done", "gap over", "z done", "y done", "sequence done"};
};

TEST_F(TweenSequenceTimeline, MembersRunOnTheSequenceClock) {
    TweenSequence s = Build();
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    // Progress is linear here: x is halfway through its second, and w has run 0.25 of its 0.5 s,
    // so both read 5.
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(w, 5);
    EXPECT_FLOAT_EQ(y, 0);
    m.Advance(0.75f);  // 1.25: in the gap
    EXPECT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 0);
    // y has run 0.25 of 1 s and z 0.25 of 0.5 s, hence 2.5 and 5.
    m.Advance(0.5f);  // 1.75
    EXPECT_FLOAT_EQ(y, 2.5f);
    EXPECT_FLOAT_EQ(z, 5);
    m.Advance(0.75f);
    EXPECT_EQ(y, 10.0f);
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTimeline, OneHugeFrameKeepsTheOrder) {
    Build();
    // One advance crosses all the members and callbacks, so they must be handled in timeline order
    // and not in the order they were added: "half" was added last but comes second.
    m.Advance(100);
    EXPECT_EQ(events, expected);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 10.0f);
}

TEST_F(TweenSequenceTimeline, CompletingByAMemberTargetCompletesTheWholeSequence) {
    TweenSequence s = Build();
    m.Advance(0.5f);
    events.clear();
    // y has not started yet, but naming it finds the sequence that holds it. The result is 1
    // because the sequence counts once, not once per member.
    EXPECT_EQ(m.CompleteTweensOf(&y), 1);
    EXPECT_TRUE(events.empty()) << "no callbacks unless asked";
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 10.0f);
    EXPECT_EQ(z, 10.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTimeline, CompletingWithCallbacksRunsTheRestInOrder) {
    Build();
    m.Advance(0.5f);
    // The events from the first half second were kept, so the full list matches only if the
    // remaining callbacks ran once each and the earlier ones were not repeated.
    m.CompleteTweensOf(&x, true);
    EXPECT_EQ(events, expected);
}

TEST_F(TweenSequenceTimeline, KillingByAMemberTargetStopsEveryMember) {
    TweenSequence s = Build();
    m.Advance(0.5f);
    EXPECT_EQ(m.KillTweensOf(&y), 1);
    // Runs well past the end. Killing leaves values where they were, so x stays at 5, y never
    // starts, and no completion is noted.
    m.Advance(3);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(events, (Events{"start", "half"}));
}

TEST_F(TweenSequences, YoyoMembersThenACallback) {
    // A swell: each rise starts from the same base and comes back down before the next, then a closing call.
    float h = 7;
    TweenSequence s = m.NewSequence();
    for (float peak : {4.0f, 2.0f}) {
        // h begins at 7, so without the fixed start value the first rise would begin there. Two
        // yoyo loops of 0.5 s are one rise and one fall, 1 s per peak.
        s.Append(FloatTo(h, peak, 0.5f).SetStartValue(0.0f).SetLoops(2, LoopType::Yoyo));
    }
    s.AppendCallback(Note("end swell"));
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    m.Advance(0.25f);
    EXPECT_FLOAT_EQ(h, 2);
    // At 0.75 the first fall is half done, so h is again 2, half of 4. At 1.25 the second rise is
    // halfway to 2 and gives 1.
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(h, 2);  // on the way down
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(h, 1);  // second rise, smaller
    EXPECT_TRUE(events.empty());
    m.Advance(0.75f);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(events, Events{"end swell"});
}

TEST_F(TweenSequences, LoopsReplayMembersAndCallbacks) {
    TweenSequence s = m.NewSequence();
    s.AppendCallback(Note("begin")).Append(XTo(10, 1)).AppendCallback(Note("end"));
    s.SetLoops(2, LoopType::Restart);
    // Half a second into the second pass x is back at 5, so Restart began again from the start
    // value and not from 10.
    m.Advance(1.5f);
    EXPECT_FLOAT_EQ(x, 5);
    m.Advance(0.5f);
    EXPECT_EQ(events, (Events{"begin", "end", "begin", "end"}));

    events.clear();
    // The first sequence left x at 10, where a tween to 10 would have nothing to do.
    x = 0;
    TweenSequence yo = m.NewSequence();
    yo.Append(XTo(10, 1)).SetLoops(2, LoopType::Yoyo);
    // A quarter of the way back from 10 to 0 gives 7.5, and the yoyo ends at its start value.
    m.Advance(1.25f);
    EXPECT_FLOAT_EQ(x, 7.5f);
    m.Advance(0.75f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(yo.IsActive());
}

TEST_F(TweenSequences, MembersEndingWithTheSequenceAlwaysComplete) {
    // 0.3 + 0.1 - 0.3 comes out below 0.1 in float arithmetic.
    for (float frame : {0.05f, 1.0f}) {
        // A manager for each frame length keeps the small-step run and the single-step run apart.
        TweenManager mm;
        float v = 0;
        int done = 0;
        TweenSequence s = mm.NewSequence();
        s.AppendInterval(0.3f).Append(
            mm.To([&] { return v; }, [&](const float& n) { v = n; }, 10, 0.1f).OnComplete([&] { ++done; }));
        // Goes on well past the 0.4 s length, so the count of 1 shows that completion is neither
        // missed nor repeated.
        for (int i = 0; i < 20; ++i) mm.Advance(frame);
        EXPECT_EQ(v, 10.0f) << frame;
        EXPECT_EQ(done, 1) << frame;
    }
}

TEST_F(TweenSequences, RelativeMembersStartWhereThePreviousOneEnded) {
    TweenSequence s = m.NewSequence();
    // Each member takes its start value when its turn comes: the second starts from 1 and ends at
    // 2. Had both been read when the sequence was built, x would end at 1.
    s.Append(XTo(1, 1).SetRelative()).Append(XTo(1, 1).SetRelative());
    m.Advance(1.5f);
    EXPECT_FLOAT_EQ(x, 1.5f);
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 2);
}

TEST_F(TweenSequences, KeptSequencePlaysBackwardsToItsStart) {
    // Both members drive x: going back, the later one must let go first so the earlier one's values win.
    TweenSequence s = m.NewSequence();
    s.Append(XTo(10, 1)).Append(XTo(20, 1));
    // Keeps the finished sequence alive, so that it can still be played backwards and restarted
    // below.
    s.SetAutoKill(false);
    m.Advance(2);
    EXPECT_EQ(x, 20.0f);
    s.PlayBackwards();
    // Going back from 2 to 1.5 puts x halfway between 10 and 20. A further second reaches 0.5,
    // halfway through the first member.
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 15);
    m.Advance(1);
    EXPECT_FLOAT_EQ(x, 5);
    // Only 0.5 s is left, so the sequence stops at its start, and it stays active there.
    m.Advance(1);
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(s.IsActive());
    s.Restart();
    m.Advance(1.5f);
    EXPECT_FLOAT_EQ(x, 15);
}

TEST_F(TweenSequences, CallbackCompletesItsOwnSequence) {
    TweenSequence s = m.NewSequence();
    s.AppendInterval(0.5f)
        .AppendCallback([&] { s.Complete(true); })
        .Append(XTo(10, 1))
        .AppendCallback(Note("late"))
        .OnComplete(Note("done"));
    // The callback at 0.5 completes the sequence from inside its own advance. The rest must finish
    // once, and the 0.25 s left of this frame must not run the members again.
    m.Advance(0.75f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(events, (Events{"late", "done"}));
    m.Advance(1);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(TweenSequences, EmptyOrZeroLengthCompletesOnTheNextAdvance) {
    TweenSequence s = m.NewSequence();
    s.AppendCallback(Note("call")).Append(m.Wait(0)).OnComplete(Note("done"));
    EXPECT_TRUE(events.empty());
    // Even an advance of no time is enough, but nothing may run while the sequence is still being
    // built.
    m.Advance(0);
    EXPECT_EQ(events, (Events{"call", "done"}));
}

TEST_F(TweenSequences, MemberCallbackKillsItsSequence) {
    TweenSequence s = m.NewSequence();
    s.Append(XTo(10, 0.5f).OnComplete([&] { s.Kill(); })).Append(YTo(10, 1)).OnComplete(Note("done"));
    // The kill comes at 0.5, in the middle of this advance. The remaining half second must not
    // reach y, and the end value already written to x stays.
    m.Advance(1);
    EXPECT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenSequences, MembersAreOnlyControlledThroughTheSequence) {
    Tween member = XTo(10, 1);
    TweenSequence s = m.NewSequence();
    s.Append(member);
    // Both calls are ignored with a warning. If Complete had worked, x would be 10 at once instead
    // of 5 after half a second.
    member.Complete();
    member.SetLoops(3);
    EXPECT_TRUE(Warned());
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_TRUE(member.IsActive());
    s.Kill();
    EXPECT_FALSE(member.IsActive());
}

TEST_F(TweenSequences, RefusesMembersThatAlreadyRan) {
    Tween ran = XTo(10, 1);
    m.Advance(0.25f);
    TweenSequence s = m.NewSequence();
    s.Append(ran);
    EXPECT_TRUE(Warned());
    // The refused tween adds no length to the sequence.
    EXPECT_FLOAT_EQ(s.Duration(), 0);
    m.Advance(0.25f);
    EXPECT_FLOAT_EQ(x, 5) << "the refused tween keeps running on its own";

    Log::ClearHistory();
    TweenSequence fresh = m.NewSequence();
    // A sequence cannot hold itself, whether directly as here or through another one as below.
    fresh.Append(fresh);
    EXPECT_TRUE(Warned());
    TweenSequence outer = m.NewSequence();
    outer.Append(fresh);
    // Cleared because the earlier refusal has already warned; otherwise the last check would pass
    // without a new warning.
    Log::ClearHistory();
    fresh.Append(outer);  // a loop of sequences
    EXPECT_TRUE(Warned());
}

TEST_F(TweenSequences, ExpiredMemberLifetimeKillsTheSequenceSilently) {
    auto owner = std::make_shared<int>(0);
    TweenSequence s = m.NewSequence();
    s.Append(XTo(10, 1)).Append(YTo(10, 1).SetLife(owner)).OnComplete(Note("done"));
    m.Advance(1.25f);
    EXPECT_FLOAT_EQ(y, 2.5f);
    // Drops the only strong reference held here, which ends the lifetime y depends on.
    owner.reset();
    // The lifetime has to be noticed before values are written, so y stays at 2.5. The whole
    // sequence ends with it, and neither member nor sequence reports completion.
    m.Advance(0.25f);
    EXPECT_FLOAT_EQ(y, 2.5f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace pel
