/*
 * Collects device events into live state and turns that into a stable view once per frame. The
 * On... methods change the live side: button latches, live touches, the live pointer and the
 * controllers' live axes. Latch then copies it to the members the queries read, merging the first
 * finger into mouse button 0 on the way. Removals of touches and controllers are only marked by
 * the feeders and carried out by Latch, so readers within a frame see the same devices.
 */
#include "core/input/devices.h"

#include <algorithm>

namespace pel {

void InputDevices::OnKey(Key k, bool pressed) {
    if (!Valid(k)) return;
    if (pressed) keys_[Index(k)].Press();
    else keys_[Index(k)].Release();
}

void InputDevices::OnMouseButton(int button, bool pressed) {
    if (!ValidMouse(button)) return;
    if (pressed) mouseLive_[size_t(button)].Press();
    else mouseLive_[size_t(button)].Release();
}

void InputDevices::OnMouseMove(Vec2 pixels) { livePointer_ = pixels; }

InputDevices::LiveTouch* InputDevices::FindTouch(int id) {
    for (auto& t : liveTouches_)
        if (t.id == id) return &t;
    return nullptr;
}

void InputDevices::OnTouchDown(int id, Vec2 pixels) {
    if (LiveTouch* old = FindTouch(id)) {
        if (old->down) {  // a second down without an up: treat it as a move
            OnTouchMove(id, pixels);
            return;
        }
        // The same id came back before its end was shown: the new finger replaces it.
        liveTouches_.erase(liveTouches_.begin() + (old - liveTouches_.data()));
    }
    // The touch starts as down and began, with its end not yet reported.
    liveTouches_.push_back({id, pixels, pixels, true, true, false});
    // Only a finger that lands while no primary exists takes over the pointer. If the first finger
    // lifts while a second stays down, the second does not inherit it; the next new finger does.
    if (primaryTouchId_ < 0) {
        primaryTouchId_ = id;
        livePointer_ = pixels;
        touchPrimary_.Press();
    }
}

void InputDevices::OnTouchMove(int id, Vec2 pixels) {
    LiveTouch* t = FindTouch(id);
    if (!t || !t->down) return;
    t->position = pixels;
    if (id == primaryTouchId_) livePointer_ = pixels;
}

void InputDevices::OnTouchUp(int id) {
    LiveTouch* t = FindTouch(id);
    if (!t || !t->down) return;
    // The entry stays in the list so that Latch can report the end once.
    t->down = false;
    if (id == primaryTouchId_) {
        primaryTouchId_ = -1;
        touchPrimary_.Release();
    }
}

ControllerState* InputDevices::FindController(int id) {
    // Disconnected entries are skipped, so a device that returns under the same id before the next
    // latch gets a fresh entry beside the old one.
    for (auto& c : controllers_)
        if (c.id == id && c.connected) return &c;
    return nullptr;
}

void InputDevices::OnControllerAdded(int id, std::string name) {
    if (FindController(id)) return;
    ControllerState c;
    c.id = id;
    c.name = std::move(name);
    // This may move the vector's storage, so pointers obtained from GetController must not be kept
    // across it.
    controllers_.push_back(std::move(c));
}

void InputDevices::OnControllerRemoved(int id) {
    // Queries keep seeing it until the next latch drops it, so every reader in a frame counts the same.
    if (ControllerState* c = FindController(id)) c->connected = false;
}

void InputDevices::OnControllerButton(int id, GamepadButton b, bool pressed) {
    ControllerState* c = FindController(id);
    int i = static_cast<int>(b);
    if (!c || i < 0 || i >= kGamepadButtonCount) return;
    if (pressed) c->buttons[size_t(i)].Press();
    else c->buttons[size_t(i)].Release();
}

void InputDevices::OnControllerAxis(int id, GamepadAxis a, float value) {
    ControllerState* c = FindController(id);
    int i = static_cast<int>(a);
    if (!c || i < 0 || i >= kGamepadAxisCount) return;
    // Sticks run from -1 to 1 and triggers from 0 to 1, so -0.5 is kept for a stick and becomes 0
    // for a trigger. Values that are not finite count as 0.
    float lo = IsStickAxis(a) ? -1.f : 0.f;
    c->liveAxes[size_t(i)] = std::isfinite(value) ? Clamp(value, lo, 1.f) : 0.f;
}

// This changes live state only; the releases show at the next Latch, and touches are then reported
// as ended.
void InputDevices::ReleaseAll() {
    for (auto& k : keys_) k.Release();
    for (auto& m : mouseLive_) m.Release();
    for (auto& t : liveTouches_) t.down = false;
    primaryTouchId_ = -1;
    touchPrimary_.Release();
    for (auto& c : controllers_) {
        for (auto& b : c.buttons) b.Release();
        c.liveAxes.fill(0.f);
    }
}

void InputDevices::Latch() {
    for (auto& k : keys_) k.Latch();

    // The two sources must be latched before the loop below combines them into mouse_.
    for (auto& m : mouseLive_) m.Latch();
    touchPrimary_.Latch();
    for (size_t i = 0; i < mouse_.size(); ++i) {
        ButtonLatch& out = mouse_[i];
        bool was = out.held;
        if (i == 0) {
            // Mouse and first finger share button 0; it goes down when the first of them does.
            out.held = mouseLive_[0].held || touchPrimary_.held;
            // The edge comes from the combined state, not from the sources' own down flags: a
            // finger landing while the mouse button is held must not look like a second press.
            out.down = out.held && !was;
        } else {
            out.held = mouseLive_[i].held;
            out.down = mouseLive_[i].down;
        }
        out.up = was && !out.held;
    }
    pointer_ = livePointer_;

    // Touches shown as ended last frame are gone now.
    std::erase_if(liveTouches_, [](const LiveTouch& t) { return t.reportedEnded; });
    touches_.clear();
    for (auto& t : liveTouches_) {
        Touch out;
        out.id = t.id;
        out.position = t.position;
        // Movement before the first latch is not counted. A finger latched at x 100 and then at x
        // 130 gives a delta of 30.
        out.delta = t.began ? Vec2() : t.position - t.latchedPosition;
        out.began = t.began;
        // A tap that starts and ends between two latches is shown for one frame with both began
        // and ended set.
        out.ended = !t.down;
        touches_.push_back(out);
        t.latchedPosition = t.position;
        t.began = false;
        t.reportedEnded = !t.down;
    }

    // Dropping an entry shifts the indices of those after it, so only the id identifies a
    // controller across frames.
    std::erase_if(controllers_, [](const ControllerState& c) { return !c.connected; });
    for (auto& c : controllers_) {
        for (auto& b : c.buttons) b.Latch();
        c.axes = c.liveAxes;
        c.visible = true;
    }
}

const Touch* InputDevices::GetTouch(int index) const {
    return index >= 0 && index < touchCount() ? &touches_[size_t(index)] : nullptr;
}

int InputDevices::controllerCount() const {
    return int(std::count_if(controllers_.begin(), controllers_.end(),
                             [](const ControllerState& c) { return c.visible; }));
}

const ControllerState* InputDevices::GetController(int index) const {
    int seen = 0;
    for (auto& c : controllers_) {
        if (!c.visible) continue;
        // Counting visible entries keeps the index below controllerCount. A negative or too large
        // index never matches and gives null.
        if (seen++ == index) return &c;
    }
    return nullptr;
}

}  // namespace pel
