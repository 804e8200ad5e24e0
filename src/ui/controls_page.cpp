/*
 * Runs the wait for a new key on the controls page and writes the outcome to the live bindings and
 * to disk. A click on an entry goes through ControlBinding::Remap to Listen, which records the
 * entry, time and frame and shows the remap screen. OnUpdate then looks for a press and ends in
 * Choose or Cancel, both of which go through StopListening. That one only marks the screen for
 * closing; OnLateUpdate hides it. `listening` is the shared state: entries compare themselves with
 * it to show "..." while they wait.
 */
#include "ui/controls_page.h"

#include "core/assets.h"
#include "core/engine.h"
#include "core/input/bindings_store.h"
#include "core/input/input_system.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/text_label.h"
#include "core/storage.h"
#include "core/ui/event_system.h"
#include "core/ui/operations.h"

namespace pel {

PEL_REGISTER_COMPONENT(ControlBinding) {
    type.Field("action", &ControlBinding::action);
    type.Field("direction", &ControlBinding::direction);
    type.Field("controller", &ControlBinding::controller);
}
PEL_REGISTER_OPERATION(ControlBinding, "Remap", &ControlBinding::Remap);

PEL_REGISTER_COMPONENT(ControlsPage) {
    type.Field("remapScreen", &ControlsPage::remapScreen);
    type.Field("prompt", &ControlsPage::prompt);
    type.Field("status", &ControlsPage::status);
    type.Field("listenSeconds", &ControlsPage::listenSeconds);
    type.State("listening", [](const ControlsPage& p) {
        return p.listening ? p.listening->gameObject()->name() : std::string();
    });
}
PEL_REGISTER_OPERATION(ControlsPage, "ResetToDefaults", &ControlsPage::ResetToDefaults);

// ---- one entry ----

BindingSlot ControlBinding::slot() const {
    BindingSlot s;
    // An unknown action name leaves the slot's default action in place, which is why Listen checks
    // the name itself before it starts.
    if (auto a = ActionFromName(action)) s.action = *a;
    // An axis entry needs a side, so a direction of 0 becomes +1; for a button action any
    // direction is dropped to 0.
    s.direction = IsAxisAction(s.action) ? (direction < 0 ? -1 : 1) : 0;
    s.device = controller ? BindingDevice::Controller : BindingDevice::Keyboard;
    return s;
}

void ControlBinding::Remap() {
    if (ControlsPage* page = gameObject()->GetComponentInParent<ControlsPage>()) page->Listen(this);
}

void ControlBinding::OnUpdate() {
    if (!InputSystem::Exists()) return;
    ControlsPage* page = gameObject()->GetComponentInParent<ControlsPage>();
    const bool waiting = page && page->listening.get() == this;
    // Rebuilt from the live bindings each frame, so an entry that lost its key to another one
    // updates without being told.
    const std::string text = waiting ? "..." : SlotText(InputSystem::Get().bindings(), slot());
    for (TextLabel* l : gameObject()->GetComponentsInChildren<TextLabel>()) l->text = text;
}

// ---- the page ----

void ControlsPage::Say(const std::string& text) {
    if (TextLabel* l = status.get()) l->text = text;
}

void ControlsPage::Listen(ControlBinding* entry) {
    if (!entry || !InputSystem::Exists()) return;
    if (!ActionFromName(entry->action)) {
        Log::Warning("Controls entry '" + entry->gameObject()->name() + "' names no action: '" + entry->action + "'");
        return;
    }
    listening = entry;
    listenStart = Time::time();
    listenFrame = Time::frameCount();
    // Drops a close still pending from an earlier wait; otherwise OnLateUpdate would hide the
    // screen that is about to be shown.
    closeScreen_ = false;
    const BindingSlot s = entry->slot();
    if (TextLabel* l = prompt.get())
        l->text = std::string(s.device == BindingDevice::Keyboard ? "Press a key" : "Press a controller button") +
                  " for " + SlotName(s) +
                  (s.action == Action::OpenMenu ? "" : s.device == BindingDevice::Keyboard ? "\n(Escape cancels)"
                                                                                           : "\n(Back cancels)");
    if (GameObject* screen = remapScreen.get()) screen->SetActive(true);
    // With nothing selected, the awaited key cannot also move through or press the page's
    // controls. StopListening selects the entry again.
    if (EventSystem* es = EventSystem::current.get()) es->ClearSelection();
}

void ControlsPage::StopListening() {
    // Copied before the reset, as the entry is still needed to give it back the selection.
    Ref<ControlBinding> was = listening;
    listening.reset();
    // The screen goes after every per-frame call, so that the key just pressed is not also read as an
    // "Open Menu" by the menu in the same frame.
    closeScreen_ = true;
    if (EventSystem* es = EventSystem::current.get())
        if (was) es->SetSelectedGameObject(was->gameObject());
}

void ControlsPage::Cancel() {
    Say("");
    StopListening();
}

bool ControlsPage::Choose(const Binding& chosen) {
    ControlBinding* entry = listening.get();
    if (!entry || !InputSystem::Exists()) return false;
    InputSystem& input = InputSystem::Get();
    const BindingSlot s = entry->slot();
    // Choose only proposes: the live bindings stay untouched until the result is accepted.
    RemapResult r = Remap(input.bindings(), s, chosen);
    if (!r.accepted) {
        Say(r.refusal);
        Log::Info("Controls: " + r.refusal);
        StopListening();
        return false;
    }
    input.SetBindings(std::move(r.bindings));
    input.SaveUserBindings(Storage::dataDirectory());
    // Read back after SetBindings, so the message shows what is now in force, for example "Walk
    // left: A".
    Say(SlotName(s) + ": " + SlotText(input.bindings(), s));
    StopListening();
    return true;
}

void ControlsPage::ResetToDefaults() {
    if (!InputSystem::Exists()) return;
    InputSystem& input = InputSystem::Get();
    // The empty second argument stands where a user's own file would be named. Saving afterwards
    // makes the reset last, like a remap.
    input.SetBindings(LoadBindings(DefaultBindingsPath(Assets::Get().root()), ""));
    input.SaveUserBindings(Storage::dataDirectory());
    Say("Every control is back to its default");
}

void ControlsPage::OnUpdate() {
    ControlBinding* entry = listening.get();
    if (!entry || !InputSystem::Exists()) return;
    // The press that chose the entry is not the answer.
    if (Time::frameCount() <= listenFrame) return;
    const InputSystem& in = InputSystem::Get();
    const BindingSlot s = entry->slot();
    // Tested before any key, so a press in the very frame the time runs out is not taken. With a
    // start at 10 s and 5 s to wait, the first frame at 15 s or later cancels.
    if (Time::time() - listenStart >= double(listenSeconds)) {
        Cancel();
        return;
    }
    const bool menuEntry = s.action == Action::OpenMenu;
    if (s.device == BindingDevice::Keyboard) {
        // Starts at 1, so key code 0 is never offered as a choice. The first key found ends the
        // search: of two pressed in one frame, the lower code wins.
        for (int k = 1; k < kKeyCount; ++k) {
            if (!in.GetKeyDown(Key(k))) continue;
            if (Key(k) == Key::Escape && !menuEntry)
                Cancel();
            else
                Choose(Binding::OfKey(Key(k)));
            return;
        }
        // A keyboard entry ignores controllers altogether and goes on waiting.
        return;
    }
    // The keyboard's Escape gives up a controller entry too, even the menu's, since a key could
    // not be its answer.
    if (in.GetKeyDown(Key::Escape)) {
        Cancel();
        return;
    }
    // A button on any connected controller will do; the binding records the button and not which
    // controller it came from.
    for (const ControllerState& c : in.devices().controllers())
        for (int b = 0; b < kGamepadButtonCount; ++b) {
            if (!c.buttons[size_t(b)].down) continue;
            if (GamepadButton(b) == GamepadButton::Back && !menuEntry)
                Cancel();
            else
                Choose(Binding::OfButton(GamepadButton(b)));
            return;
        }
}

void ControlsPage::OnLateUpdate() {
    if (!closeScreen_) return;
    closeScreen_ = false;
    if (GameObject* screen = remapScreen.get()) screen->SetActive(false);
}

void ControlsPage::OnDisable() {
    // Leaving the page gives up a key that was being waited for.
    listening.reset();
    // The screen is hidden right here, so no close may be left over for a later OnLateUpdate.
    closeScreen_ = false;
    if (GameObject* screen = remapScreen.get()) screen->SetActive(false);
}

}  // namespace pel
