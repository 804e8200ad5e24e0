// Frame pacing on a fake clock: sleeps the rest of each slot, never catches up after a long frame.
#include <gtest/gtest.h>

#include "core/render/frame_pacer.h"

namespace pel {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

struct FakeTime {
    Clock::time_point now{};
    Clock::duration slept{};
    FramePacer pacer{[this] { return now; }, [this](Clock::duration d) {
                         slept += d;
                         now += d;
                     }};
    // A frame of work, then the pacer; returns how long it slept.
    Clock::duration Frame(Clock::duration work) {
        now += work;
        const auto before = slept;
        pacer.EndFrame();
        return slept - before;
    }
};

TEST(FramePacer, SleepsTheRestOfEachSlot) {
    FakeTime t;
    t.pacer.SetTargetFrameRate(50);  // 20 ms slots
    EXPECT_EQ(t.Frame(5ms), 0ms) << "the first frame only starts the clock";
    EXPECT_EQ(t.Frame(5ms), 15ms);
    EXPECT_EQ(t.Frame(12ms), 8ms);
    EXPECT_EQ(t.Frame(0ms), 20ms);
}

TEST(FramePacer, ALongFrameStartsAFreshSlot) {
    FakeTime t;
    t.pacer.SetTargetFrameRate(50);
    t.Frame(0ms);
    EXPECT_EQ(t.Frame(75ms), 0ms);
    EXPECT_EQ(t.Frame(5ms), 15ms) << "no rushed frames after the long one";
    EXPECT_EQ(t.Frame(25ms), 0ms) << "a little late: the next slot still starts on time";
    EXPECT_EQ(t.Frame(5ms), 10ms);
}

TEST(FramePacer, UnlimitedNeverSleeps) {
    FakeTime t;
    t.pacer.SetTargetFrameRate(0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.Frame(1ms), 0ms);
}

}  // namespace
}  // namespace pel
