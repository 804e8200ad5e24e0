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
// members are ignored. A file that is not JSON or not of this format is unusable as a whole; an entry
// that cannot be used (an unknown player, action or element name, a dead zone out of range) is left out
// on its own, so that action keeps the binding it had and the rest of the file still counts.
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

// Reads a bindings file over `inOut`. When the file as a whole is unusable, `inOut` is unchanged, the
// result is false and `error` says why as "FILE: PLACE: MESSAGE". Otherwise every entry left out is
// listed in `skipped` the same way (e.g. "input-bindings.json: players.player0.Use[1]: unknown key
// 'Spcae'").
bool ParseBindings(std::string_view text, const std::string& fileName, BindingSet& inOut, std::string& error,
                   std::vector<std::string>* skipped = nullptr);

// The complete set, every action of both players, pretty-printed.
std::string BindingsToJson(const BindingSet& set);

}  // namespace pel
