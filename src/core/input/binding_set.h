#pragma once
// Every binding of both input players, plus the stick dead zone, and their JSON form.
//
// File layout (assets/input/default-bindings.json, and the user's "input-bindings.json"):
//   {
//     "format": 1,
//     "stickDeadZone": 0.2,
//     "players": {
//       "player0": { "Horizontal": ["key:Right", "-key:Left", "axis:LeftX"], "Use": ["key:Space"], ... },
//       "system":  { "Open Menu": ["key:Escape"] }
//     }
//   }
// An action a file leaves out keeps the binding it had; an empty list unbinds it. Unknown top-level
// members are ignored, but an unknown player, action or element name makes the whole file unusable:
// a half-read remap is worse than none.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/input/action.h"
#include "core/input/binding.h"

namespace pel {

class BindingSet {
public:
    static constexpr int kFormat = 1;
    static constexpr float kMaxDeadZone = 0.95f;

    const std::vector<Binding>& Get(int player, Action a) const;
    // Players other than 0 and the system player are ignored.
    void Set(int player, Action a, std::vector<Binding> bindings);

    float stickDeadZone() const { return stickDeadZone_; }
    void SetStickDeadZone(float dz);  // clamped to 0..kMaxDeadZone

    // The bindings the game ships with, used when the defaults file cannot be read.
    static BindingSet BuiltInDefaults();

    bool operator==(const BindingSet&) const = default;

private:
    using PlayerBindings = std::array<std::vector<Binding>, kActionCount>;
    std::array<PlayerBindings, 2> players_{};
    float stickDeadZone_ = 0.2f;
};

// Reads a bindings file over `inOut`. Validates everything first; on any error `inOut` is unchanged and
// `error` says where, as "FILE: PLACE: MESSAGE" (e.g. "input-bindings.json: players.player0.Use[1]:
// unknown key 'Spcae'").
bool ParseBindings(std::string_view text, const std::string& fileName, BindingSet& inOut, std::string& error);

// The complete set, every action of both players, pretty-printed.
std::string BindingsToJson(const BindingSet& set);

}  // namespace pel
