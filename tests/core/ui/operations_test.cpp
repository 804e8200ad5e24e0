/*
 * Checks that component methods registered under a name can be run on an object, first through
 * OperationRegistry directly and then through the bindings held by a control's event. A probe
 * component stores what its methods receive, so a test fires an event and then reads the probe.
 * The fixture loads a menu scene in which buttons, a slider and a toggle are bound to two probes,
 * and keeps pointers into that scene. The last tests use an event alone with code listeners, and
 * load scenes with one bad binding each to check the logged message.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/dump.h"
#include "core/scene_builder.h"
#include "core/ui/operations.h"
#include "ui_test_world.h"

namespace pel {

// A component whose operations record how they were called.
class UiOperationProbe : public Component {
public:
    int pings = 0;
    // No test passes -1, so a level still at -1 means SetLevel never ran; volume starts at -1 for
    // the same use.
    int level = -1;
    float volume = -1;
    bool flag = false;
    std::string word;
    UiOperationProbe* picked = nullptr;
    GameObject* object = nullptr;
    // Method names in call order, which lets a test see that bindings ran in sequence. Count and
    // Fail add nothing here.
    std::vector<std::string> calls;

    void Ping() { ++pings, calls.push_back("Ping"); }
    void SetLevel(int l) { level = l, calls.push_back("SetLevel"); }
    void SetVolume(float v) { volume = v, calls.push_back("SetVolume"); }
    void SetFlag(bool b) { flag = b, calls.push_back("SetFlag"); }
    void Say(const std::string& w) { word = w, calls.push_back("Say"); }
    void Pick(UiOperationProbe* p) { picked = p, calls.push_back("Pick"); }
    void Hold(GameObject* o) { object = o, calls.push_back("Hold"); }
    int Count() const { return pings; }  // a return value is ignored
    void Fail() { throw std::runtime_error("probe failure"); }
};

PEL_REGISTER_COMPONENT(UiOperationProbe) {}
// The lookup name joins type and method, as in "UiOperationProbe.Ping". No parameter kind is given
// here, so it has to come from the method's signature: SetLevel(int) is found as Int,
// Pick(UiOperationProbe*) as Object.
PEL_REGISTER_OPERATION(UiOperationProbe, "Ping", &UiOperationProbe::Ping);
PEL_REGISTER_OPERATION(UiOperationProbe, "SetLevel", &UiOperationProbe::SetLevel);
PEL_REGISTER_OPERATION(UiOperationProbe, "SetVolume", &UiOperationProbe::SetVolume);
PEL_REGISTER_OPERATION(UiOperationProbe, "SetFlag", &UiOperationProbe::SetFlag);
PEL_REGISTER_OPERATION(UiOperationProbe, "Say", &UiOperationProbe::Say);
PEL_REGISTER_OPERATION(UiOperationProbe, "Pick", &UiOperationProbe::Pick);
PEL_REGISTER_OPERATION(UiOperationProbe, "Hold", &UiOperationProbe::Hold);
PEL_REGISTER_OPERATION(UiOperationProbe, "Count", &UiOperationProbe::Count);
PEL_REGISTER_OPERATION(UiOperationProbe, "Fail", &UiOperationProbe::Fail);

namespace {

// Invoke is given the GameObject and finds the component of the operation's type on it. It returns
// false when the value has the wrong type, the object lacks the component or the name is unknown.
TEST(OperationRegistryTest, CallsTheNamedMethodOnTheTargetsComponent) {
    test::UiWorld ui;
    GameObject* o = ui.world.engine().CreateObject("Probe");
    auto* probe = o->AddComponent<UiOperationProbe>();
    auto& ops = OperationRegistry::Get();
    const OperationInfo* info = ops.Find("UiOperationProbe.SetLevel");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->param, OperationParam::Int);
    EXPECT_EQ(ops.Find("UiOperationProbe.Pick")->param, OperationParam::Object);

    EXPECT_TRUE(ops.Invoke("UiOperationProbe.Ping", o));
    EXPECT_TRUE(ops.Invoke("UiOperationProbe.SetLevel", o, OperationValue::Of(4)));
    EXPECT_TRUE(ops.Invoke("UiOperationProbe.Count", o));
    // Among plain overloads C++ prefers to turn a string literal into a bool rather than a
    // std::string, because pointer to bool is a built-in conversion. Say accepts the value only if
    // it arrives as text.
    EXPECT_TRUE(ops.Invoke("UiOperationProbe.Say", o, OperationValue::Of("hi"))) << "a literal is text, not a bool";
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(probe->level, 4);
    EXPECT_EQ(probe->word, "hi");

    // Drops the messages so far, so that the text looked for below comes from the refused calls.
    Log::ClearHistory();
    EXPECT_FALSE(ops.Invoke("UiOperationProbe.SetLevel", o, OperationValue::Of(2.5f))) << "a float is no int";
    EXPECT_FALSE(ops.Invoke("UiOperationProbe.Ping", ui.world.engine().CreateObject("Empty")));
    EXPECT_FALSE(ops.Invoke("UiOperationProbe.Pong", o));
    // The known names come in alphabetical order, not in order of registration: Ping is registered
    // first but follows Count, Fail, Hold and Pick.
    EXPECT_TRUE(ui.world.LogContains("known operations of UiOperationProbe: Count, Fail, Hold, Pick, Ping"));
    // Still 4 from the accepted call: the refused 2.5 was not cut down to 2.
    EXPECT_EQ(probe->level, 4);
}

// A menu scene: a probe, a second probe, and controls bound to them in data.
constexpr const char* kMenu = R"(object Probe
  component UiOperationProbe
object Other
  component UiOperationProbe
object Canvas
  component Canvas
  object Restart
    component UiImage
    component Button
      onClick = [{ target = @Probe, operation = "UiOperationProbe.Ping" },
                 { target = @Probe, operation = "UiOperationProbe.SetLevel", argument = 3 },
                 { target = @Probe, operation = "UiOperationProbe.Pick", argument = @Other },
                 { target = @Probe, operation = "UiOperationProbe.Say", argument = "again" }]
  object Volume
    component Slider
      maxValue = 10
      onValueChanged = [{ target = @Probe, operation = "UiOperationProbe.SetVolume" },
                        { target = @Other, operation = "UiOperationProbe.SetVolume", argument = 7.5 }]
  object Fullscreen
    component Toggle
      onValueChanged = [{ target = @Probe, operation = "UiOperationProbe.SetFlag" },
                        { target = @Other, operation = "UiOperationProbe.Hold", argument = @Canvas }]
  object Defaults
    component Button
      onClick = [{ target = @Canvas/Volume, operation = "Slider.SetValue", argument = 5 },
                 { target = @Canvas/Fullscreen, operation = "Selectable.Select" }]
object EventSystem
  component EventSystem
)";

// The pointers lead into the loaded scene, which owns the objects, so they are good only while
// those objects live.
class DataBindings : public testing::Test {
protected:
    // googletest builds a new fixture for each test, so the probes start with clean records. If
    // loading gives null, the fatal assertion leaves SetUp and googletest skips the test body, so
    // nothing looks up objects in a null scene.
    void SetUp() override {
        ui.world.WriteAsset("menu.scene", kMenu);
        scene = ui.world.engine().LoadSceneNow("menu");
        ASSERT_NE(scene, nullptr);
        probe = scene->FindRoot("Probe")->GetComponent<UiOperationProbe>();
        other = scene->FindRoot("Other")->GetComponent<UiOperationProbe>();
        canvas = scene->FindRoot("Canvas");
    }
    test::UiWorld ui;
    Scene* scene = nullptr;
    UiOperationProbe* probe = nullptr;
    UiOperationProbe* other = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(DataBindings, AButtonRunsItsBindingsInOrderWithTheirArguments) {
    auto* button = canvas->FindChild("Restart")->GetComponent<Button>();
    // The expectation inside the listener cannot fail if the listener is never called, so this
    // count proves that it ran, and ran once.
    int codeListener = 0;
    button->onClick.AddListener([&] {
        ++codeListener;
        EXPECT_EQ(probe->calls.size(), 4u) << "data bindings run before code listeners";
    });
    button->Click();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "SetLevel", "Pick", "Say"}));
    EXPECT_EQ(probe->level, 3);
    // The bound argument is the object @Other, but Pick takes a UiOperationProbe*, so the probe on
    // that object is what gets passed.
    EXPECT_EQ(probe->picked, other);
    EXPECT_EQ(probe->word, "again");
    EXPECT_EQ(codeListener, 1);
}

TEST_F(DataBindings, BindingsWithoutAnArgumentReceiveTheEventsValue) {
    // The slider's event carries 4. The binding to Probe has no argument and passes that 4 on,
    // while the binding to Other has its own 7.5.
    canvas->FindChild("Volume")->GetComponent<Slider>()->SetValue(4);
    EXPECT_FLOAT_EQ(probe->volume, 4);
    EXPECT_FLOAT_EQ(other->volume, 7.5f) << "a fixed argument wins over the event's value";
    canvas->FindChild("Fullscreen")->GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_TRUE(probe->flag);
    // Hold takes a GameObject*, so @Canvas is passed as the object itself. It also replaces the
    // event's bool, which Hold could not accept.
    EXPECT_EQ(other->object, canvas);
}

// One click sets off a chain: the button runs Slider.SetValue with 5, the slider raises its own
// onValueChanged, and that binding calls SetVolume(5) on Probe. The second binding uses an
// operation named for Selectable on an object that the scene gives a Toggle.
TEST_F(DataBindings, TheControlsOwnOperationsDriveOtherControls) {
    canvas->FindChild("Defaults")->GetComponent<Button>()->Click();
    EXPECT_FLOAT_EQ(canvas->FindChild("Volume")->GetComponent<Slider>()->GetValue(), 5);
    EXPECT_FLOAT_EQ(probe->volume, 5) << "through the slider's own event";
    EXPECT_EQ(EventSystem::current->currentSelectedGameObject(), canvas->FindChild("Fullscreen"));
}

TEST_F(DataBindings, TheDumpShowsTheBindings) {
    Json d = DumpObject(*canvas->FindChild("Restart"));
    // Components are dumped in scene order, so on Restart index 0 is the UiImage and index 1 the
    // Button.
    const Json& onClick = d["components"][1]["fields"]["onClick"];
    ASSERT_EQ(onClick.size(), 4u);
    EXPECT_EQ(onClick[1]["target"], "Probe");
    EXPECT_EQ(onClick[1]["operation"], "UiOperationProbe.SetLevel");
    EXPECT_EQ(onClick[1]["argument"], 3);
    EXPECT_EQ(onClick[2]["argument"], "Other");
    // The Ping binding has no argument, and the dump leaves the key out instead of writing a null.
    EXPECT_FALSE(onClick[0].contains("argument"));
}

TEST_F(DataBindings, ACloneBindsToItsOwnCopies) {
    // A self-contained widget: a button that pings a probe inside it.
    GameObject* widget = ui.world.engine().CreateObject("Widget", canvas);
    // Inner has to be a child of the widget: targets inside the copied tree are redirected to
    // their copies, and others are kept.
    auto* inner = ui.world.engine().CreateObject("Inner", widget)->AddComponent<UiOperationProbe>();
    auto* button = widget->AddComponent<Button>();
    ASSERT_TRUE(button->onClick.AddPersistentCall(inner->gameObject(), "UiOperationProbe.Ping"));
    ASSERT_TRUE(button->onClick.AddPersistentCall(probe->gameObject(), "UiOperationProbe.Ping"));
    button->onClick.AddListener([] { ADD_FAILURE() << "code listeners are not copied"; });

    GameObject* copy = Instantiate(widget, {}, canvas);
    ASSERT_NE(copy, nullptr);
    // Comes after the copy is made, so a listener that had been copied would still sit in the
    // clone and fail the test on the click.
    button->onClick.RemoveAllListeners();
    copy->GetComponent<Button>()->Click();
    EXPECT_EQ(copy->FindChild("Inner")->GetComponent<UiOperationProbe>()->pings, 1);
    EXPECT_EQ(inner->pings, 0);
    EXPECT_EQ(probe->pings, 1) << "a target outside the clone stays the same";
}

TEST_F(DataBindings, AFailingOperationDoesNotStopTheOthers) {
    auto* button = canvas->FindChild("Restart")->GetComponent<Button>();
    // Removes the four bindings from the menu, one of which is also a Ping, so that the single
    // ping counted below comes from the binding added after Fail.
    button->onClick.ClearPersistentCalls();
    ASSERT_TRUE(button->onClick.AddPersistentCall(probe->gameObject(), "UiOperationProbe.Fail"));
    ASSERT_TRUE(button->onClick.AddPersistentCall(probe->gameObject(), "UiOperationProbe.Ping"));
    button->Click();
    EXPECT_EQ(probe->pings, 1);
    EXPECT_TRUE(ui.world.LogContains("probe failure"));
}

TEST_F(DataBindings, ADestroyedTargetIsReportedAndSkipped) {
    auto* button = canvas->FindChild("Restart")->GetComponent<Button>();
    // No frame runs between the destruction and the click, so the bindings must notice the lost
    // target at once.
    Engine::Destroy(probe->gameObject());
    button->Click();
    EXPECT_TRUE(ui.world.LogContains("has no target object"));
}

// Invoke(1) gives a1, and b1 still arrives although the first listener has just removed the
// second. Invoke(2) gives only a2, and removing the same id again does no harm. With the first
// listener gone as well, Invoke(3) adds nothing.
TEST(CodeListeners, AddRemoveAndRemoveDuringInvoke) {
    UiEvent<float> e;
    std::vector<std::string> seen;
    // Declared ahead of the first listener, which captures it by reference: the id is only known
    // once the second AddListener returns.
    int second = 0;
    int first = e.AddListener([&](float v) {
        seen.push_back("a" + std::to_string(int(v)));
        e.RemoveListener(second);  // takes effect from the next invoke
    });
    second = e.AddListener([&](float v) { seen.push_back("b" + std::to_string(int(v))); });
    e.Invoke(1);
    e.Invoke(2);
    e.RemoveListener(first);
    e.Invoke(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(e.listenerCount(), 0);
}

struct BindingError {
    const char* binding;  // the onClick value, on line 7 of the scene
    const char* message;
};

class BindingErrors : public testing::TestWithParam<BindingError> {};

TEST_P(BindingErrors, NameTheFileAndLineAndLoadNothing) {
    test::UiWorld ui;
    std::string text = std::string("object Probe\n  component UiOperationProbe\nobject Canvas\n  component Canvas\n") +
                       "  object Button\n    component Button\n      onClick = " + GetParam().binding + "\n";
    ui.world.WriteAsset("broken.scene", text);
    // A single bad binding makes the whole load return null, so mistakes show at load time and not
    // at the first click.
    EXPECT_EQ(ui.world.engine().LoadSceneNow("broken"), nullptr);
    EXPECT_TRUE(ui.world.LogContains(GetParam().message)) << "log lacks: " << GetParam().message;
}

// The cases cover unknown names, unusable targets, arguments that don't fit the parameter, and
// malformed bindings. Messages are matched as parts of the log, so some stop early, for example
// before the list of known operations, which may then grow freely.
INSTANTIATE_TEST_SUITE_P(
    Cases, BindingErrors,
    testing::Values(
        BindingError{R"([{ target = @Probe, operation = "UiOperationProbe.Pong" }])",
                     "broken.scene:7: unknown operation 'UiOperationProbe.Pong' (known operations of UiOperationProbe:"},
        BindingError{R"([{ target = @Probe, operation = "Ping" }])",
                     "broken.scene:7: unknown operation 'Ping' (operations are named Type.Method"},
        BindingError{R"([{ target = @Probe, operation = "Nobody.Ping" }])",
                     "broken.scene:7: unknown operation 'Nobody.Ping' (no operations are registered for 'Nobody')"},
        BindingError{R"([{ target = @Canvas, operation = "UiOperationProbe.Ping" }])",
                     "broken.scene:7: object 'Canvas' has no UiOperationProbe to run 'UiOperationProbe.Ping' on"},
        BindingError{R"([{ target = @Nowhere, operation = "UiOperationProbe.Ping" }])", "broken.scene:7: no object 'Nowhere'"},
        BindingError{R"([{ operation = "UiOperationProbe.Ping" }])", "broken.scene:7: the binding to 'UiOperationProbe.Ping' needs a target"},
        BindingError{R"([{ target = @Probe, operation = "UiOperationProbe.SetLevel" }])",
                     "broken.scene:7: operation 'UiOperationProbe.SetLevel' takes an int and this event carries no value"},
        BindingError{R"([{ target = @Probe, operation = "UiOperationProbe.SetLevel", argument = 1.5 }])",
                     "broken.scene:7: operation 'UiOperationProbe.SetLevel' takes an int but the argument is a number"},
        BindingError{R"([{ target = @Probe, operation = "UiOperationProbe.Ping", argument = 1 }])",
                     "broken.scene:7: operation 'UiOperationProbe.Ping' takes no argument"},
        BindingError{R"([{ target = @Probe, operation = "UiOperationProbe.Pick", argument = @Canvas }])",
                     "broken.scene:7: operation 'UiOperationProbe.Pick' takes a UiOperationProbe but object 'Canvas' has none"},
        BindingError{R"([{ target = @Probe, operation = "UiOperationProbe.Ping", when = now }])",
                     "broken.scene:7: unknown member 'when' in a binding"},
        BindingError{R"("UiOperationProbe.Ping")", "broken.scene:7: expected a [list] of bindings"}));

}  // namespace
}  // namespace pel
