/*
 * Lays a chain of segments from this object towards a target on each update. The first segment
 * takes the target's bearing; then a tip position walks along the chain, and each step places a
 * segment there, bends the heading by noise, sine and sag, blends it towards the target and
 * advances by one segment length. SegmentAt supplies the segments, reusing the list and cloning
 * the prototype when it runs out. Surplus segments are deactivated, not destroyed, so a longer
 * line can take them up again.
 */
#include "environment/line_segments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/engine.h"
#include "core/random.h"
#include "core/registry.h"
#include "core/scene_builder.h"

namespace pel {

PEL_REGISTER_COMPONENT(LineSegments) {
    type.Field("segmentLength", &LineSegments::segmentLength);
    type.Field("noiseMaxAmount", &LineSegments::noiseMaxAmount);
    type.Field("noiseSpeed", &LineSegments::noiseSpeed);
    type.Field("noisePow", &LineSegments::noisePow);
    type.Field("noiseSegmentTimeOffset", &LineSegments::noiseSegmentTimeOffset);
    type.Field("sine1Amp", &LineSegments::sine1Amp);
    type.Field("sine1Speed", &LineSegments::sine1Speed);
    type.Field("sine1SegmentTimeOffset", &LineSegments::sine1SegmentTimeOffset);
    type.Field("relativePosPow", &LineSegments::relativePosPow);
    type.Field("joltTime", &LineSegments::joltTime);
    type.Field("joltStrength", &LineSegments::joltStrength);
    type.Field("sagAmount", &LineSegments::sagAmount);
    type.Field("sagPow", &LineSegments::sagPow);
    type.Field("seed", &LineSegments::seed);
    type.Field("target", &LineSegments::target);
    type.Field("segmentPrototype", &LineSegments::segmentPrototype);
    type.Field("particles", &LineSegments::particles);
    type.State("segments", [](const LineSegments& l) { return int(l.segments.size()); });
    type.State("activeSegments", [](const LineSegments& l) { return l.activeSegmentCount(); });
}

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

Vec2 Unit(Vec2 v) {
    float len = v.Length();
    // A zero vector becomes straight up, which avoids dividing by zero when the target sits on the
    // start.
    return len > 0 ? v / len : Vec2(0, 1);
}

Vec2 Rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The rotation about z that turns a segment's local up axis onto dir.
float UpAlong(Vec2 dir) { return std::atan2(-dir.x, dir.y) / kDegToRad; }

}  // namespace

int LineSegments::activeSegmentCount() const {
    int n = 0;
    for (auto& s : segments)
        if (s && s->activeSelf()) ++n;
    return n;
}

void LineSegments::OnStart() {
    startTime = float(Time::time());
    if (segments.empty() && segmentPrototype) segments.emplace_back(segmentPrototype.get());
}

// Restarts the jolt each time the line is switched on.
void LineSegments::OnEnable() { startTime = float(Time::time()); }

// Returns segment k, cloning the prototype when the list ends there. It appends at most one
// segment, so k has to rise step by step; null means no segment could be made.
GameObject* LineSegments::SegmentAt(int k) {
    // Forget segments that were destroyed from outside, so the chain never has holes.
    while (size_t(k) < segments.size() && !segments[size_t(k)]) segments.erase(segments.begin() + k);
    if (size_t(k) < segments.size()) return segments[size_t(k)].get();
    if (!segmentPrototype) return nullptr;
    GameObject* s = Instantiate(segmentPrototype.get(), position(), gameObject());
    if (!s) return nullptr;
    segments.emplace_back(s);
    return s;
}

void LineSegments::OnUpdate() {
    if (segments.empty() && segmentPrototype) segments.emplace_back(segmentPrototype.get());
    Vec3 own = position();
    if (!target) {
        if (particles) particles->SetPosition({own.x, own.y, particles->position().z});
        return;
    }
    const float L = segmentLength;
    float t = float(Time::time());
    float since = t - startTime;
    // Climbs quickly at first: a tenth of the way through joltTime it is already about 0.4 of
    // joltStrength. Afterwards it stays at joltStrength, because dropping to 0 would throw the
    // clock back.
    float jolt = (joltTime > 0 && since < joltTime) ? joltStrength * std::pow(std::max(since, 0.f) / joltTime, 0.4f)
                                                    : joltStrength;
    float tau = t + jolt + seed;

    Vec3 targetPos = target->position();
    Vec2 d = targetPos.xy() - own.xy();
    Vec2 dir = Unit(d);
    // Half as many again as a straight line needs, to allow for wandering: distance 10 with length
    // 1 gives 15.
    int expected = L > 0 ? int(std::floor(d.Length() / L * 1.5f)) : 0;

    if (GameObject* first = segments.empty() ? nullptr : segments[0].get())
        first->transform().SetLocalRotationZ(UpAlong(dir));
    // Like d, the tip is measured from this object, so the two can be compared directly.
    Vec2 p = dir * L;

    for (int k = 1; k < kMaxSegments; ++k) {
        if ((p - d).Length() <= 1.25f * L) {
            // Reached the target: hide the rest of the chain.
            if (size_t(k) >= segments.size()) break;
            if (GameObject* s = segments[size_t(k)].get()) s->SetActive(false);
            // The tip no longer moves from here on, so the test above holds for the remaining
            // segments too.
            continue;
        }
        GameObject* s = SegmentAt(k);
        if (!s) break;
        s->SetActive(true);
        Vec3 local = s->transform().localPosition();
        s->transform().SetLocalPosition({p.x, p.y, local.z});

        // Recentres the noise around 0, so 0.75 becomes 0.5 and 0.25 becomes -0.5.
        float h = 2 * (PerlinNoise(tau * noiseSpeed - noiseSegmentTimeOffset * float(k), seed) - 0.5f);
        float sign = h > 0 ? 1.f : (h < 0 ? -1.f : 0.f);
        // The sign is applied separately because pow of a negative base with a fractional exponent
        // is not a number.
        float swing = noiseMaxAmount * std::pow(std::fabs(h), noisePow) * sign +
                      sine1Amp * std::sin(tau * sine1Speed + sine1SegmentTimeOffset * float(k));
        Vec2 v = Rotate(dir, swing) + Vec2(0, -sagAmount);
        // With expected 15 and relativePosPow 2, segment 3 gets a pull of 0.04; from segment 15 on
        // it is 1 and the heading points straight at the target.
        float r = expected > 0 ? Clamp(std::pow(float(k) / float(expected), relativePosPow), 0, 1) : 1.f;
        Vec2 toTarget = Unit(d - p);
        v = v + (toTarget - v) * r;
        dir = Unit(v);
        s->transform().SetLocalRotationZ(UpAlong(dir));
        p += dir * L;
    }
    // The end emitter keeps its own depth so it stays in front of whatever the line points at.
    if (particles) particles->SetPosition({targetPos.x, targetPos.y, particles->position().z});
}

}  // namespace pel
