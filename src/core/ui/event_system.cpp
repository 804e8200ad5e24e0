/*
 * Turns input into UI events: moves and submits go to the selected object, pointer events to
 * whatever lies under the mouse or fingers. Only the system held in current does this, once per
 * update, with navigation first and pointers after. Each pointer keeps its press, drag and hover
 * state in pointers_ from frame to frame, and ReleasePointer closes that state when the pointer
 * goes away. Handlers run in the middle of this work and may change the scene, so objects are held
 * as Refs and often read again after a call.
 */
#include "core/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/engine.h"
#include "core/input/input_system.h"
#include "core/log.h"
#include "core/ui/ui_draw.h"

namespace pel {

PEL_REGISTER_COMPONENT(EventSystem) {
    type.Field("firstSelected", &EventSystem::firstSelected);
    type.Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
    type.Field("selectOnPointerEnter", &EventSystem::selectOnPointerEnter);
    type.Field("repeatDelay", &EventSystem::repeatDelay);
    type.Field("inputActionsPerSecond", &EventSystem::inputActionsPerSecond);
    type.Field("moveDeadZone", &EventSystem::moveDeadZone);
    type.Field("dragThreshold", &EventSystem::dragThreshold);
    type.Field("inputPlayer", &EventSystem::inputPlayer);
    type.Field("horizontalAxis", &EventSystem::horizontalAxis);
    type.Field("verticalAxis", &EventSystem::verticalAxis);
    type.Field("submitButton", &EventSystem::submitButton);
    type.State("selected", [](const EventSystem& es) {
        GameObject* o = es.currentSelectedGameObject();
        return o ? o->name() : std::string();
    });
}

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The larger component wins and a tie goes to the vertical: (0.5, 0.5) is Up.
MoveDirection DirectionOf(Vec2 v, float deadZone) {
    if (Dot(v, v) < deadZone * deadZone) return MoveDirection::None;
    if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return v.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

// Unscaled time keeps navigation repeats at the same pace when game time is slowed or paused.
double Now() { return Engine::Exists() ? Engine::Get().time().unscaledTime : 0.0; }

// The object and its parents, nearest first.
std::vector<GameObject*> ChainOf(GameObject* o) {
    std::vector<GameObject*> out;
    for (GameObject* g = o; g; g = g->parent()) out.push_back(g);
    return out;
}

}  // namespace

void EventSystem::OnEnable() {
    // Takes over only when no other active system is in charge.
    if (!current || !current->isActiveAndEnabled()) current = this;
}

void EventSystem::OnDisable() {
    if (current == this) current.reset();
    // Pointers that were over or pressing something let go, so nothing stays hovered or held.
    for (auto& [id, p] : pointers_) ReleasePointer(p);
    pointers_.clear();
}

void EventSystem::OnDestroy() {
    if (current == this) current.reset();
}

void EventSystem::OnStart() {
    // A system that is not current leaves its firstSelected alone, so two systems do not both
    // select at start.
    if (firstSelected && current == this) SetSelectedGameObject(firstSelected.get());
}

void EventSystem::OnUpdate() {
    // Another system takes over here when the current one has gone or been switched off.
    if (!current || !current->isActiveAndEnabled()) current = this;
    if (current != this || !InputSystem::Exists()) return;
    Process(InputSystem::Get());
}

// The old object hears OnDeselect while it is still the selected one, and the new one hears
// OnSelect after selected_ has changed. Null clears the selection; choosing the same object again
// sends nothing.
void EventSystem::SetSelectedGameObject(GameObject* o) {
    if (selecting_) {
        Log::Warning("EventSystem: cannot select '" + std::string(o ? o->name() : "nothing") +
                     "' while a selection change is being delivered");
        return;
    }
    if (o == selected_.get()) return;
    // Stays set through both deliveries, so a handler that tries to select something is refused
    // instead of nesting a second change inside this one.
    selecting_ = true;
    BaseEventData e;
    GameObject* old = selected_.get();
    ExecuteOn<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
    selected_ = o;
    ExecuteOn<ISelectHandler>(o, [&](ISelectHandler& h) { h.OnSelect(e); });
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter;
}

// The result points into pointers_ and dies when that entry is erased, so it must not be kept
// across updates.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process(const InputSystem& input) {
    bool moved = false;
    if (sendNavigationEvents) {
        moved = ProcessNavigation(input);
        // A frame that sent a move sends no submit, so the submit cannot land on an object that
        // was selected only by that move.
        if (!moved) ProcessSubmit(input);
    }
    ProcessPointers(input);
}

