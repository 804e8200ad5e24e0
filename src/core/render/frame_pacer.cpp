#include "core/render/frame_pacer.h"

#include <thread>

namespace pel {

FramePacer::FramePacer()
    : FramePacer([] { return Clock::now(); }, [](Clock::duration d) { std::this_thread::sleep_for(d); }) {}

FramePacer::FramePacer(NowFn now, SleepFn sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

FramePacer::Clock::duration FramePacer::EndFrame() {
    const Clock::time_point now = now_();
    if (targetFps_ <= 0) {
        started_ = false;
        return {};
    }
    const auto slot = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps_));
    if (!started_) {
        started_ = true;
        deadline_ = now + slot;
        return {};
    }
    if (now >= deadline_) {
        // Late (or exactly on time): no sleep; a frame more than a slot late starts over from now.
        deadline_ = (now - deadline_ > slot) ? now + slot : deadline_ + slot;
        return {};
    }
    const Clock::duration wait = deadline_ - now;
    sleep_(wait);
    deadline_ += slot;
    return wait;
}

}  // namespace pel
