#pragma once
// A manager, a few plain values to drive, and an event log for ordering checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "core/tween/tween_manager.h"

namespace pel {

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Log::ClearHistory();
    }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // Linear, so expected values are easy to read.
    Tween FloatTo(float& v, float end, float duration) {
        return m.To([&v] { return v; }, [&v](const float& n) { v = n; }, end, duration).SetEase(Ease::Linear);
    }
    Tween XTo(float end, float duration) { return FloatTo(x, end, duration).SetTarget(&x); }
    Tween YTo(float end, float duration) { return FloatTo(y, end, duration).SetTarget(&y); }

    // Advances in equal frames.
    void Run(float seconds, int frames) {
        for (int i = 0; i < frames; ++i) m.Advance(seconds / float(frames));
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    bool Warned() const {
        for (const LogMessage& msg : Log::History()) {
            if (msg.type == LogType::Warning) return true;
        }
        return false;
    }

    TweenManager m;
    float x = 0, y = 0;
    std::vector<std::string> events;
};

}  // namespace pel
