#pragma once
// In-game remapping of the controls: which bindings make up one entry of the controls page (an action,
// or one direction of an axis, on the keyboard or on a controller), their names for the player, and the
// rules for a new key or button.
//
// Rules of a remap: the chosen key or button replaces every binding of that entry on its device (the
// sticks of a controller stay, they are not remapped) and is taken away from every other entry that
// had it, so one key never does two things. A remap that would leave an action the player cannot do
// without with no key (or no controller element) at all is refused: "Use", "Open Menu" and the four
// walking directions (which also move through the menus).
#include <optional>
#include <string>

#include "core/input/action.h"
#include "core/input/binding_set.h"

namespace pel {

enum class BindingDevice { Keyboard, Controller };

struct BindingSlot {
    Action action = Action::Use;
    int direction = 0;  // +1 or -1 for one side of an axis; 0 for a button action
    BindingDevice device = BindingDevice::Keyboard;
    bool operator==(const BindingSlot&) const = default;
};

// The input player whose bindings an entry edits: the system player carries the keyboard's "Open Menu"
// and "Quit", player 0 everything else.
int SlotPlayer(const BindingSlot& slot);
// Whether a binding belongs to the entry (its device, and for an axis its direction).
bool InSlot(const BindingSlot& slot, const Binding& b);
// What the player sees for the entry: "Right / D", "A", "D-Pad Up"; "-" when nothing is bound.
std::string SlotText(const BindingSet& set, const BindingSlot& slot);
// An entry the player cannot do without.
bool IsEssential(const BindingSlot& slot);
// Whether anything on that entry's device feeds it (on either input player; a stick counts for both
// directions of its axis).
bool IsReachable(const BindingSet& set, const BindingSlot& slot);

struct RemapResult {
    bool accepted = false;
    std::string refusal;  // why not, for the player
    BindingSet bindings;  // the new set when accepted
};

// `chosen` is a key for a keyboard entry or a controller button for a controller entry.
RemapResult Remap(const BindingSet& set, const BindingSlot& slot, const Binding& chosen);

// "key Space", for messages.
std::string BindingName(const Binding& b);
// The entry's name on the controls page ("Walk right", "Lift / drop").
std::string SlotName(const BindingSlot& slot);

}  // namespace pel