bool EventSystem::ProcessNavigation(const InputSystem& input) {
    Vec2 move{input.GetAxis(inputPlayer, horizontalAxis), input.GetAxis(inputPlayer, verticalAxis)};
    const bool hDown = input.GetButtonDown(inputPlayer, horizontalAxis);
    const bool vDown = input.GetButtonDown(inputPlayer, verticalAxis);
    // A fresh push reads as a whole step, however small the tilt that crossed the halfway mark.
    if (hDown) move.x = move.x < 0 ? -1.f : (move.x > 0 ? 1.f : 0.f);
    if (vDown) move.y = move.y < 0 ? -1.f : (move.y > 0 ? 1.f : 0.f);
    if (move.x == 0 && move.y == 0) {
        // Letting go resets the count, so the next push waits the full repeatDelay again before
        // repeating.
        consecutiveMoves_ = 0;
        return false;
    }
    const double now = Now();
    // A positive dot product means less than 90 degrees from the last move, so a slight wobble of
    // the stick still counts as the same direction.
    const bool similar = Dot(move, lastMoveVector_) > 0;
    bool allow = hDown || vDown;
    if (!allow) {
        // Only the first repeat in a direction waits repeatDelay. A rate of zero or less gives a
        // wait of 1e9 seconds, which in effect stops the later repeats.
        float wait = (similar && consecutiveMoves_ == 1) ? repeatDelay
                                                         : (inputActionsPerSecond > 0 ? 1.f / inputActionsPerSecond : 1e9f);
        allow = now > prevActionTime_ + double(wait);
    }
    if (!allow) return false;
    AxisEventData e;
    e.moveVector = move;
    e.moveDir = DirectionOf(move, moveDeadZone);
    if (e.moveDir == MoveDirection::None) {
        consecutiveMoves_ = 0;
        return false;
    }
    if (GameObject* sel = selected_.get()) ExecuteOn<IMoveHandler>(sel, [&](IMoveHandler& h) { h.OnMove(e); });
    // A new direction starts its own count, so its first repeat waits repeatDelay too.
    if (!similar) consecutiveMoves_ = 0;
    ++consecutiveMoves_;
    prevActionTime_ = now;
    lastMoveVector_ = move;
    return true;
}

void EventSystem::ProcessSubmit(const InputSystem& input) {
    GameObject* sel = selected_.get();
    if (!sel || !input.GetButtonDown(inputPlayer, submitButton)) return;
    BaseEventData e;
    ExecuteOn<ISubmitHandler>(sel, [&](ISubmitHandler& h) { h.OnSubmit(e); });
}

