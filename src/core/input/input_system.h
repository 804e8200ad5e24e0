#pragma once
// The game's input: named actions of the input players, raw keys, pointer, touches and controllers.
//
// Frame model. The backend feeds device events into devices() while it polls; then BeginFrame(n)
// latches this frame's state once, before any component runs. Every query returns that latched state
// until the next BeginFrame, so "went down this frame" gives the same answer to every reader, however
// many there are and in whatever order they run. Edges are computed against the previous frame.
//
// An action's value is gathered from everything that feeds it: the bound keys and controller elements,
// the on-screen controls for it, and the input script when one is set. Axes add their feeds up and keep
// the sum within -1..1 (Left and Right together cancel to 0); buttons are pressed while any feed is.
// An axis also reads as a button, pressed while it is pushed at least halfway either way.
// A stick reads through the dead zone of the bindings: a tilt smaller than it reads as 0, and the rest of
// the range is stretched back over 0..1 so there is no jump at its edge.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/input/action.h"
#include "core/input/binding_set.h"
#include "core/input/devices.h"
#include "core/input/input_script.h"

namespace pel {

class InputSystem;

// A light handle on one input player, for components that keep "their" player in a field.
class InputPlayer {
public:
    InputPlayer() = default;
    InputPlayer(const InputSystem* system, int id) : system_(system), id_(id) {}

    int id() const { return id_; }
    bool GetButtonDown(std::string_view action) const;
    bool GetButton(std::string_view action) const;
    bool GetButtonUp(std::string_view action) const;
    float GetAxis(std::string_view action) const;

private:
    const InputSystem* system_ = nullptr;
    int id_ = kPlayerZero;
};

class InputSystem {
public:
    // Starts with the built-in default bindings. The first system made becomes the one Get() returns.
    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem& Get();
    static bool Exists();

    // ---- frame ----
    void BeginFrame(int64_t frameNumber);
    int64_t frameNumber() const { return frameNumber_; }

    // ---- devices ----
    InputDevices& devices() { return devices_; }
    const InputDevices& devices() const { return devices_; }

    // ---- actions (this frame) ----
    // Unknown actions and players read as not pressed and 0, with one warning per name.
    bool GetButtonDown(int player, std::string_view action) const;
    bool GetButton(int player, std::string_view action) const;
    bool GetButtonUp(int player, std::string_view action) const;
    float GetAxis(int player, std::string_view action) const;
    bool GetButtonDown(int player, Action a) const;
    bool GetButton(int player, Action a) const;
    bool GetButtonUp(int player, Action a) const;
    float GetAxis(int player, Action a) const;
    InputPlayer GetPlayer(int id) const { return InputPlayer(this, id); }

    // ---- raw devices (this frame) ----
    bool GetKey(Key k) const { return devices_.GetKey(k); }
    bool GetKeyDown(Key k) const { return devices_.GetKeyDown(k); }
    bool GetKeyUp(Key k) const { return devices_.GetKeyUp(k); }
    // Either Ctrl key held: the cheat combos accept both.
    bool IsCtrlHeld() const { return GetKey(Key::LeftCtrl) || GetKey(Key::RightCtrl); }
    Vec2 pointerPosition() const { return devices_.pointerPosition(); }
    bool GetMouseButton(int b) const { return devices_.GetMouseButton(b); }
    bool GetMouseButtonDown(int b) const { return devices_.GetMouseButtonDown(b); }
    bool GetMouseButtonUp(int b) const { return devices_.GetMouseButtonUp(b); }
    int touchCount() const { return devices_.touchCount(); }
    const Touch* GetTouch(int index) const { return devices_.GetTouch(index); }
    int controllerCount() const { return devices_.controllerCount(); }

    // ---- bindings ----
    const BindingSet& bindings() const { return bindings_; }
    void SetBindings(BindingSet set) { bindings_ = std::move(set); }
    // A remap of one action; takes effect from the next BeginFrame.
    void SetActionBindings(int player, Action a, std::vector<Binding> list) { bindings_.Set(player, a, std::move(list)); }
    // The shipped defaults, then the player's saved remaps from userDir (see bindings_store.h).
    void LoadBindings(const std::string& defaultsPath, const std::string& userDir);
    bool SaveUserBindings(const std::string& userDir) const;

    // For prompts: the keys bound to an action, in binding order.
    std::vector<Key> GetKeysBoundTo(int player, std::string_view action) const;
    // The display name ("A", "Start") of the first controller button bound to the action on player 0,
    // or an empty string when no controller button is bound to it.
    std::string GetControllerButtonName(std::string_view action) const;

    // ---- input script ----
    // Feeds both players from the script at every BeginFrame; null stops it.
    void SetScript(std::shared_ptr<const InputScript> script) { script_ = std::move(script); }
    const InputScript* script() const { return script_.get(); }

    // ---- played-back actions ----
    // While set, every action of both players reads these values (by player index, then action) instead
    // of anything that feeds it: a recorded session plays as it was played, whatever the bindings.
    using ActionValues = std::array<std::array<float, kActionCount>, 2>;
    void SetActionOverride(std::optional<ActionValues> values) { override_ = values; }

    // ---- on-screen controls ----
    // A touch button or stick that feeds one action. Values: a button is pressed at 0.5 or more; an axis
    // adds its value (-1..1). A disabled control feeds nothing. Changes show from the next BeginFrame,
    // and a press released before it still counts for one frame.
    int AddVirtualControl(int player, std::string_view action);  // -1 (with a warning) for unknown names
    void RemoveVirtualControl(int id);
    void SetVirtualControlValue(int id, float value);
    void SetVirtualControlEnabled(int id, bool enabled);
    bool IsVirtualControlEnabled(int id) const;

private:
    struct ActionState {
        float value = 0;
        bool held = false, down = false, up = false;
    };
    struct VirtualControl {
        int id = 0;
        int player = kPlayerZero;
        Action action = Action::Use;
        float value = 0;
        ButtonLatch press;
        bool enabled = true;
    };

    const ActionState* Find(int player, std::string_view action) const;
    const ActionState& State(int player, Action a) const;
    float Gather(int player, Action a) const;
    float BindingValue(const Binding& b) const;
    VirtualControl* FindVirtual(int id);
    void WarnOnce(const std::string& what) const;

    InputDevices devices_;
    BindingSet bindings_ = BindingSet::BuiltInDefaults();
    std::shared_ptr<const InputScript> script_;
    std::optional<ActionValues> override_;
    std::vector<VirtualControl> virtuals_;
    int nextVirtualId_ = 1;
    std::array<std::array<ActionState, kActionCount>, 2> states_{};
    int64_t frameNumber_ = -1;
    mutable std::set<std::string> warned_;
};

// Reduces a stick reading by the dead zone: radial, so diagonals are not cut off, and rescaled so that
// the edge of the zone reads 0 and a full tilt still reads 1.
Vec2 ApplyStickDeadZone(Vec2 stick, float deadZone);

}  // namespace pel
