/*
 * Works out what a new key or button does to a set of bindings and words the entries for the
 * controls page. Remap edits a copy: it takes the chosen element out of each action's list, puts
 * it at the head of the entry's own list, then walks AllSlots and refuses if an essential entry
 * has lost its last binding on its device. InSlot decides in all these steps which bindings of an
 * action belong to an entry. Nothing is kept between calls; the caller has to install the returned
 * set itself.
 */
#include "ui/binding_remap.h"

#include <algorithm>

namespace pel {
namespace {

// Scale is left out on purpose: a key bound to the left side of an axis is still the same key when
// chosen for the right side.
bool SameElement(const Binding& a, const Binding& b) { return a.source == b.source && a.code == b.code; }

bool OnDevice(BindingDevice d, const Binding& b) { return (d == BindingDevice::Keyboard) == !b.IsController(); }

// Every entry of the page: both devices of every action and axis side.
std::vector<BindingSlot> AllSlots() {
    std::vector<BindingSlot> out;
    for (BindingDevice d : {BindingDevice::Keyboard, BindingDevice::Controller})
        for (int a = 0; a < kActionCount; ++a) {
            const Action action = Action(a);
            // An axis has one list of bindings for both directions but two entries on the page,
            // told apart by the sign of the scale.
            if (IsAxisAction(action)) {
                out.push_back({action, 1, d});
                out.push_back({action, -1, d});
            } else {
                out.push_back({action, 0, d});
            }
        }
    return out;
}

}  // namespace

int SlotPlayer(const BindingSlot& slot) {
    const bool systemKey = slot.device == BindingDevice::Keyboard &&
                           (slot.action == Action::OpenMenu || slot.action == Action::Quit);
    return systemKey ? kSystemPlayer : kPlayerZero;
}

bool InSlot(const BindingSlot& slot, const Binding& b) {
    if (!OnDevice(slot.device, b)) return false;
    if (slot.direction == 0) return true;
    // The sign of the scale picks the side, so a scale of 0 would count as the positive one.
    return (b.scale < 0) == (slot.direction < 0);
}

bool IsEssential(const BindingSlot& slot) {
    return slot.action == Action::Use || slot.action == Action::OpenMenu || IsAxisAction(slot.action);
}

bool IsReachable(const BindingSet& set, const BindingSlot& slot) {
    for (int player : kInputPlayers)
        for (const Binding& b : set.Get(player, slot.action)) {
            if (!OnDevice(slot.device, b)) continue;
            // A stick is accepted whatever its scale, because one axis binding serves both
            // directions; a key or button must lie on the entry's own side.
            if (b.source == Binding::Source::GamepadAxis || InSlot(slot, b)) return true;
        }
    return false;
}

std::string SlotText(const BindingSet& set, const BindingSlot& slot) {
    std::string out;
    // Reads only the player that Remap writes to, whereas IsReachable looks at both.
    for (const Binding& b : set.Get(SlotPlayer(slot), slot.action)) {
        // Sticks are not remapped here and would only crowd the entry.
        if (!InSlot(slot, b) || b.source == Binding::Source::GamepadAxis) continue;
        if (!out.empty()) out += " / ";
        out += b.IsController() ? std::string(GamepadButtonDisplayName(b.button())) : std::string(KeyName(b.key()));
    }
    return out.empty() ? "-" : out;
}

std::string BindingName(const Binding& b) {
    if (b.source == Binding::Source::Key) return "key " + std::string(KeyName(b.key()));
    if (b.source == Binding::Source::GamepadButton) return "button " + std::string(GamepadButtonDisplayName(b.button()));
    return "stick " + std::string(GamepadAxisName(b.axis()));
}

std::string SlotName(const BindingSlot& slot) {
    switch (slot.action) {
        case Action::Horizontal: return slot.direction < 0 ? "Walk left" : "Walk right";
        case Action::Vertical: return slot.direction < 0 ? "Look down" : "Look up";
        case Action::Use: return "Lift / drop";
        case Action::Undo: return "Undo";
        case Action::Redo: return "Redo";
        case Action::Restart: return "Restart";
        case Action::Quit: return "Quit at once";
        case Action::OpenMenu: return "Menu";
        case Action::Hint: return "Hint";
        case Action::Count: break;
    }
    return "?";
}

RemapResult Remap(const BindingSet& set, const BindingSlot& slot, const Binding& chosen) {
    RemapResult r;
    if (!OnDevice(slot.device, chosen) || chosen.source == Binding::Source::GamepadAxis) {
        r.refusal = BindingName(chosen) + " cannot be used for " + SlotName(slot);
        return r;
    }
    // The incoming set must stay as it was, since the check at the end compares before with after.
    BindingSet out = set;
    // The chosen element leaves every list it was in, on both players.
    for (int player : kInputPlayers)
        for (int a = 0; a < kActionCount; ++a) {
            std::vector<Binding> list = out.Get(player, Action(a));
            const auto n = list.size();
            std::erase_if(list, [&](const Binding& b) { return SameElement(b, chosen); });
            if (list.size() != n) out.Set(player, Action(a), std::move(list));
        }
    // The entry gets it in place of what it had on that device.
    const int player = SlotPlayer(slot);
    std::vector<Binding> list = out.Get(player, slot.action);
    // Bindings of the other device and of the axis's other side share this list and have to
    // survive: remapping "Walk left" on the keyboard keeps a D with scale 1.
    std::erase_if(list, [&](const Binding& b) { return InSlot(slot, b) && b.source != Binding::Source::GamepadAxis; });
    Binding b = chosen;
    // Whatever scale the choice came with is replaced, as InSlot reads the side from its sign.
    b.scale = slot.direction < 0 ? -1.f : 1.f;
    // At the front, so SlotText names the new binding first.
    list.insert(list.begin(), b);
    out.Set(player, slot.action, std::move(list));

    for (const BindingSlot& other : AllSlots()) {
        if (other == slot || !IsEssential(other)) continue;
        // Only a loss caused by this remap refuses it; an entry that had nothing before does not
        // block. If D is the sole key for "Walk right" and is chosen for "Walk left", the answer
        // is "key D is the only key for Walk right: choose another".
        if (IsReachable(set, other) && !IsReachable(out, other)) {
            r.refusal = BindingName(chosen) + " is the only " +
                        (other.device == BindingDevice::Keyboard ? "key" : "controller button") + " for " +
                        SlotName(other) + ": choose another";
            return r;
        }
    }
    // On a refusal `bindings` stays default-constructed, so callers must look at `accepted` before
    // using it.
    r.accepted = true;
    r.bindings = std::move(out);
    return r;
}

}  // namespace pel
