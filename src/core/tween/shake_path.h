#pragma once
// The offsets a shake or punch passes through. A path starts and ends at zero offset, so the shaken value
// ends exactly where it started; the points in between are reached at equal time steps.
#include <vector>

#include "core/math.h"
#include "core/tween/tween_random.h"

namespace pel {

struct ShakeSettings {
    float duration = 1;
    Vec3 strength{1, 1, 0};  // per axis; zero axes stay still
    int vibrato = 10;        // kicks per second
    float randomness = 90;   // degrees a kick may turn away from straight back against the last one
    bool fadeOut = true;     // kicks shrink linearly to nothing
};

std::vector<Vec3> MakeShakePath(const ShakeSettings& s, TweenRandom& rng);

// A punch kicks along `punch`, swings back past the start by `elasticity` (0..1) of each kick, and settles.
std::vector<Vec3> MakePunchPath(Vec3 punch, float duration, int vibrato, float elasticity);

// Offset at progress e (0..1) along a path, easing in and out of every point like a swinging spring.
Vec3 SamplePath(const std::vector<Vec3>& path, float e);

}  // namespace pel
