// The on-screen log and its log file: what reaches the screen list (the filter, its size), the file's
// headers run after run and its entries, the bound that rotates it, a folder that cannot be written, and
// the quiet log of a release build.
#include "diagnostics/on_screen_log_output.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/application.h"
#include "core/log.h"
#include "core/storage.h"
#include "core/ui/immediate_ui.h"
#include "diagnostics/build_kind.h"
#include "diagnostics/debug_button_visibility.h"
#include "diagnostics/log_file.h"
#include "diagnostics/on_screen_debug_text.h"
#include "progress/settings.h"
#include "core/scene2d/text_label.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// Counts how often `part` occurs in `text`.
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    // The search goes on behind the whole match, so matches never overlap: "aa" occurs twice in
    // "aaaa". The part must not be empty, because the search advances by its length.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Each test opens a small scene with the on-screen log in it, sends messages through the static
// Log, and compares the component's logList with the text of the file in the data folder. The
// scene must be loaded and stepped before the log listens.
class LogOutputTest : public testing::Test {
protected:
    void TearDown() override {
        // These switches are static and outlive the world, so a test that changed them would
        // otherwise alter the next one.
        OnScreenLogOutput::isEnabled = false;
        BuildKind::isDevelopment = true;
        Log::SetInfoEnabled(true);
    }
    // A scene holding the log (with the fields given) and what else the test adds.
    OnScreenLogOutput* Open(const std::string& fields = "", const std::string& more = "") {
        // Assigning the new world directly would build it before the old one is destroyed, and the
        // old one would then undo the folders the new one had just set.
        world.reset();  // the old world puts the folders back as it found them
        world = std::make_unique<test::TestWorld>();
        world->WriteProject(R"(["debug"])");
        // The fields carry four spaces of indent and so belong to the log component. The extra
        // text comes after them and sets its own depth, for example two spaces for another
        // component on the same object.
        world->WriteAsset("debug.scene", "object Log\n  component OnScreenLogOutput\n" + fields + more);
        Scene* s = world->engine().LoadSceneNow("debug");
        EXPECT_NE(s, nullptr);
        // The step lets the log start before the test sends anything.
        world->Step();
        return s ? s->FindRoot("Log")->GetComponent<OnScreenLogOutput>() : nullptr;
    }
    // The file is read anew at each call, so a text taken earlier can be compared with a later
    // one.
    std::string LogText() const { return test::ReadText(fs::path(world->dataDir()) / "log"); }
    std::unique_ptr<test::TestWorld> world;
};