// Fingers take precedence: while there is any touch the mouse pointer is released and ignored.
// Each touch is matched to its stored state by id, so a press, its drags and its release share one
// PointerEventData.
void EventSystem::ProcessPointers(const InputSystem& input) {
    const auto& touches = input.devices().touches();
    if (!touches.empty()) {
        std::set<int> present;
        for (const Touch& t : touches) {
            present.insert(t.id);
            // Creates the entry on the first report of this finger.
            PointerEventData& p = pointers_[t.id];
            p.pointerId = t.id;
            p.delta = t.began ? Vec2{} : t.delta;
            p.position = t.position;
            ProcessPress(p, t.began, t.ended);
            // ProcessPress has already taken a lifted finger off everything, so hovering again
            // here would leave its target hovered.
            if (!t.ended) {
                HandleEnterExit(p, RaycastUiTopmost(p.position));
                ProcessDrag(p);
            }
        }
        // Fingers gone without an end report, and the mouse, let go.
        for (auto it = pointers_.begin(); it != pointers_.end();) {
            if (!present.count(it->first) || it->first == PointerEventData::kMouseId) {
                ReleasePointer(it->second);
                it = pointers_.erase(it);
            } else {
                ++it;
            }
        }
        // Remembers where the mouse stood, so that lifting the last finger does not make the UI
        // under a resting mouse light up.
        mouseHoverSuspended_ = true;
        suspendedAt_ = input.pointerPosition();
        return;
    }
    // No fingers: finished touch pointers are dropped, and the mouse is the one pointer.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->first != PointerEventData::kMouseId) {
            ReleasePointer(it->second);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    const Vec2 pos = input.pointerPosition();
    const bool down = input.GetMouseButtonDown(0), up = input.GetMouseButtonUp(0), held = input.GetMouseButton(0);
    if (mouseHoverSuspended_) {
        // The mouse stays silent until it moves or its button is pressed or held.
        if (pos == suspendedAt_ && !down && !held) return;
        mouseHoverSuspended_ = false;
    }
    PointerEventData& p = pointers_[PointerEventData::kMouseId];
    p.pointerId = PointerEventData::kMouseId;
    // There is no earlier position on the first sight of the mouse, so the delta is zero instead
    // of a jump.
    p.delta = mouseSeen_ ? pos - lastMousePosition_ : Vec2{};
    p.position = pos;
    lastMousePosition_ = pos;
    mouseSeen_ = true;
    // The mouse arrives before it presses, even when it jumped there this frame.
    HandleEnterExit(p, RaycastUiTopmost(pos));
    ProcessPress(p, down, up);
    // Comes after the press, which is what sets pointerDrag.
    if (held) ProcessDrag(p);
}

