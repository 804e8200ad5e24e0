// Remapping the controls: the rules a new key or button follows, and the controls page of the shipped
// menu, whose remaps are saved for the next run.
#include <gtest/gtest.h>

#include "core/input/bindings_store.h"
#include "core/scene2d/text_label.h"
#include "core/storage.h"
#include "ui/binding_remap.h"
#include "ui/controls_page.h"
#include "ui/menu_world.h"

namespace pel {
namespace {

using test::MenuWorld;
using B = Binding;

constexpr BindingSlot Keys(Action a, int dir = 0) { return {a, dir, BindingDevice::Keyboard}; }
constexpr BindingSlot Pad(Action a, int dir = 0) { return {a, dir, BindingDevice::Controller}; }

TEST(BindingRemap, EachEntryShowsWhatIsBoundOnItsDevice) {
    const BindingSet d = BindingSet::BuiltInDefaults();
    struct Case {
        BindingSlot slot;
        const char* text;
    };
    for (const Case c : {Case{Keys(Action::Horizontal, -1), "Left / A"}, Case{Keys(Action::Horizontal, 1), "Right / D"},
                         Case{Pad(Action::Vertical, 1), "D-Pad Up"}, Case{Keys(Action::Use), "Space / E / Return"},
                         Case{Pad(Action::Use), "A"}, Case{Keys(Action::OpenMenu), "Escape"},
                         Case{Pad(Action::OpenMenu), "Start"}, Case{Keys(Action::Quit), "-"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SlotText(d, c.slot), c.text);
    }
}

TEST(BindingRemap, AChosenKeyMovesToItsEntryUnlessThatLeavesAnActionUnreachable) {
    const BindingSet d = BindingSet::BuiltInDefaults();
    struct Case {
        const char* what;
        BindingSlot slot;
        Binding chosen;
        bool accepted;
        const char* refusal;  // the start of the reason, when refused
    };
    const Case cases[] = {
        {"a free key replaces the entry's keys", Keys(Action::Use), B::OfKey(Key::X), true, ""},
        {"a key taken from an action that keeps others", Keys(Action::Horizontal, 1), B::OfKey(Key::Space), true, ""},
        {"taking Undo's Z leaves it Backspace", Keys(Action::Restart), B::OfKey(Key::Z), true, ""},
        {"the other side of the same axis", Keys(Action::Horizontal, -1), B::OfKey(Key::Right), true, ""},
        {"the menu's only key", Keys(Action::Use), B::OfKey(Key::Escape), false, "key Escape is the only key for Menu"},
        {"the menu's only key, for an action that may be unbound", Keys(Action::Undo), B::OfKey(Key::Escape), false,
         "key Escape is the only key for Menu"},
        {"lifting's only controller button", Pad(Action::OpenMenu), B::OfButton(GamepadButton::A), false,
         "button A is the only controller button for Lift / drop"},
        {"the menu's only controller button", Pad(Action::Undo), B::OfButton(GamepadButton::Start), false,
         "button Start is the only controller button for Menu"},
        {"a controller button for a keyboard entry", Keys(Action::Use), B::OfButton(GamepadButton::X), false,
         "button X cannot be used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RemapResult r = Remap(d, c.slot, c.chosen);
        ASSERT_EQ(r.accepted, c.accepted) << r.refusal;
        if (!c.accepted) {
            EXPECT_EQ(r.refusal.rfind(c.refusal, 0), 0u) << r.refusal;
            continue;
        }
        // The entry now starts with the chosen key, on the side it stands for, and nothing else of its device.
        const auto& list = r.bindings.Get(SlotPlayer(c.slot), c.slot.action);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front().code, c.chosen.code);
        EXPECT_EQ(list.front().scale, c.slot.direction < 0 ? -1.f : 1.f);
        int onDevice = 0;
        for (const Binding& b : list) onDevice += InSlot(c.slot, b) && b.source != Binding::Source::GamepadAxis;
        EXPECT_EQ(onDevice, 1);
        // No other entry keeps it.
        int holders = 0;
        for (int p : kInputPlayers)
            for (int a = 0; a < kActionCount; ++a)
                for (const Binding& b : r.bindings.Get(p, Action(a)))
                    holders += b.source == c.chosen.source && b.code == c.chosen.code;
        EXPECT_EQ(holders, 1);
    }
    // The controller's stick still walks after the d-pad buttons are remapped away.
    const RemapResult r = Remap(d, Pad(Action::Use), B::OfButton(GamepadButton::DpadLeft));
    ASSERT_TRUE(r.accepted) << r.refusal;
    EXPECT_TRUE(IsReachable(r.bindings, Pad(Action::Horizontal, -1)));
}

GameObject* Entry(MenuWorld& w, const std::string& name) {
    for (PauseMenuPage* p : w.menu()->Pages())
        if (GameObject* o = p->gameObject()->FindChild(name)) return o;
    return nullptr;
}

// Opens the controls page and picks the entry `downs` steps below the first (Walk left on the keyboard).
ControlsPage* OpenControlsAt(MenuWorld& w, int downs) {
    w.Press(Key::Escape);
    w.MoveSelection(4);
    EXPECT_EQ(w.selected(), "Controls");
    w.Submit();
    w.Settle();
    EXPECT_EQ(w.selected(), "Walk left Keys");
    w.MoveSelection(downs);
    GameObject* page = Entry(w, "Walk left Keys")->parent();
    return page->GetComponent<ControlsPage>();
}

std::string StatusText(ControlsPage* page) { return page->status ? page->status->text : ""; }

TEST(ControlsPageTest, ARemappedKeyIsSavedAndWorksInTheNextRun) {
    MenuWorld w;
    ASSERT_TRUE(w.BootIntoFirstLevel());
    ControlsPage* page = OpenControlsAt(w, 4);
    ASSERT_EQ(w.selected(), "Lift / drop Keys");
    w.Submit();
    ASSERT_TRUE(page->listening);
    EXPECT_TRUE(page->remapScreen->activeInHierarchy());
    EXPECT_TRUE(PauseMenu::GetIsActive());

    // Arrow keys and Escape would otherwise move through the menu; here the next key is the answer.
    w.Press(Key::X);
    w.Frame();
    EXPECT_FALSE(page->listening);
    EXPECT_FALSE(page->remapScreen->activeInHierarchy());
    EXPECT_EQ(w.currentPage(), "Controls") << "the key went to the choice, not to the menu";
    EXPECT_EQ(w.selected(), "Lift / drop Keys") << "the selection comes back to the entry";
    EXPECT_EQ(w.input.bindings().Get(kPlayerZero, Action::Use),
              (std::vector<Binding>{B::OfKey(Key::X), B::OfButton(GamepadButton::A)}))
        << "the keys are replaced, the controller's button stays";
    EXPECT_EQ(Entry(w, "Lift / drop Keys")->GetComponentInChildren<TextLabel>()->text, "X");
    EXPECT_TRUE(Storage::Exists(UserBindingsPath(w.world.dataDir())));

    // The next run reads the player's file over the shipped defaults: X lifts, Space no longer does.
    InputSystem next;
    next.LoadBindings(DefaultBindingsPath(PELLIMOR_SOURCE_ASSETS), w.world.dataDir());
    next.devices().OnKey(Key::X, true);
    next.BeginFrame(0);
    EXPECT_TRUE(next.GetButtonDown(kPlayerZero, Action::Use));
    next.devices().OnKey(Key::X, false);
    next.devices().OnKey(Key::Space, true);
    next.BeginFrame(1);
    EXPECT_FALSE(next.GetButton(kPlayerZero, Action::Use));
}

TEST(ControlsPageTest, EscapeCancelsARefusalSaysWhyAndResetRestoresTheDefaults) {
    MenuWorld w;
    ASSERT_TRUE(w.BootIntoFirstLevel());
    const BindingSet before = w.input.bindings();
    ControlsPage* page = OpenControlsAt(w, 5);
    ASSERT_EQ(w.selected(), "Undo Keys");

    w.Submit();
    ASSERT_TRUE(page->listening);
    w.Press(Key::Escape);
    w.Frame();
    EXPECT_FALSE(page->listening);
    EXPECT_TRUE(PauseMenu::GetIsActive());
    EXPECT_EQ(w.currentPage(), "Controls") << "Escape cancelled the choice and did not leave the page";
    EXPECT_EQ(w.input.bindings(), before);

    // Giving Undo the menu's only key is refused and said on the page.
    page->Listen(Entry(w, "Undo Keys")->GetComponent<ControlBinding>());
    w.Frame();
    EXPECT_FALSE(page->Choose(B::OfKey(Key::Escape)));
    EXPECT_NE(StatusText(page).find("only key for Menu"), std::string::npos) << StatusText(page);
    EXPECT_EQ(w.input.bindings(), before);

    // Undo on F4, then the defaults again: saved both times.
    page->Listen(Entry(w, "Undo Keys")->GetComponent<ControlBinding>());
    w.Frame();
    ASSERT_TRUE(page->Choose(B::OfKey(Key::F4)));
    EXPECT_NE(w.input.bindings(), before);
    page->ResetToDefaults();
    EXPECT_EQ(w.input.bindings(), before);
    EXPECT_EQ(LoadBindings(DefaultBindingsPath(PELLIMOR_SOURCE_ASSETS), w.world.dataDir()), before);

    // Waiting too long gives up.
    page->Listen(Entry(w, "Undo Keys")->GetComponent<ControlBinding>());
    w.Frames(int(page->listenSeconds * 60) + 2);
    EXPECT_FALSE(page->listening);
}

}  // namespace
}  // namespace pel