TEST_F(LogOutputTest, TheFilterChoosesWhatTheScreenListKeeps) {
    // The filter is a list of alternatives split by "|" and applies to plain messages only. With
    // "Beam|Level", "Saved" is dropped, while the warning, the error and the exception stay
    // although they match neither word. The assert is not kept on the screen.
    const struct {
        const char* filter;
        std::vector<std::pair<LogType, const char*>> messages;
        std::vector<std::string> kept;
    } cases[] = {
        {"", {{LogType::Log, "Beam on"}, {LogType::Log, "Saved"}}, {"Beam on\n", "Saved\n"}},
        {"Beam|Level",
         {{LogType::Log, "Beam on"}, {LogType::Log, "Saved"}, {LogType::Log, "Level 3 loaded"},
          {LogType::Warning, "odd"}, {LogType::Error, "bad"}, {LogType::Exception, "thrown"}, {LogType::Assert, "held"}},
         {"Beam on\n", "Level 3 loaded\n", "odd\n", "bad\n", "thrown\n"}},
        {"Atom", {{LogType::Log, "Beam on"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        // Ten lines leave room for all seven messages, so the size limit cannot be mistaken for
        // the filter.
        OnScreenLogOutput* log = Open("    showLogSize = 10\n    filterString = \"" + std::string(c.filter) + "\"\n");
        ASSERT_NE(log, nullptr);
        for (auto& [type, text] : c.messages) Log::Write(type, text);
        EXPECT_EQ(log->logList, c.kept);
        for (auto& [type, text] : c.messages) {
            // An entry in the file is the text, a new line, two tabs and the type's name with a
            // colon. Dropped messages are looked for as well, since the filter must not touch the
            // file.
            EXPECT_NE(LogText().find(std::string(text) + "\n\t\t" + LogTypeName(type) + ": \n"), std::string::npos)
                << "the file takes every message: " << text;
        }
    }
}

TEST_F(LogOutputTest, AFourthMessagePushesOutTheFirst) {
    OnScreenLogOutput* log = Open();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->showLogSize, 3) << "the default";
    for (const char* m : {"one", "two", "three", "four"}) Log::Info(m);
    EXPECT_EQ(log->logList, (std::vector<std::string>{"two\n", "three\n", "four\n"}));
}

TEST_F(LogOutputTest, TheFileGrowsFromRunToRunEachWithItsHeaders) {
    Open();
    Log::Warning("first run");
    const std::string first = LogText();
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the header.
    EXPECT_EQ(first.rfind("\n\n----------------------------- LOG -----------------------------\n----------------------------- ", 0), 0u)
        << first;
    EXPECT_NE(first.find("first run\n\t\tWarning: \n"), std::string::npos) << first;
    // The next run starts over the same data folder.
    world->engine().UnloadSceneAsync("debug");
    // The unload is asynchronous; this step lets it finish, so the old log is gone before the new
    // one opens the same file.
    world->Step();
    ASSERT_NE(world->engine().LoadSceneNow("debug"), nullptr);
    world->Step();
    Log::Info("second run");
    const std::string text = LogText();
    // The whole text of the first run must still be the beginning of the file.
    EXPECT_EQ(text.rfind(first, 0), 0u) << "appended, never replaced";
    EXPECT_EQ(Occurrences(text, "----------------------------- LOG -----------------------------\n"), 2);
    EXPECT_NE(text.find("second run\n\t\tLog: \n"), std::string::npos) << text;
    EXPECT_EQ(Occurrences(text, "second run"), 1) << "the first run's log no longer listens";
}

TEST_F(LogOutputTest, MessagesFromBeforeTheLogStartedAreInTheFile) {
    world = std::make_unique<test::TestWorld>();
    // No scene is loaded yet, so no log component can hear this. It must be picked up when the log
    // starts.
    Log::Info("booting");
    world->WriteAsset("debug.scene", "object Log\n  component OnScreenLogOutput\n");
    ASSERT_NE(world->engine().LoadSceneNow("debug"), nullptr);
    world->Step();
    EXPECT_NE(LogText().find("booting\n\t\tLog: \n"), std::string::npos) << LogText();
}

TEST_F(LogOutputTest, PastOneMebibyteTheFileMovesToLogOneAndANewOneBegins) {
    Open();
    const std::string line(1000, 'x');
    // 2500 messages of a little over 1000 bytes make about 2.5 million bytes, more than twice the
    // bound of 1,048,576. The file therefore rotates at least twice, and the second rotation
    // replaces the first log.1.
    for (int i = 0; i < 2500; ++i) Log::Info(line + std::to_string(i));
    const fs::path dir = world->dataDir();
    ASSERT_TRUE(fs::exists(dir / "log.1"));
    EXPECT_LE(fs::file_size(dir / "log"), LogFile::kMaxBytes);
    EXPECT_LE(fs::file_size(dir / "log.1"), LogFile::kMaxBytes);
    EXPECT_NE(LogText().find(line + "2499\n"), std::string::npos) << "the newest message is in the new file";
    // Only message 0 has its 0 directly after the thousand x's; message 10, for instance, has a 1
    // there. The search cannot hit a later message by mistake.
    EXPECT_EQ(test::ReadText(dir / "log.1").find(line + "0\n"), std::string::npos)
        << "the oldest went with the first rotation";
    // A huge message is cut rather than filling the file on its own.
    Log::Info(std::string(3u << 20, 'y'));
    // The message alone is three times the bound, so even a fresh file could not hold it uncut.
    EXPECT_LE(fs::file_size(dir / "log"), LogFile::kMaxBytes);
}

TEST_F(LogOutputTest, ALogFolderThatCannotBeWrittenCostsOneWarning) {
    world = std::make_unique<test::TestWorld>();
    fs::create_directories(fs::path(world->dataDir()) / "log");  // a folder where the file should be
    world->WriteAsset("debug.scene", "object Log\n  component OnScreenLogOutput\n");
    ASSERT_NE(world->engine().LoadSceneNow("debug"), nullptr);
    world->Step();
    for (int i = 0; i < 5; ++i) Log::Info("still going");
    world->Step(3);
    // Headers, five messages and three more steps all meet the same obstacle, yet the warning
    // comes once. It is a log message itself, so repeating it for each failure would feed the log.
    EXPECT_EQ(world->CountLog("The log file cannot be written"), 1);
    EXPECT_EQ(world->CountLog("still going"), 5) << "the messages still reach the console and the screen";
}

TEST_F(LogOutputTest, AReleaseBuildDropsInformationButWarningsAndErrorsReachTheFile) {
    // Set before the scene opens, because the component decides by the build kind when it starts.
    BuildKind::isDevelopment = false;
    Open("", "  component DisableLoggingOnBuilds\n    disableLogs = true\n");
    Log::Info("a detail");
    Log::Warning("a warning");
    Log::Error("an error");
    const std::string text = LogText();
    EXPECT_EQ(text.find("a detail"), std::string::npos);
    EXPECT_NE(text.find("a warning\n\t\tWarning: "), std::string::npos) << text;
    EXPECT_NE(text.find("an error\n\t\tError: "), std::string::npos) << text;
    // The message is dropped at the source: it is missing from the log itself, not just from the
    // file.
    EXPECT_FALSE(world->LogContains("a detail"));
    // Destroying the world takes the scene and its component with it, and that must turn
    // information messages on again without help from TearDown.
    world.reset();
    EXPECT_TRUE(Log::infoEnabled()) << "the switch goes with its scene";

    BuildKind::isDevelopment = true;
    Open("", "  component DisableLoggingOnBuilds\n    disableLogs = true\n");
    Log::Info("a detail");
    EXPECT_NE(LogText().find("a detail"), std::string::npos) << "a development build logs everything";
}

TEST_F(LogOutputTest, TheScreenShowsTheListOnlyWhileTheDebugInfoIsOn) {
    OnScreenLogOutput* log = Open();
    ASSERT_NE(log, nullptr);
    Log::Info("one");
    Log::Info("two");
    world->Step();
    // The two messages are already in the list; they are just not drawn.
    EXPECT_TRUE(ImmediateUi::Labels().empty()) << "off by default";

    Settings::SetInt("ShowDebugInfo", 1);  // as the options page stores it
    // The setting is picked up during a step, so it works without a call to the log component.
    world->Step();
    ASSERT_EQ(ImmediateUi::Labels().size(), 2u);
    EXPECT_EQ(ImmediateUi::Labels()[0].text, "one");
    EXPECT_EQ(ImmediateUi::Labels()[0].textColor, Color(0.8f, 0.8f, 0.8f, 1));
    EXPECT_EQ(ImmediateUi::Labels()[0].background, Color(0.5f, 0.5f, 0.5f, 1));
    // Screen y grows upward, so the older line, with the larger y, stands above the newer one.
    EXPECT_GT(ImmediateUi::Labels()[0].rect.y, ImmediateUi::Labels()[1].rect.y) << "top to bottom";

    // 20 s of quiet take one line, then another 20 s the next.
    world->Step(60 * 21);
    // 21 s pass the first limit of 20 s but not the second at 40 s, so exactly one line goes, the
    // oldest.
    EXPECT_EQ(log->logList, (std::vector<std::string>{"two\n"}));
    // 42 s in all, past the second limit.
    world->Step(60 * 21);
    EXPECT_TRUE(log->logList.empty());

    OnScreenLogOutput::ToggleEnabled();
    EXPECT_TRUE(world->LogContains("Viewport logs: False"));
    // The fallback of -1 differs from 0, so a setting that was never written could not pass as
    // switched off.
    EXPECT_EQ(Settings::GetInt("ShowDebugInfo", -1), 0) << "the options page sees the same";
    world->Step();
    // A step after the toggle must not turn the display on again from an old setting.
    EXPECT_FALSE(OnScreenLogOutput::isEnabled);
    OnScreenLogOutput::ToggleEnabled();
    EXPECT_TRUE(world->LogContains("Viewport logs: True"));
}

TEST(DebugAids, TheFrameRateReadsAsFramesPerSecondOverMilliseconds) {
    // 1 / 0.01672 s = 59.81, shown with one decimal; the milliseconds get two. A frame time of
    // zero gives dashes, since it has no rate.
    EXPECT_EQ(OnScreenDebugText::Readout(0.01672f), "59.8fps\n16.72ms");
    EXPECT_EQ(OnScreenDebugText::Readout(0.f), "-fps\n-ms");
    test::TestWorld world;
    world.WriteAsset("fps.scene", "object Fps\n  component TextLabel\n  component OnScreenDebugText\n    text = @Fps\n");
    Scene* s = world.engine().LoadSceneNow("fps");
    ASSERT_NE(s, nullptr);
    // The shown time is smoothed, so it takes a run of equal frames to settle at 0.02 s. From
    // there the label reads 1 / 0.02 = 50.0 frames.
    world.Step(30, 0.02f);
    auto* text = s->FindRoot("Fps")->GetComponent<OnScreenDebugText>();
    EXPECT_NEAR(text->dt, 0.02f, 1e-6f) << "smoothed towards the frame time";
    EXPECT_EQ(s->FindRoot("Fps")->GetComponent<TextLabel>()->text, "50.0fps\n20.00ms");
}

TEST(DebugAids, TheDebugButtonShowsItsGroupWhileHeldAndReleaseBuildsHideDevelopmentAids) {
    for (bool development : {true, false}) {
        SCOPED_TRACE(development);
        // Chosen before the scene loads, since DisableInBuild acts on it when the scene starts.
        BuildKind::isDevelopment = development;
        test::TestWorld world;
        world.WriteAsset("debug.scene", R"(object Button
  component DebugButtonVisibility
    buttonsParent = @Button/Group
  object Group
    object One
      inactive
    object Two
      inactive
object Aid
  component DisableInBuild
object Checks
  component ErrorTest
)");
        Scene* s = world.engine().LoadSceneNow("debug");
        ASSERT_NE(s, nullptr);
        world.Step();
        GameObject* group = world.engine().FindByName("Group");
        auto* button = s->FindRoot("Button")->GetComponent<DebugButtonVisibility>();
        // Called directly, so the test needs no pointer or event system. Both children are
        // inactive in the scene, so pressing has to show them and releasing has to hide them
        // again.
        button->Pressed();
        for (GameObject* c : group->children()) EXPECT_TRUE(c->activeSelf());
        button->Released();
        for (GameObject* c : group->children()) EXPECT_FALSE(c->activeSelf());
        EXPECT_EQ(s->FindRoot("Aid")->activeSelf(), development);
        // The test error is logged once in both kinds of build.
        EXPECT_EQ(world.CountLog("Test Error."), 1);
        EXPECT_EQ(Log::History().back().type, LogType::Error);
    }
    // The flag is static and these tests have no fixture to put it back.
    BuildKind::isDevelopment = true;
}

}  // namespace
}  // namespace pel