// Press and release may both be set in one call; the press is handled first, so a tap within a
// single frame still clicks.
void EventSystem::ProcessPress(PointerEventData& p, bool pressed, bool released) {
    GameObject* over = RaycastUiTopmost(p.position);
    if (pressed) {
        p.eligibleForClick = true;
        p.delta = {};
        p.dragging = false;
        p.useDragThreshold = true;
        p.pressPosition = p.position;
        // Done before the down handlers run, so a selection they make is not cleared again.
        DeselectIfSelectionChanged(over);
        // A finger arrives where it presses.
        if (p.isTouch()) HandleEnterExit(p, over);
        GameObject* pressedObject =
            ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
        // An object that handles clicks but not pointer-down still has to be remembered, or the
        // release would find nothing to click.
        if (!pressedObject) pressedObject = GetEventHandler<IPointerClickHandler>(over);
        p.pointerPress = pressedObject;
        p.rawPointerPress = over;
        // Looked up apart from the press, so it can be another object, such as a scrolling area
        // around a button.
        p.pointerDrag = GetEventHandler<IDragHandler>(over);
        if (GameObject* drag = p.pointerDrag.get())
            ExecuteOn<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
    }
    if (released) {
        if (GameObject* pressedObject = p.pointerPress.get()) {
            ExecuteOn<IPointerUpHandler>(pressedObject, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            // Ask again: the up handler may have changed what is under the pointer.
            if (p.eligibleForClick && p.pointerPress.get() == GetEventHandler<IPointerClickHandler>(over))
                ExecuteOn<IPointerClickHandler>(pressedObject, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
        }
        // OnEndDrag goes out only if OnBeginDrag did; a press that never passed the threshold ends
        // without it.
        if (GameObject* drag = p.pointerDrag.get(); drag && p.dragging)
            ExecuteOn<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
        // Cleared after the handlers, which can still read the press and drag state from the
        // event.
        p.eligibleForClick = false;
        p.pointerPress.reset();
        p.rawPointerPress.reset();
        p.pointerDrag.reset();
        p.dragging = false;
        // A lifted finger is gone from wherever it was.
        if (p.isTouch()) HandleEnterExit(p, nullptr);
    }
}

void EventSystem::ProcessDrag(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.get();
    // A pointer at rest sends no drag events, even while held.
    if (!drag || (p.delta.x == 0 && p.delta.y == 0)) return;
    if (!p.dragging) {
        Vec2 moved = p.position - p.pressPosition;
        // Compares squares to avoid a root: with a threshold of 10, a move of (6, 7) gives 85
        // against 100 and waits, while (8, 7) gives 113 and starts the drag.
        if (p.useDragThreshold && Dot(moved, moved) < dragThreshold * dragThreshold) return;
        ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    // Dragging something other than what was pressed cancels the press: no click at the end.
    if (GameObject* pressed = p.pointerPress.get(); pressed && pressed != p.pointerDrag.get()) {
        ExecuteOn<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        // Forgetting the press here keeps the release from sending a second OnPointerUp.
        p.pointerPress.reset();
        p.rawPointerPress.reset();
    }
    // Read again because the handlers above may have destroyed the dragged object.
    if (GameObject* d = p.pointerDrag.get()) ExecuteOn<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(p); });
}

// Moving between two buttons of one panel exits the first and enters the second, while the panel
// and its parents stay hovered. A null newEnter exits everything.
void EventSystem::HandleEnterExit(PointerEventData& p, GameObject* newEnter) {
    // Null does not return early, so objects left in the hovered list still get their exit.
    if (newEnter && newEnter == p.pointerEnter.get()) return;
    // Objects of the new chain that are already hovered stay so; the rest of the old chain exits,
    // nearest first, and the rest of the new chain enters, nearest first.
    std::vector<GameObject*> next = ChainOf(newEnter);
    // Held as Refs because an exit or enter handler may destroy an object of the chain.
    std::vector<Ref<GameObject>> kept;
    for (auto it = p.hovered.begin(); it != p.hovered.end(); ++it) {
        GameObject* g = it->get();
        if (!g) continue;
        if (std::find(next.begin(), next.end(), g) != next.end()) {
            kept.push_back(*it);
            continue;
        }
        ExecuteOn<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    }
    std::vector<Ref<GameObject>> hovered;
    for (GameObject* g : next) {
        bool already = false;
        for (auto& k : kept)
            if (k.get() == g) already = true;
        if (!already) ExecuteOn<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
        hovered.emplace_back(g);
    }
    // Replaced only after the events, so handlers still see the previous hovered list and
    // pointerEnter.
    p.hovered = std::move(hovered);
    p.pointerEnter = newEnter;
}

// Pressing the selected object, or a child whose select handler it is, keeps the selection;
// pressing empty space clears it.
void EventSystem::DeselectIfSelectionChanged(GameObject* pressed) {
    GameObject* handler = GetEventHandler<ISelectHandler>(pressed);
    if (handler != selected_.get()) SetSelectedGameObject(nullptr);
}

// Ends a pointer that went away without a normal release: the pressed object gets its up and a
// running drag its end, but no click is sent. The entry stays in pointers_ for the caller to
// erase.
void EventSystem::ReleasePointer(PointerEventData& p) {
    if (GameObject* pressed = p.pointerPress.get())
        ExecuteOn<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    if (GameObject* drag = p.pointerDrag.get(); drag && p.dragging)
        ExecuteOn<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.pointerPress.reset();
    p.pointerDrag.reset();
    p.dragging = false;
    p.eligibleForClick = false;
    HandleEnterExit(p, nullptr);
}

}  // namespace pel
