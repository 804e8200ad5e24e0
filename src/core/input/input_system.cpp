/*
 * Works out once per frame what each action of both players reads, and answers queries from that
 * result. BeginFrame latches the devices and on-screen controls, gathers a value per action from
 * bindings, controls and script, or takes the override, and derives held, down and up from it. The
 * queries by name resolve the name and then read the same stored states as those by Action.
 * Changes to bindings, controls or script therefore show at the next BeginFrame.
 */
#include "core/input/input_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/input/bindings_store.h"
#include "core/log.h"

namespace pel {
namespace {
// Not owned. The first living system sets it and only that one clears it, so a second system can
// come and go without disturbing Get().
InputSystem* g_current = nullptr;

// The partner axis that forms a stick with `a`, for the radial dead zone.
GamepadAxis StickPartner(GamepadAxis a) {
    switch (a) {
        case GamepadAxis::LeftX: return GamepadAxis::LeftY;
        case GamepadAxis::LeftY: return GamepadAxis::LeftX;
        case GamepadAxis::RightX: return GamepadAxis::RightY;
        case GamepadAxis::RightY: return GamepadAxis::RightX;
        default: return a;
    }
}
bool IsXAxis(GamepadAxis a) { return a == GamepadAxis::LeftX || a == GamepadAxis::RightX; }
}  // namespace

// With a dead zone of 0.2, a stick at (0.6, 0) has length 0.6, is scaled to 0.4 / 0.8 = 0.5 and
// comes out as (0.5, 0). A corner reading of (1, 1) is longer than 1, so the cap brings it back to
// length 1. The test for len <= 0 keeps the division by len defined.
Vec2 ApplyStickDeadZone(Vec2 stick, float deadZone) {
    float len = stick.Length();
    if (len <= deadZone || len <= 0) return {};
    float scaled = std::min(1.f, (len - deadZone) / (1.f - deadZone));
    return stick * (scaled / len);
}

// ---- InputPlayer ----
bool InputPlayer::GetButtonDown(std::string_view a) const { return system_ && system_->GetButtonDown(id_, a); }
bool InputPlayer::GetButton(std::string_view a) const { return system_ && system_->GetButton(id_, a); }
bool InputPlayer::GetButtonUp(std::string_view a) const { return system_ && system_->GetButtonUp(id_, a); }
float InputPlayer::GetAxis(std::string_view a) const { return system_ ? system_->GetAxis(id_, a) : 0.f; }

// ---- InputSystem ----
InputSystem::InputSystem() {
    if (!g_current) g_current = this;
}

InputSystem::~InputSystem() {
    if (g_current == this) g_current = nullptr;
}

InputSystem& InputSystem::Get() {
    assert(g_current && "no InputSystem exists");
    return *g_current;
}

bool InputSystem::Exists() { return g_current != nullptr; }

float InputSystem::BindingValue(const Binding& b) const {
    switch (b.source) {
        case Binding::Source::Key: return devices_.GetKey(b.key()) ? b.scale : 0.f;
        case Binding::Source::GamepadButton: {
            int i = int(b.button());
            if (i < 0 || i >= kGamepadButtonCount) return 0;
            for (const ControllerState& c : devices_.controllers())
                if (c.visible && c.buttons[size_t(i)].held) return b.scale;
            return 0;
        }
        case Binding::Source::GamepadAxis: {
            GamepadAxis axis = b.axis();
            int i = int(axis);
            if (i < 0 || i >= kGamepadAxisCount) return 0;
            // With several controllers the one pushed furthest counts, so an idle pad does not dilute it.
            float best = 0;
            for (const ControllerState& c : devices_.controllers()) {
                if (!c.visible) continue;
                float v = c.axes[size_t(i)];
                if (IsStickAxis(axis)) {
                    // The dead zone works on the length of the tilt, so the other axis of the same
                    // stick has to be read as well, and the pair put in x, y order.
                    float other = c.axes[size_t(StickPartner(axis))];
                    Vec2 s = IsXAxis(axis) ? Vec2(v, other) : Vec2(other, v);
                    s = ApplyStickDeadZone(s, bindings_.stickDeadZone());
                    v = IsXAxis(axis) ? s.x : s.y;
                }
                // Magnitudes are compared but the sign is kept: pads at 0.3 and -0.8 give -0.8.
                if (std::fabs(v) > std::fabs(best)) best = v;
            }
            return best * b.scale;
        }
    }
    return 0;
}

float InputSystem::Gather(int player, Action a) const {
    bool axis = IsAxisAction(a);
    float sum = 0, most = 0;
    auto feed = [&](float v) {
        sum += v;
        most = std::max(most, v);
    };
    for (const Binding& b : bindings_.Get(player, a)) feed(BindingValue(b));
    for (const VirtualControl& v : virtuals_) {
        if (!v.enabled || v.player != player || v.action != a) continue;
        // A button reads the latch rather than the value, so a tap that ended before this frame
        // still shows.
        feed(axis ? v.value : (v.press.held ? 1.f : 0.f));
    }
    if (script_) feed(script_->ValueAt(a, frameNumber_));
    return axis ? Clamp(sum, -1.f, 1.f) : Clamp(most, 0.f, 1.f);
}

void InputSystem::BeginFrame(int64_t frameNumber) {
    // The number is stored first because Gather passes it to the script. Both latches must also
    // come before Gather, which reads the latched state.
    frameNumber_ = frameNumber;
    devices_.Latch();
    for (VirtualControl& v : virtuals_) v.press.Latch();
    for (int player : kInputPlayers) {
        for (int a = 0; a < kActionCount; ++a) {
            ActionState& s = states_[size_t(InputPlayerIndex(player))][size_t(a)];
            // The old state has to be saved before it is overwritten, or no edge could be found.
            // An axis that jumps from 0.8 to -0.8 stays held and gives neither up nor down.
            bool was = s.held;
            s.value = override_ ? (*override_)[size_t(InputPlayerIndex(player))][size_t(a)] : Gather(player, Action(a));
            s.held = std::fabs(s.value) >= 0.5f;
            s.down = s.held && !was;
            s.up = was && !s.held;
        }
    }
}

void InputSystem::WarnOnce(const std::string& what) const {
    // insert reports true only for a text not seen before.
    if (warned_.insert(what).second) Log::Warning(what);
}

const InputSystem::ActionState& InputSystem::State(int player, Action a) const {
    static const ActionState none;
    int i = int(a);
    if (!IsInputPlayer(player)) {
        WarnOnce("input: there is no input player " + std::to_string(player));
        return none;
    }
    if (i < 0 || i >= kActionCount) return none;
    return states_[size_t(InputPlayerIndex(player))][size_t(i)];
}

// Null means an unknown action. An unknown player gives a non-null, all-zero state through State.
const InputSystem::ActionState* InputSystem::Find(int player, std::string_view action) const {
    auto a = ActionFromName(action);
    if (!a) {
        WarnOnce("input: unknown action '" + std::string(action) + "'");
        return nullptr;
    }
    return &State(player, *a);
}

bool InputSystem::GetButtonDown(int player, Action a) const { return State(player, a).down; }
bool InputSystem::GetButton(int player, Action a) const { return State(player, a).held; }
bool InputSystem::GetButtonUp(int player, Action a) const { return State(player, a).up; }
float InputSystem::GetAxis(int player, Action a) const { return State(player, a).value; }

bool InputSystem::GetButtonDown(int player, std::string_view action) const {
    auto* s = Find(player, action);
    return s && s->down;
}
bool InputSystem::GetButton(int player, std::string_view action) const {
    auto* s = Find(player, action);
    return s && s->held;
}
bool InputSystem::GetButtonUp(int player, std::string_view action) const {
    auto* s = Find(player, action);
    return s && s->up;
}
float InputSystem::GetAxis(int player, std::string_view action) const {
    auto* s = Find(player, action);
    return s ? s->value : 0.f;
}

void InputSystem::LoadBindings(const std::string& defaultsPath, const std::string& userDir) {
    // Without pel:: the name would find this member instead of the free function.
    bindings_ = pel::LoadBindings(defaultsPath, userDir);
}

bool InputSystem::SaveUserBindings(const std::string& userDir) const { return pel::SaveUserBindings(bindings_, userDir); }

std::vector<Key> InputSystem::GetKeysBoundTo(int player, std::string_view action) const {
    std::vector<Key> keys;
    auto a = ActionFromName(action);
    if (!a) {
        WarnOnce("input: unknown action '" + std::string(action) + "'");
        return keys;
    }
    for (const Binding& b : bindings_.Get(player, *a))
        if (b.source == Binding::Source::Key) keys.push_back(b.key());
    return keys;
}

std::string InputSystem::GetControllerButtonName(std::string_view action) const {
    auto a = ActionFromName(action);
    if (!a) {
        WarnOnce("input: unknown action '" + std::string(action) + "'");
        return {};
    }
    for (const Binding& b : bindings_.Get(kPlayerZero, *a))
        if (b.source == Binding::Source::GamepadButton) return std::string(GamepadButtonDisplayName(b.button()));
    return {};
}

// Ids count up from 1 and are not handed out again, so an id kept after removal finds nothing, and
// -1 can stand for failure.
int InputSystem::AddVirtualControl(int player, std::string_view action) {
    auto a = ActionFromName(action);
    if (!a || !IsInputPlayer(player)) {
        Log::Warning("input: cannot add an on-screen control for action '" + std::string(action) +
                     "' of input player " + std::to_string(player));
        return -1;
    }
    VirtualControl v;
    v.id = nextVirtualId_++;
    v.player = player;
    v.action = *a;
    virtuals_.push_back(v);
    return v.id;
}

// The pointer goes into virtuals_, so it lasts only until a control is added or removed.
InputSystem::VirtualControl* InputSystem::FindVirtual(int id) {
    for (auto& v : virtuals_)
        if (v.id == id) return &v;
    return nullptr;
}

void InputSystem::RemoveVirtualControl(int id) {
    std::erase_if(virtuals_, [id](const VirtualControl& v) { return v.id == id; });
}

void InputSystem::SetVirtualControlValue(int id, float value) {
    VirtualControl* v = FindVirtual(id);
    if (!v) return;
    // A NaN or infinity is stored as 0, so it cannot reach the sum in Gather. Only values of 0.5
    // and up press: -0.8 moves an axis but leaves a button released.
    v->value = std::isfinite(value) ? Clamp(value, -1.f, 1.f) : 0.f;
    if (v->value >= 0.5f) v->press.Press();
    else v->press.Release();
}

void InputSystem::SetVirtualControlEnabled(int id, bool enabled) {
    VirtualControl* v = FindVirtual(id);
    if (!v) return;
    v->enabled = enabled;
    if (!enabled) {
        // A control switched off mid-press must not come back pressed when it is switched on again.
        v->value = 0;
        v->press.Release();
    }
}

// An unknown id reads as disabled.
bool InputSystem::IsVirtualControlEnabled(int id) const {
    for (auto& v : virtuals_)
        if (v.id == id) return v.enabled;
    return false;
}

}  // namespace pel
