/*
 * Builds the offset paths that shakes and punches follow, and samples them. Both makers take their
 * number of kicks from KickCount, shrink them with Fade and add a zero point at each end, so a
 * path has kicks + 2 points. SamplePath turns a progress value into an eased position between two
 * neighbouring points. Nothing is kept between calls; the only outside state that changes is the
 * caller's generator.
 */
#include "core/tween/shake_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pel {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// At 10 kicks per second, 0.5 s gives 5 segments and so 4 kicks; a zero duration or vibrato gives
// 2 segments and 1 kick.
int KickCount(float duration, int vibrato) {
    // Kicks between the two resting points; at least one so every shake moves.
    const int segments = std::max(2, int(std::lround(float(std::max(vibrato, 0)) * std::max(duration, 0.0f))));
    return segments - 1;
}

// i runs from 0 to kicks - 1, so four fading kicks are scaled by 1, 0.75, 0.5 and 0.25; the factor
// never reaches zero.
float Fade(int i, int kicks, bool fadeOut) { return fadeOut ? 1.0f - float(i) / float(kicks) : 1.0f; }

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Normalised(Vec3 v) {
    const float len = v.Length();
    return len > 1e-6f ? v / len : Vec3{1, 0, 0};
}

Vec3 RandomUnit(TweenRandom& rng) {
    // A uniform height with a uniform angle spreads directions evenly over the sphere.
    const float z = rng.Range(-1.0f, 1.0f);
    const float a = rng.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// v turned by `angle` about the unit axis k (Rodrigues).
Vec3 Rotate(Vec3 v, Vec3 k, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1.0f - c));
}

}  // namespace

std::vector<Vec3> MakeShakePath(const ShakeSettings& s, TweenRandom& rng) {
    const int kicks = KickCount(s.duration, s.vibrato);
    const float spread = std::clamp(s.randomness, 0.0f, 180.0f) * kDegToRad;
    const float axes[3] = {s.strength.x, s.strength.y, s.strength.z};
    int moving[3];
    int dims = 0;
    for (int a = 0; a < 3; ++a) {
        if (axes[a] != 0.0f) moving[dims++] = a;
    }

    std::vector<Vec3> path;
    path.reserve(size_t(kicks) + 2);
    path.push_back({});
    float angle = rng.Range(0.0f, 360.0f) * kDegToRad;  // 2-D heading
    Vec3 dir = RandomUnit(rng);                         // 3-D heading
    float sign = rng.Unit() < 0.5f ? 1.0f : -1.0f;      // 1-D heading
    for (int i = 0; i < kicks; ++i) {
        const float fade = Fade(i, kicks, s.fadeOut);
        float unit[3] = {0, 0, 0};
        if (dims == 1) {
            // Straight back against the last kick, aimed off by up to `spread`; only the part along the axis counts.
            sign = -sign;
            unit[moving[0]] = sign * std::cos(rng.Range(-spread, spread));
        } else if (dims == 2) {
            if (i > 0) angle += std::numbers::pi_v<float> + rng.Range(-spread, spread);
            unit[moving[0]] = std::cos(angle);
            unit[moving[1]] = std::sin(angle);
        } else if (dims == 3) {
            if (i > 0) {
                // An axis at right angles to dir makes the drawn angle the true turn away from
                // -dir. Normalised supplies a fixed axis when the cross product is nearly zero.
                const Vec3 axis = Normalised(Cross(dir, RandomUnit(rng)));
                dir = Normalised(Rotate(-dir, axis, rng.Range(-spread, spread)));
            }
            unit[0] = dir.x;
            unit[1] = dir.y;
            unit[2] = dir.z;
        }
        path.push_back(Vec3{unit[0] * axes[0], unit[1] * axes[1], unit[2] * axes[2]} * fade);
    }
    path.push_back({});
    return path;
}

std::vector<Vec3> MakePunchPath(Vec3 punch, float duration, int vibrato, float elasticity) {
    const int kicks = KickCount(duration, vibrato);
    const float back = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vec3> path;
    path.reserve(size_t(kicks) + 2);
    path.push_back({});
    for (int i = 0; i < kicks; ++i) {
        const float size = Fade(i, kicks, true);
        // Four kicks with elasticity 0.5 scale punch by 1, -0.375, 0.5 and -0.125.
        path.push_back(punch * (i % 2 == 0 ? size : -size * back));
    }
    path.push_back({});
    return path;
}

Vec3 SamplePath(const std::vector<Vec3>& path, float e) {
    // Written as a negated test so that a NaN e also gives zero offset.
    if (path.size() < 2 || !(e > 0.0f) || e >= 1.0f) return {};
    const float pos = e * float(path.size() - 1);
    // The cap keeps i + 1 inside the path if pos rounds up to the last index. Six points at e =
    // 0.5 give pos 2.5, halfway from point 2 to point 3.
    const size_t i = std::min(size_t(pos), path.size() - 2);
    const float f = pos - float(i);
    const float w = 0.5f - 0.5f * std::cos(f * std::numbers::pi_v<float>);
    return path[i] * (1.0f - w) + path[i + 1] * w;
}

}  // namespace pel
