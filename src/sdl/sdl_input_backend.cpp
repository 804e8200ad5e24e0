/*
 * Feeds SDL input events into the core's InputDevices. HandleEvent sorts each event by type, and
 * its helpers turn SDL's window coordinates, finger ids and controller handles into the pixels,
 * small numbers and instance ids that the core is given. Two maps carry state between events: the
 * open controllers, and the fingers now touching. A controller reports to the core under the same
 * id from its added event to its removal, and a finger keeps its number until it lifts.
 */
#include "sdl/sdl_input_backend.h"

#include <algorithm>
#include <string>

#include "core/log.h"
#include "sdl/sdl_input_keymap.h"

namespace pel {
namespace {
// A Sint16 reaches one step further below zero than above, so each side has its own divisor:
// -32768 gives exactly -1 and 32767 exactly 1.
float AxisValue(Sint16 raw) { return raw < 0 ? float(raw) / 32768.f : float(raw) / 32767.f; }
}  // namespace

SdlInputBackend::SdlInputBackend(InputSystem& input, SDL_Window* window) : input_(input), window_(window) {}

SdlInputBackend::~SdlInputBackend() {
    for (auto& [id, gc] : controllers_) SDL_GameControllerClose(gc);
}

void SdlInputBackend::OpenConnectedControllers() {
    // The loop counter is a device index, which is only a position in SDL's current list.
    // Joysticks that SDL has no controller mapping for are passed over.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) OpenController(i);
}

void SdlInputBackend::OpenController(int deviceIndex) {
    // SDL also announces controllers that were present at start-up, so one may arrive twice.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A negative id means the index no longer names a device. The map check keeps one handle per
    // controller, matching the single close in CloseController.
    if (id < 0 || controllers_.count(id)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::Warning(std::string("input: cannot open game controller ") + std::to_string(deviceIndex) + ": " +
                     SDL_GetError());
        return;
    }
    // The id is read again from the opened handle because device indexes can shift. Button, axis
    // and removal events carry this instance id, so it has to be the map key.
    id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    const char* name = SDL_GameControllerName(gc);
    controllers_[id] = gc;
    input_.devices().OnControllerAdded(int(id), name ? name : "");
    Log::Info(std::string("input: game controller connected: ") + (name ? name : "(unnamed)"));
}

void SdlInputBackend::CloseController(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    // A controller that failed to open has no entry, so the core hears of a removal only for a
    // controller it was told about.
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    input_.devices().OnControllerRemoved(int(id));
    Log::Info("input: game controller disconnected");
}

// Scales window units to drawable pixels and flips y. With an 800x600 window and a 1600x1200
// drawable, the mouse at (100, 150) becomes (200, 900). A normalised finger position runs from 0
// to 1 and needs only the drawable size: (0.25, 0.25) becomes (400, 900).
Vec2 SdlInputBackend::ToPixels(Uint32 windowID, float x, float y, bool normalised) const {
    SDL_Window* w = windowID ? SDL_GetWindowFromID(windowID) : nullptr;
    if (!w) w = window_;
    if (!w) return {x, y};
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(w, &pw, &ph);
    SDL_GetWindowSize(w, &ww, &wh);
    if (normalised) return {x * float(pw), (1.f - y) * float(ph)};
    float sx = ww > 0 ? float(pw) / float(ww) : 1.f, sy = wh > 0 ? float(ph) / float(wh) : 1.f;
    return {x * sx, (float(wh) - y) * sy};
}

// Returns the finger's number, or -1 for an unknown finger when `create` is false. If fingers 0
// and 1 are down and 0 lifts, the next finger to land gets 0 again.
int SdlInputBackend::TouchIdFor(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    auto key = std::make_pair(touch, finger);
    if (auto it = touchIds_.find(key); it != touchIds_.end()) return it->second;
    if (!create) return -1;
    // The smallest number no finger holds, so the game sees small, reused ids.
    int id = 0;
    while (std::any_of(touchIds_.begin(), touchIds_.end(), [id](const auto& kv) { return kv.second == id; })) ++id;
    touchIds_[key] = id;
    return id;
}

bool SdlInputBackend::HandleEvent(const SDL_Event& e) {
    InputDevices& dev = input_.devices();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a held key counts as one press.
            if (!e.key.repeat) dev.OnKey(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;

        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                dev.OnMouseMove(ToPixels(e.motion.windowID, float(e.motion.x), float(e.motion.y), false));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            int b = -1;
            // SDL counts middle before right, while here right is 1 and middle is 2, so the
            // numbers cannot simply be shifted. Other buttons are passed on as -1.
            switch (e.button.button) {
                case SDL_BUTTON_LEFT: b = 0; break;
                case SDL_BUTTON_RIGHT: b = 1; break;
                case SDL_BUTTON_MIDDLE: b = 2; break;
                case SDL_BUTTON_X1: b = 3; break;
                case SDL_BUTTON_X2: b = 4; break;
                default: break;
            }
            // The position goes first so that the button change applies where the click happened.
            dev.OnMouseMove(ToPixels(e.button.windowID, float(e.button.x), float(e.button.y), false));
            dev.OnMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // Only a finger going down may claim a number; a move or lift from a finger not being
            // tracked yields -1 and is ignored.
            int id = TouchIdFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return true;
            Vec2 p = ToPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
            if (e.type == SDL_FINGERDOWN) dev.OnTouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION) dev.OnTouchMove(id, p);
            else {
                // The final position is sent before the release, and the number is freed last.
                dev.OnTouchMove(id, p);
                dev.OnTouchUp(id);
                touchIds_.erase({e.tfinger.touchId, e.tfinger.fingerId});
            }
            return true;
        }

        // `which` is a device index in the added event but an instance id in the removed one,
        // hence the different parameters of the two helpers.
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = GamepadButtonFromSdl(e.cbutton.button))
                dev.OnControllerButton(int(e.cbutton.which), *b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (auto a = GamepadAxisFromSdl(e.caxis.axis)) {
                float v = AxisValue(e.caxis.value);
                // The game's sticks read up as positive; SDL's read down.
                if (*a == GamepadAxis::LeftY || *a == GamepadAxis::RightY) v = -v;
                dev.OnControllerAxis(int(e.caxis.which), *a, v);
            }
            return true;

        case SDL_WINDOWEVENT:
            // Releases that happen while another window has focus never reach us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) dev.ReleaseAll();
            // False leaves window events for the caller to act on, even after a focus loss was
            // handled here.
            return false;

        default: return false;
    }
}

}  // namespace pel
