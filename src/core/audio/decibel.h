#pragma once
// Decibel levels for the mixer's volume parameters. The volume sliders write -144 dB for "off"; anything at or
// below kSilenceDb is treated as true silence so a muted group costs nothing and leaks no faint sound.
#include <cmath>

namespace pel {

inline constexpr float kSilenceDb = -80.0f;
inline constexpr float kMinDb = -144.0f;
inline constexpr float kMaxDb = 20.0f;

inline float DbToLinear(float db) { return db <= kSilenceDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

// 20·log10(v); zero or negative gains map to kMinDb so the result is always a usable parameter value.
inline float LinearToDb(float linear) { return linear > 0 ? std::fmax(kMinDb, 20.0f * std::log10(linear)) : kMinDb; }

}  // namespace pel
