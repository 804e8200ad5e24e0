#pragma once
// Device-independent state of the keyboard, the mouse, touches and game controllers.
//
// A backend calls the On... feeders while it polls events; Latch() then fixes this frame's view, which
// the query functions return until the next latch. Positions are in pixels of the drawable area with the
// origin at the lower-left corner and y up, the same way up as the world.
//
// The first finger on the screen also drives the pointer: it moves the pointer position and holds
// mouse button 0, so pointer code works for mouse and touch alike. Backends therefore drop the mouse
// events their platform makes up from touches.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/input/button_latch.h"
#include "core/input/gamepad.h"
#include "core/input/key.h"
#include "core/math.h"

namespace pel {

inline constexpr int kMouseButtonCount = 5;  // 0 left (or a touch), 1 right, 2 middle, 3 and 4 side buttons

struct Touch {
    int id = 0;         // small number, stable while the finger stays down
    Vec2 position;      // pixels
    Vec2 delta;         // movement since the last frame; zero in the frame the touch began
    bool began = false;
    bool ended = false;  // the finger lifted; the touch is gone next frame
};

struct ControllerState {
    int id = 0;  // the backend's id for the device, unique while it is connected
    std::string name;
    std::array<ButtonLatch, kGamepadButtonCount> buttons{};
    std::array<float, kGamepadAxisCount> liveAxes{};
    std::array<float, kGamepadAxisCount> axes{};  // latched, raw (no dead zone)
    bool connected = true;
    bool visible = false;  // has been latched at least once
};

class InputDevices {
public:
    // ---- feeding (backends, tests) ----
    void OnKey(Key k, bool pressed);
    void OnMouseButton(int button, bool pressed);
    void OnMouseMove(Vec2 pixels);
    void OnTouchDown(int id, Vec2 pixels);  // ids are 0 or more
    void OnTouchMove(int id, Vec2 pixels);
    void OnTouchUp(int id);
    void OnControllerAdded(int id, std::string name);
    void OnControllerRemoved(int id);
    void OnControllerButton(int id, GamepadButton b, bool pressed);
    void OnControllerAxis(int id, GamepadAxis a, float value);  // clamped to the axis's range
    // The window lost focus: nothing stays held, since the releases will never arrive.
    void ReleaseAll();

    // Fixes this frame's view of every device.
    void Latch();

    // ---- this frame ----
    bool GetKey(Key k) const { return Valid(k) && keys_[Index(k)].held; }
    bool GetKeyDown(Key k) const { return Valid(k) && keys_[Index(k)].down; }
    bool GetKeyUp(Key k) const { return Valid(k) && keys_[Index(k)].up; }

    Vec2 pointerPosition() const { return pointer_; }
    bool GetMouseButton(int b) const { return ValidMouse(b) && mouse_[size_t(b)].held; }
    bool GetMouseButtonDown(int b) const { return ValidMouse(b) && mouse_[size_t(b)].down; }
    bool GetMouseButtonUp(int b) const { return ValidMouse(b) && mouse_[size_t(b)].up; }

    int touchCount() const { return int(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* GetTouch(int index) const;  // null when out of range

    // Connected controllers, in the order they were plugged in.
    int controllerCount() const;
    const ControllerState* GetController(int index) const;
    const std::vector<ControllerState>& controllers() const { return controllers_; }

private:
    struct LiveTouch {
        int id = 0;
        Vec2 position;
        Vec2 latchedPosition;
        bool down = true;
        bool began = true;
        bool reportedEnded = false;
    };

    static bool Valid(Key k) { return int(k) > 0 && int(k) < kKeyCount; }
    static size_t Index(Key k) { return size_t(k); }
    static bool ValidMouse(int b) { return b >= 0 && b < kMouseButtonCount; }
    ControllerState* FindController(int id);
    LiveTouch* FindTouch(int id);

    std::array<ButtonLatch, kKeyCount> keys_{};
    std::array<ButtonLatch, kMouseButtonCount> mouseLive_{};  // the mouse's own buttons
    ButtonLatch touchPrimary_;                                // the first finger, as button 0
    std::array<ButtonLatch, kMouseButtonCount> mouse_{};      // what the game sees
    Vec2 livePointer_, pointer_;
    int primaryTouchId_ = -1;
    std::vector<LiveTouch> liveTouches_;
    std::vector<Touch> touches_;
    std::vector<ControllerState> controllers_;
};

}  // namespace pel
