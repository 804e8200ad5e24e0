/*
 * Exercises loading, saving and text conversion of input bindings, mostly against real files in a
 * directory of the test's own. A load starts from a defaults file and lays the user's file over
 * it; what it refuses shows up as warnings in the log. The fixture clears that log before the test
 * body runs, so the warnings read after a load belong to that load. Two parameterized suites feed
 * in faulty user files: in one the whole file is dropped, in the other a single entry. The tests
 * at the end need no files and check text forms, button names and key lists.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/input/bindings_store.h"
#include "core/input/input_system.h"
#include "core/log.h"

namespace pel {
namespace {
namespace fs = std::filesystem;

// Other tests compare a load of this file with BuiltInDefaults(). That only works while the two
// agree, which the first test below checks, so when several tests fail together look at that one
// first.
std::string ShippedDefaults() { return DefaultBindingsPath(PELLIMOR_SOURCE_ASSETS); }

// A fresh per-user directory for each test, and the warnings logged meanwhile.
class BindingsFiles : public testing::Test {
protected:
    void SetUp() override {
        // Unique per process and test: other builds may run this suite at the same time.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterized tests have names like "WarnsNamingTheFileAndUsesTheDefaults/0". Left in,
        // the slash would add a directory level, and removing dir would leave its parent behind.
        std::replace(name.begin(), name.end(), '/', '_');
        dir = fs::path(testing::TempDir()) / ("pel_bindings_" + std::to_string(::getpid()) + "_" + name);
        // Clears leftovers of an earlier run that had the same process id. The directory is not
        // created again here: Write makes it when needed, and the save tests rely on
        // SaveUserBindings to make it.
        fs::remove_all(dir);
        // The history is shared by the whole process, so entries from an earlier test would upset
        // the exact warning counts below.
        Log::ClearHistory();
        Log::SetConsoleEnabled(false);
    }
    // Runs even when an ASSERT ended the test early, so the console setting, which is shared as
    // well, does not stay off for later tests.
    void TearDown() override {
        Log::SetConsoleEnabled(true);
        fs::remove_all(dir);
    }
    void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a load opens it.
        std::ofstream(p) << text;
    }
    // Builds a new list on each call, in the order of the history. Other log types are left out,
    // so they do not disturb the counts.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (auto& m : Log::History())
            if (m.type == LogType::Warning) out.push_back(m.text);
        return out;
    }

    fs::path dir;
};

TEST_F(BindingsFiles, ShippedDefaultsMatchTheBuiltInOnes) {
    BindingSet loaded = LoadBindings(ShippedDefaults(), "");
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
    EXPECT_EQ(loaded, BindingSet::BuiltInDefaults())
        << "assets/input/default-bindings.json and BindingSet::BuiltInDefaults() have drifted apart";
}

TEST_F(BindingsFiles, RemapRoundTripsThroughTheUserFile) {
    InputSystem input;
    input.LoadBindings(ShippedDefaults(), dir.string());
    input.SetActionBindings(kPlayerZero, Action::Use, {Binding::OfKey(Key::F), Binding::OfButton(GamepadButton::X)});
    // Two keys and an axis, two of them with a scale of -1: the list has to come back with its
    // order and its signs intact.
    input.SetActionBindings(kPlayerZero, Action::Horizontal,
                            {Binding::OfKey(Key::L), Binding::OfKey(Key::J, -1), Binding::OfAxis(GamepadAxis::RightX, -1)});
    input.SetActionBindings(kSystemPlayer, Action::OpenMenu, {});  // unbound on purpose
    // Edits a copy that already contains the remaps above. Handing the whole set back therefore
    // changes the dead zone without losing them.
    BindingSet b = input.bindings();
    b.SetStickDeadZone(0.35f);
    input.SetBindings(b);
    ASSERT_TRUE(input.SaveUserBindings(dir.string()));
    EXPECT_TRUE(fs::exists(dir / "input-bindings.json"));
    EXPECT_FALSE(fs::exists(dir / "input-bindings.json.tmp")) << "the temporary file must be renamed away";

    // A second system shares no state with the first, so the remaps can only have reached it
    // through the file.
    InputSystem again;
    again.LoadBindings(ShippedDefaults(), dir.string());
    EXPECT_EQ(again.bindings(), input.bindings());
    // The file has to contain an empty list for this action. If the action were left out instead,
    // loading would give it its default bindings again.
    EXPECT_TRUE(again.bindings().Get(kSystemPlayer, Action::OpenMenu).empty()) << "an unbinding must persist";
    EXPECT_FLOAT_EQ(again.bindings().stickDeadZone(), 0.35f);
    EXPECT_TRUE(Warnings().empty());

    // The remap is live: F now uses, Space no longer does.
    again.devices().OnKey(Key::Space, true);
    // Device events are fed in before BeginFrame, and the queries then answer for the frame that
    // was begun.
    again.BeginFrame(0);
    EXPECT_FALSE(again.GetButton(kPlayerZero, "Use"));
    again.devices().OnKey(Key::F, true);
    // Space was never released, so the press seen in this frame comes from F alone. Frame 0, with
    // F still up, provides the state before the edge.
    again.BeginFrame(1);
    EXPECT_TRUE(again.GetButtonDown(kPlayerZero, "Use"));
}

TEST_F(BindingsFiles, SavingTwiceReplacesTheFile) {
    BindingSet b = BindingSet::BuiltInDefaults();
    ASSERT_TRUE(SaveUserBindings(b, dir.string()));
    // Makes the second file differ from the first. If the old file survived the second save, the
    // load would return the old Undo list and the comparison would fail.
    b.Set(kPlayerZero, Action::Undo, {Binding::OfKey(Key::U)});
    ASSERT_TRUE(SaveUserBindings(b, dir.string()));
    EXPECT_EQ(LoadBindings(ShippedDefaults(), dir.string()), b);
}

TEST_F(BindingsFiles, AUserFileNamingOnlySomeActionsKeepsTheRest) {
    Write(dir / "input-bindings.json", R"({"format": 1, "players": {"player0": {"Restart": ["key:F5"]}}})");
    BindingSet b = LoadBindings(ShippedDefaults(), dir.string());
    // A list in the user file replaces the action's default list as a whole; F5 is not added to
    // the default keys.
    EXPECT_EQ(b.Get(kPlayerZero, Action::Restart), std::vector<Binding>{Binding::OfKey(Key::F5)});
    EXPECT_EQ(b.Get(kPlayerZero, Action::Use), BindingSet::BuiltInDefaults().Get(kPlayerZero, Action::Use));
}

struct BrokenFile {
    const char* text;
    const char* place;  // what the warning must name after the file name
};

// BindingsFiles already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class BrokenUserFile : public BindingsFiles, public testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenUserFile, WarnsNamingTheFileAndUsesTheDefaults) {
    fs::path user = dir / "input-bindings.json";
    Write(user, GetParam().text);
    BindingSet b = LoadBindings(ShippedDefaults(), dir.string());
    EXPECT_EQ(b, BindingSet::BuiltInDefaults()) << "nothing of a broken file may be used";
    auto w = Warnings();
    // Must be an ASSERT, because w[0] is read next. One fault has to give one warning, not one for
    // each action that falls back.
    ASSERT_EQ(w.size(), 1u);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins with"
    // and anything else is npos.
    EXPECT_EQ(w[0].rfind(user.string() + ": " + GetParam().place, 0), 0u) << w[0];
    EXPECT_NE(w[0].find("using the default bindings"), std::string::npos) << w[0];
}

// These faults leave no usable structure: text that does not parse, a wrong top level, a missing
// or unsupported format, or "players" that is no object. For {"format": 2} the warning must begin
// with the file's path, then ": format: unsupported format 2". Faults inside "players" belong to
// the suite after this one.
INSTANTIATE_TEST_SUITE_P(
    EachFault, BrokenUserFile,
    testing::Values(
        BrokenFile{"", "not valid JSON"},
        BrokenFile{"{\"format\": 1, \"players\": {", "not valid JSON"},
        BrokenFile{"[1, 2]", "the top level must be an object"},
        BrokenFile{"{\"players\": {}}", "no \"format\" member"},
        BrokenFile{"{\"format\": 2}", "format: unsupported format 2"},
        BrokenFile{"{\"format\": 1, \"players\": [1]}", "players: must be an object"}));

// A bad entry costs only its own action: the warning names the file and the entry, that action keeps
// its default, and the good entry beside it (Restart on F5) is still used.
struct BadEntry {
    const char* entry;  // a member of "players", beside {"player0": {"Restart": ["key:F5"]}}
    const char* place;
    // Where the entry names no real player or action, this is an existing action that must stay
    // untouched: the row for 'Jump' checks Quit, and the one for player1 checks Use on player
    // zero.
    Action action;      // the action the bad entry was about
    int player;
};

class BadUserEntry : public BindingsFiles, public testing::WithParamInterface<BadEntry> {};

TEST_P(BadUserEntry, IsReportedAndOnlyThatActionKeepsItsDefault) {
    fs::path user = dir / "input-bindings.json";
    // The row with "system": {"Quit": "key:E"} gives {"format": 1, "players": {"system": {"Quit":
    // "key:E"}, "player0": {"Restart": ["key:F5"]}}}. A row must not use player0 as its own key,
    // or the object would have that key twice.
    Write(user, std::string("{\"format\": 1, \"players\": {") + GetParam().entry +
                    ", \"player0\": {\"Restart\": [\"key:F5\"]}}}");
    BindingSet b = LoadBindings(ShippedDefaults(), dir.string());
    EXPECT_EQ(b.Get(GetParam().player, GetParam().action),
              BindingSet::BuiltInDefaults().Get(GetParam().player, GetParam().action));
    EXPECT_EQ(b.Get(kPlayerZero, Action::Restart), std::vector<Binding>{Binding::OfKey(Key::F5)})
        << "the rest of the file is used";
    auto w = Warnings();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].rfind(user.string() + ": " + GetParam().place, 0), 0u) << w[0];
    // The ending "for that entry" sets this warning apart from the whole-file one, whose shorter
    // wording is contained in it.
    EXPECT_NE(w[0].find("using the default bindings for that entry"), std::string::npos) << w[0];
}

// The place is a path into the document, with list positions counted from 0: in ["key:F",
// "key:Spcae"] the misspelt key is Use[1]. A fault in the list as a whole, such as a plain string,
// has no index.
INSTANTIATE_TEST_SUITE_P(
    EachFault, BadUserEntry,
    testing::Values(
        BadEntry{"\"player1\": {\"Use\": [\"key:F\"]}", "players.player1: unknown input player", Action::Use, kPlayerZero},
        BadEntry{"\"system\": {\"Jump\": [\"key:J\"]}", "players.system.Jump: unknown action 'Jump'", Action::Quit,
                 kSystemPlayer},
        BadEntry{"\"system\": {\"Quit\": \"key:E\"}", "players.system.Quit: must be a list", Action::Quit, kSystemPlayer},
        // The first element is fine; its action still keeps the default, not half of the list.
        BadEntry{"\"system\": {\"Use\": [\"key:F\", \"key:Spcae\"]}", "players.system.Use[1]: unknown key 'Spcae'",
                 Action::Use, kSystemPlayer},
        BadEntry{"\"system\": {\"Quit\": [\"button:Select\"]}",
                 "players.system.Quit[0]: unknown controller button 'Select'", Action::Quit, kSystemPlayer},
        BadEntry{"\"system\": {\"Vertical\": [\"stick:LeftY\"]}",
                 "players.system.Vertical[0]: unknown binding kind 'stick'", Action::Vertical, kSystemPlayer},
        BadEntry{"\"system\": {\"Vertical\": [\"LeftY\"]}", "players.system.Vertical[0]: 'LeftY' is not of the form",
                 Action::Vertical, kSystemPlayer},
        BadEntry{"\"system\": {\"Vertical\": [3]}", "players.system.Vertical[0]: must be a string", Action::Vertical,
                 kSystemPlayer}));

// A bad top-level setting is handled like a bad entry, not like a bad file: 1.5 is above the limit
// of 0.95, so only the dead zone falls back and Restart still moves to F5.
TEST_F(BindingsFiles, ADeadZoneOutOfRangeKeepsTheDefaultZoneAndTheRestOfTheFile) {
    Write(dir / "input-bindings.json",
          R"({"format": 1, "stickDeadZone": 1.5, "players": {"player0": {"Restart": ["key:F5"]}}})");
    BindingSet b = LoadBindings(ShippedDefaults(), dir.string());
    EXPECT_FLOAT_EQ(b.stickDeadZone(), BindingSet::BuiltInDefaults().stickDeadZone());
    EXPECT_EQ(b.Get(kPlayerZero, Action::Restart), std::vector<Binding>{Binding::OfKey(Key::F5)});
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("stickDeadZone: must lie in 0..0.95"), std::string::npos) << Warnings()[0];
}

TEST_F(BindingsFiles, BrokenOrMissingDefaultsFileFallsBackToTheBuiltInBindings) {
    fs::path defaults = dir / "default-bindings.json";
    Write(defaults, "{ nope");
    EXPECT_EQ(LoadBindings(defaults.string(), ""), BindingSet::BuiltInDefaults());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0].rfind(defaults.string() + ": not valid JSON", 0), 0u) << Warnings()[0];
    EXPECT_NE(Warnings()[0].find("using the built-in bindings"), std::string::npos);

    // Drops the warning of the first half, so that the count below covers the missing file alone.
    Log::ClearHistory();
    EXPECT_EQ(LoadBindings((dir / "missing.json").string(), ""), BindingSet::BuiltInDefaults());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0], (dir / "missing.json").string() + ": bindings file not found; using the built-in bindings");
}

// Having no user file is the normal state before the first save. Here even the directory is
// missing, since SetUp removed it. A missing defaults file, by contrast, does warn.
TEST_F(BindingsFiles, NoUserFileIsNotWorthAWarning) {
    LoadBindings(ShippedDefaults(), dir.string());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(BindingsFiles, UnwritableDirectoryWarnsAndKeepsNoTemporaryFile) {
    Write(dir / "file", "x");  // a plain file where the directory should be
    // A path that runs through a plain file cannot be created by any user, whereas a read-only
    // directory would not stop a privileged account.
    EXPECT_FALSE(SaveUserBindings(BindingSet::BuiltInDefaults(), (dir / "file").string()));
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("input-bindings.json: cannot save the bindings"), std::string::npos) << Warnings()[0];
}

TEST(BindingText, RoundTripsEveryElement) {
    std::vector<Binding> all;
    // Starts at 1, so key value 0 is not covered. Odd values get scale 1 and even ones -1, which
    // puts both signs through the text form.
    for (int k = 1; k < kKeyCount; ++k) all.push_back(Binding::OfKey(Key(k), k % 2 ? 1.f : -1.f));
    for (int b = 0; b < kGamepadButtonCount; ++b) all.push_back(Binding::OfButton(GamepadButton(b)));
    for (int a = 0; a < kGamepadAxisCount; ++a) all.push_back(Binding::OfAxis(GamepadAxis(a), -1));
    for (const Binding& b : all) {
        std::string text = BindingToText(b), error;
        // The result may be empty, so it is tested before it is dereferenced; the error text then
        // explains the failure.
        auto back = BindingFromText(text, error);
        ASSERT_TRUE(back) << text << ": " << error;
        EXPECT_EQ(*back, b) << text;
    }
    std::string error;
    // A leading plus is accepted and means the same as no sign at all.
    EXPECT_EQ(BindingFromText("+key:space", error), Binding::OfKey(Key::Space)) << "names are not case-sensitive";
}

// ---- prompt queries ----

TEST(BindingPrompts, NameTheFirstControllerButtonOfAnActionOnPlayerZero) {
    // No file is loaded: a newly built system already has bindings, and the names expected below
    // come from them.
    InputSystem input;
    EXPECT_EQ(input.GetControllerButtonName("Use"), "A");
    EXPECT_EQ(input.GetControllerButtonName("Open Menu"), "Start");
    EXPECT_EQ(input.GetControllerButtonName("Quit"), "") << "nothing bound: no name";

    // Keys and axes before the first button are skipped; the display name is the player-facing one.
    input.SetActionBindings(kPlayerZero, Action::Undo,
                            {Binding::OfKey(Key::Z), Binding::OfAxis(GamepadAxis::LeftTrigger),
                             Binding::OfButton(GamepadButton::LeftShoulder), Binding::OfButton(GamepadButton::B)});
    // The walk passes Z and the trigger axis, stops at the shoulder button and never gets to B.
    EXPECT_EQ(input.GetControllerButtonName("Undo"), "Left Shoulder");
    // The system player's bindings do not count.
    input.SetActionBindings(kPlayerZero, Action::Restart, {});
    // Player zero's list was emptied just before, so an empty name shows that the Back button here
    // was not picked up.
    input.SetActionBindings(kSystemPlayer, Action::Restart, {Binding::OfButton(GamepadButton::Back)});
    EXPECT_EQ(input.GetControllerButtonName("Restart"), "");
}

TEST(BindingPrompts, KeysBoundToAnActionInOrder) {
    InputSystem input;
    EXPECT_EQ(input.GetKeysBoundTo(kPlayerZero, "Use"), (std::vector<Key>{Key::Space, Key::E, Key::Return}));
    EXPECT_EQ(input.GetKeysBoundTo(kSystemPlayer, "Open Menu"), std::vector<Key>{Key::Escape});
    // Player zero does have this action on the Start button, as the test above shows, but only
    // keys are listed.
    EXPECT_TRUE(input.GetKeysBoundTo(kPlayerZero, "Open Menu").empty());
}

}  // namespace
}  // namespace pel
