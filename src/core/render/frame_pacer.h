#pragma once
// Holds the frame rate to a target without spinning: after each shown frame it sleeps away whatever is
// left of the frame's time slot. A frame that ran long starts a fresh slot instead of rushing the next
// ones to catch up. With vsync the swap already waits; the pacer then only trims frames that came faster
// than the target.
#include <chrono>
#include <functional>

namespace pel {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using SleepFn = std::function<void(Clock::duration)>;
    using NowFn = std::function<Clock::time_point()>;

    FramePacer();
    // Tests give a fake clock and sleeper.
    FramePacer(NowFn now, SleepFn sleep);

    // Frames per second; 0 or less means unlimited.
    void SetTargetFrameRate(int fps) { targetFps_ = fps; }
    int targetFrameRate() const { return targetFps_; }

    // Called once per shown frame, after the swap. Returns how long it slept.
    Clock::duration EndFrame();

private:
    NowFn now_;
    SleepFn sleep_;
    int targetFps_ = 60;
    bool started_ = false;
    Clock::time_point deadline_{};
};

}  // namespace pel
