#pragma once
// Turns input into interface events, once per frame, and keeps the selected control.
//
// One event system works at a time: `current`, claimed by the first one enabled; another one waits and
// takes over when the current one is disabled or destroyed (scenes loaded on top of each other may each
// bring one).
//
// Each frame (in its per-frame call):
//  1. Navigation: the "Horizontal"/"Vertical" axes of the input player move the selection (IMoveHandler
//     on the selected object; a Selectable picks its neighbour). A push moves once at once, again after
//     `repeatDelay` seconds held, then `inputActionsPerSecond` times a second.
//  2. Submit: "Use" going down sends ISubmitHandler to the selected object (a button clicks), unless the
//     selection moved this frame.
//  3. Pointers: each finger is a pointer of its own (with its own delta); without fingers the mouse is
//     one, with button 0. Enter and exit follow the topmost raycast target; a press goes down to it
//     (IPointerDownHandler), and selects the control it lands on or clears the selection when it lands
//     on nothing selectable; the release goes up to the pressed object, and is a click when it ends over
//     the same object. Drags start once the pointer moves `dragThreshold` pixels from the press (sliders
//     at once) and deliver a drag event every frame the pointer moves.
#include <map>
#include <string>

#include "core/object.h"
#include "core/registry.h"
#include "core/ui/pointer_events.h"

namespace pel {

class InputSystem;

class EventSystem : public Component {
public:
    static inline Ref<EventSystem> current;

    Ref<GameObject> firstSelected;  // selected before the first frame
    bool sendNavigationEvents = true;
    bool selectOnPointerEnter = false;  // a hovered control becomes the selected one
    float repeatDelay = 0.5f;
    float inputActionsPerSecond = 10;
    float moveDeadZone = 0.6f;  // stick tilt below which navigation reads no direction
    float dragThreshold = 10;   // pixels
    int inputPlayer = 0;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Use";

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends deselect to the old and select to the new object. Selecting the selected object again does
    // nothing; selecting from inside a select or deselect handler is refused with a warning.
    void SetSelectedGameObject(GameObject* o);
    void ClearSelection() { SetSelectedGameObject(nullptr); }
    bool alreadySelecting() const { return selecting_; }

    // Whether a pointer was over an interface element when this frame's input was processed.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseId) const;
    // A pointer's state as of this frame; null when it is not known.
    const PointerEventData* GetPointer(int pointerId) const;

    // One frame of interface input; the per-frame call runs it for the current event system.
    void Process(const InputSystem& input);

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool ProcessNavigation(const InputSystem& input);
    void ProcessSubmit(const InputSystem& input);
    void ProcessPointers(const InputSystem& input);
    void ProcessPress(PointerEventData& p, bool pressed, bool released);
    void ProcessDrag(PointerEventData& p);
    void HandleEnterExit(PointerEventData& p, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* pressed);
    void ReleasePointer(PointerEventData& p);

    Ref<GameObject> selected_;
    bool selecting_ = false;
    std::map<int, PointerEventData> pointers_;
    // Navigation repeat.
    Vec2 lastMoveVector_{};
    int consecutiveMoves_ = 0;
    double prevActionTime_ = 0;
    // After fingers lift, the mouse pointer sits where the last finger was; it only hovers again once it moves.
    bool mouseHoverSuspended_ = false;
    Vec2 suspendedAt_{};
    Vec2 lastMousePosition_{};
    bool mouseSeen_ = false;
};

}  // namespace pel
