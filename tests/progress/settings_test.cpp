/*
 * Runs the settings store against real files in the data folder of a TestWorld that is new for
 * each test. The tests put a file in place or let SetInt create it, call the Settings functions,
 * then compare the values returned, the bytes on disk and the warnings logged. The log history and
 * the ".corrupt" copy survive from one loop pass to the next, so loops that count warnings clear
 * the history first. The fault hook of Storage is shared state as well: a test that sets it puts
 * back nullptr before reading files through the helpers again.
 */
#include "progress/settings.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/json.h"
#include "core/log.h"
#include "core/storage.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace pel {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    test::TestWorld world;

    // Goes to the disk through Storage rather than Settings, so a test sees the exact bytes. It
    // uses EXPECT because gtest's ASSERT macros need a function returning void; after a failed
    // read the test carries on with whatever text holds.
    std::string ReadSettingsText() {
        std::string text;
        EXPECT_TRUE(Storage::ReadAllText(Settings::GetPath(), text));
        return text;
    }
    // A failing ASSERT here returns from this helper only: the test is marked as failed, but its
    // next statement still runs.
    void WriteSettingsText(const std::string& text) { ASSERT_TRUE(Storage::WriteAllText(Settings::GetPath(), text)); }
    Json ReadSettingsJson() {
        Json j;
        std::string error;
        EXPECT_TRUE(ParseJson(ReadSettingsText(), j, error)) << error;
        return j;
    }
    // Counts over the whole history, so an exact count holds only for what was logged since the
    // last ClearHistory. Messages of other types are passed over even when their text matches.
    int CountWarnings(const std::string& part) {
        int n = 0;
        for (auto& m : Log::History())
            if (m.type == LogType::Warning && m.text.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SettingsTest, ReadingWithoutAFileGivesTheDefaultAndCreatesNothing) {
    EXPECT_EQ(Settings::GetPath(), world.dataDir() + "/settings.json");
    EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
    // This form passes no fallback, so the 6 comes from the key's own default.
    EXPECT_EQ(Settings::GetInt(settings_keys::SFXVolume), 6);
    EXPECT_FALSE(Settings::CheatsEnabled());
    EXPECT_FALSE(Settings::SaveFileExists());
    // ReadFile offers a fresh document but does not write it either.
    SettingsSaveObject fresh = Settings::ReadFile();
    // The fresh document is not empty: it already carries DebugMode at 0, which is why later tests
    // find that entry ahead of the key they wrote.
    ASSERT_EQ(fresh.settingsInt.size(), 1u);
    EXPECT_EQ(fresh.settingsInt[0], (KeyInt{"DebugMode", 0}));
    EXPECT_FALSE(Settings::SaveFileExists());
}

TEST_F(SettingsTest, FirstWriteStartsWithDebugModeThenTheKey) {
    Settings::SetInt("walkSpeed", 5);
    // Comparing parsed documents ignores white space but not the order of the list, so the layout
    // needs its own check on the raw text below.
    Json expected = Json::parse(R"({"settingsInt": [{"key": "DebugMode", "value": 0}, {"key": "walkSpeed", "value": 5}]})");
    EXPECT_EQ(ReadSettingsJson(), expected);
    // Pretty-printed, one member per line.
    EXPECT_NE(ReadSettingsText().find("\n        {\n            \"key\": \"DebugMode\",\n"), std::string::npos)
        << ReadSettingsText();
    EXPECT_EQ(Settings::GetInt("walkSpeed", 2), 5);
}

TEST_F(SettingsTest, SettingAnExistingKeyChangesItInPlace) {
    Settings::SetInt("zoom", 1);
    Settings::SetInt("SFXVolume", 3);
    // The list goes from DebugMode 0, zoom 1, SFXVolume 3 to zoom 4 in the same second place.
    // Removing and appending the entry would give the right values but fail the order check.
    Settings::SetInt("zoom", 4);
    Settings::SetInt("DebugMode", 1);
    auto data = Settings::ReadFile();
    std::vector<KeyInt> expected = {{"DebugMode", 1}, {"zoom", 4}, {"SFXVolume", 3}};
    EXPECT_EQ(data.settingsInt, expected);
    EXPECT_EQ(Settings::GetInt("zoom", 2), 4);
}

TEST_F(SettingsTest, OnlyTheFirstOfDuplicateKeysIsReadOrChanged) {
    WriteSettingsText(R"({"settingsInt": [{"key": "zoom", "value": 1}, {"key": "zoom", "value": 7}]})");
    EXPECT_EQ(Settings::GetInt("zoom", 2), 1);
    // The write must pick the same entry as the read. If it changed the last one, GetInt would go
    // on returning 1 after this call.
    Settings::SetInt("zoom", 3);
    std::vector<KeyInt> expected = {{"zoom", 3}, {"zoom", 7}};
    EXPECT_EQ(Settings::ReadFile().settingsInt, expected);
}

TEST_F(SettingsTest, OnlyDebugModeOneEnablesCheats) {
    struct Case {
        int value;
        bool enabled;
    };
    // The values around 1 show that the test is for equality, not for non-zero or positive.
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        Settings::SetInt("DebugMode", c.value);
        EXPECT_EQ(Settings::CheatsEnabled(), c.enabled) << "DebugMode " << c.value;
    }
}

TEST_F(SettingsTest, KeysAreCaseSensitiveAndLenientAboutUnknownMembers) {
    WriteSettingsText(R"({"extra": true, "settingsInt": [{"key": "Zoom", "value": 5, "note": "x"}, {"key": "walkSpeed"}]})");
    EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
    EXPECT_EQ(Settings::GetInt("Zoom", 2), 5);
    EXPECT_EQ(Settings::GetInt("walkSpeed", 2), 0);  // a missing value keeps its default, 0
    // An object without the list is a valid, empty document, unlike a missing file: ReadFile adds
    // no DebugMode entry to it.
    WriteSettingsText("{}");
    EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
    EXPECT_TRUE(Settings::ReadFile().settingsInt.empty());
    EXPECT_EQ(CountWarnings("Settings file"), 0);
}

TEST_F(SettingsTest, ExtremeValuesRoundTrip) {
    Settings::SetInt("a", 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so the literal would
    // take a wider type before the minus sign applied.
    Settings::SetInt("b", -2147483647 - 1);
    EXPECT_EQ(Settings::GetInt("a", 0), 2147483647);
    EXPECT_EQ(Settings::GetInt("b", 0), -2147483647 - 1);
}

TEST_F(SettingsTest, ACorruptFileIsKeptAsideAndDefaultsAreUsed) {
    const char* cases[] = {
        "",                                                          // empty
        "{\"settingsInt\": [",                                       // cut short
        "not json at all",                                           //
        "[1, 2, 3]",                                                 // not an object
        R"({"settingsInt": 5})",                                     // list of the wrong type
        "\xEF\xBB\xBF\xEF\xBB\xBF{}",                                  // a second byte-order mark
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Log::ClearHistory();
        // Without this, the copy left by the previous pass could satisfy the check on the kept
        // text. On the first pass there is nothing to remove, and the result is ignored.
        std::remove((Settings::GetPath() + ".corrupt").c_str());
        WriteSettingsText(text);
        // Every read still answers, and the broken file is neither rewritten nor reported again.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
        EXPECT_EQ(ReadSettingsText(), text);
        // Three reads met the broken file, yet one warning is allowed. Each pass also follows a
        // good file written by the previous one, so the report has to be armed again by then.
        EXPECT_EQ(CountWarnings("is corrupt"), 1);
        std::string kept;
        ASSERT_TRUE(Storage::ReadAllText(Settings::GetPath() + ".corrupt", kept));
        EXPECT_EQ(kept, text);
        // Writing starts a fresh document; the copy aside stays.
        Settings::SetInt("zoom", 3);
        // Nothing is salvaged from the broken text: the list is the same as after a first write.
        std::vector<KeyInt> expected = {{"DebugMode", 0}, {"zoom", 3}};
        EXPECT_EQ(Settings::ReadFile().settingsInt, expected);
        ASSERT_TRUE(Storage::ReadAllText(Settings::GetPath() + ".corrupt", kept));
        EXPECT_EQ(kept, text);
    }
}

// One bad value costs only its own setting, with one warning naming its line; the file is not kept
// aside, and the next write stores the value as it was read.
TEST_F(SettingsTest, AValueItsKeyCannotTakeIsReadAsTheNearestValidOne) {
    // In the rows whose entry is not for walkSpeed, the read column is 2 because GetInt falls back
    // to its argument. The large numbers check that the range is applied before narrowing:
    // 8589934592 is 2 to the power 33, whose low 32 bits are 0, but it must read as 8.
    const struct {
        const char* entry;  // the bad entry, written between two good ones
        int32_t read;       // what "walkSpeed" reads as (default 2)
        const char* warning;
    } cases[] = {
        {R"({"key": "walkSpeed", "value": 12})", 8, "12 is beyond 0..8; read as 8"},
        {R"({"key": "walkSpeed", "value": -3})", 0, "-3 is beyond 0..8; read as 0"},
        {R"({"key": "walkSpeed", "value": 1.0})", 1, "is 1.0, not a whole number; read as 1"},
        {R"({"key": "walkSpeed", "value": 2.5})", 2, "is 2.5, not a whole number; read as 2"},
        {R"({"key": "walkSpeed", "value": 8589934592})", 8, "8589934592 is beyond 0..8; read as 8"},
        {R"({"key": "walkSpeed", "value": true})", 1, "is true, not a number; read as 1"},
        {R"({"key": "walkSpeed", "value": 1e300})", 8, "1e+300 is beyond 0..8; read as 8"},
        {R"({"key": "walkSpeed", "value": "fast"})", 2, "the value is not a number; the setting keeps its default"},
        {R"({"key": "WaterEnabled", "value": 3})", 2, "3 is beyond 0..1; read as 1"},
        {R"({"key": 4, "value": 1})", 2, "the key is not text; the entry is skipped"},
        {"3", 2, "the entry is not an object; it is skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Log::ClearHistory();
        // The line breaks put the entry on the third line. Four spaces place its brace in column
        // 5, so the column 6 expected below is the quote that opens "key".
        const std::string text = "{\"settingsInt\": [\n    {\"key\": \"zoom\", \"value\": 1},\n    " + std::string(c.entry) +
                                 ",\n    {\"key\": \"SFXVolume\", \"value\": 9}\n]}";
        WriteSettingsText(text);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Settings::GetInt("walkSpeed", 2), c.read);
        EXPECT_EQ(Settings::GetInt("zoom", 2), 1) << "the settings around it keep their values";
        EXPECT_EQ(Settings::GetInt("SFXVolume", 6), 9);
        EXPECT_EQ(CountWarnings(c.warning), 1) << "once, however often it is read";
        const bool keyed = std::string(c.entry).find("\"walkSpeed\"") != std::string::npos ||
                           std::string(c.entry).find("\"WaterEnabled\"") != std::string::npos;
        if (keyed) {
            EXPECT_EQ(CountWarnings(Settings::GetPath() + ", line 3, column 6"), 1) << "the entry's place";
        }
        EXPECT_FALSE(std::filesystem::exists(Settings::GetPath() + ".corrupt"));
        if (std::string(c.entry).find("WaterEnabled") != std::string::npos) {
            EXPECT_EQ(Settings::GetInt("WaterEnabled", 1), 1);
        }
        // Writing zoom stores the whole list again, including the repaired neighbour. A 12 read as
        // 8 must therefore still read as 8 afterwards.
        Settings::SetInt("zoom", 3);
        EXPECT_EQ(Settings::GetInt("walkSpeed", 2), c.read) << "written back as it was read";
        EXPECT_EQ(Settings::GetInt("SFXVolume", 6), 9);
    }
    // Only exactly 1 turns the debug keys on: 2 is not moved to the nearest valid value.
    WriteSettingsText(R"({"settingsInt": [{"key": "DebugMode", "value": 2}]})");
    EXPECT_FALSE(Settings::CheatsEnabled());
    EXPECT_EQ(Settings::GetInt("DebugMode", 0), 2);
}

TEST_F(SettingsTest, AFileTheGameDidNotWriteIsLeftInPlace) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        void (*make)(const std::string& path);
        const char* warning;
    } cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "it is a FIFO"},
        {"an oversized file", [](const std::string& path) {
             // The text is valid JSON padded with spaces, so its size is the only ground for
             // refusing it: the content before the padding already takes it past the limit.
             test::WriteText(path, "{\"settingsInt\": []}" + std::string(Storage::kMaxFileBytes, ' '));
         }, "bytes long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearHistory();
        c.make(Settings::GetPath());
        // Opening a FIFO for reading normally blocks until a writer appears, so a read that did
        // not look at the file type first could hang here.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Settings::GetInt("walkSpeed", 2), 2);
        EXPECT_EQ(CountWarnings(c.warning), 1);
        Settings::SetInt("walkSpeed", 5);
        EXPECT_TRUE(world.LogContains("Could not write the settings file"));
        EXPECT_TRUE(fs::exists(Settings::GetPath())) << "left in place";
        EXPECT_FALSE(fs::exists(Settings::GetPath() + ".corrupt"));
        // Frees the path so that the next case can put its own file there.
        fs::remove(Settings::GetPath());
    }
}

TEST_F(SettingsTest, ASettingsFileThatIsALinkIsWrittenThroughIt) {
    namespace fs = std::filesystem;
    const std::string real = world.dataDir() + "/synced/my-settings.json";
    test::WriteText(real, R"({"settingsInt": [{"key": "zoom", "value": 1}]})");
    // The target is relative, so it is resolved from the folder holding the link, which is the
    // data folder.
    fs::create_symlink("synced/my-settings.json", Settings::GetPath());
    // Renaming a finished file onto the link's own path would replace the link with a plain file,
    // so the write has to find the file behind it.
    Settings::SetInt("walkSpeed", 5);
    EXPECT_TRUE(fs::is_symlink(Settings::GetPath())) << "the link stays";
    EXPECT_NE(test::ReadText(real).find("walkSpeed"), std::string::npos) << "the file it names is written";
    EXPECT_EQ(Settings::GetInt("zoom", 2), 1);
}

TEST_F(SettingsTest, DamageThatComesBackAfterAGoodFileIsReportedAndKeptAgain) {
    const std::string aside = Settings::GetPath() + ".corrupt";
    const std::string broken = "{\"settingsInt\": [";
    WriteSettingsText(broken);
    EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
    Settings::SetInt("zoom", 3);  // a fresh, good file
    EXPECT_EQ(Settings::GetInt("zoom", 2), 3);
    // With the first copy gone, the one found at the end can only come from the second damage.
    std::remove(aside.c_str());
    Log::ClearHistory();
    // The bytes are the same as the first time, so remembering the broken text alone would not be
    // enough to decide whether to report it.
    WriteSettingsText(broken);
    EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
    EXPECT_EQ(CountWarnings("is corrupt"), 1);
    std::string kept;
    ASSERT_TRUE(Storage::ReadAllText(aside, kept));
    EXPECT_EQ(kept, broken);
}

TEST_F(SettingsTest, AFolderInPlaceOfTheFileGivesDefaultsAndFailedWrites) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(fs::create_directories(Settings::GetPath()));
    Log::ClearHistory();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Settings::GetInt("walkSpeed", 2), 2);
    EXPECT_FALSE(Settings::CheatsEnabled());
    // A folder at the path does not count as a save file, although the path exists.
    EXPECT_FALSE(Settings::SaveFileExists());
    EXPECT_EQ(CountWarnings("it is a folder"), 1);
    Settings::SetInt("walkSpeed", 5);
    EXPECT_TRUE(world.LogContains("Could not write the settings file"));
    EXPECT_TRUE(fs::is_directory(Settings::GetPath()));
    EXPECT_FALSE(fs::exists(Settings::GetPath() + ".corrupt"));
    EXPECT_EQ(Settings::GetInt("walkSpeed", 2), 2);
}

TEST_F(SettingsTest, AnUnreadableFileIsMovedAsideBeforeItCanBeReplaced) {
    Settings::SetInt("zoom", 4);
    const std::string before = ReadSettingsText();
    ASSERT_EQ(::chmod(Settings::GetPath().c_str(), 0), 0);
    // A user who reads files regardless of permission (root, as in CI) meets the same failure through the
    // storage's fault hook.
    const bool permissionsBite = ::access(Settings::GetPath().c_str(), R_OK) != 0;
    if (!permissionsBite)
        Storage::SetFaultHook([](const std::string& path, const char* step) {
            // Returning false makes a step fail. Only the read of the settings file is refused, so
            // moving it aside still works.
            return !(path == Settings::GetPath() && std::string(step) == "read");
        });
    Log::ClearHistory();
    EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
    Storage::SetFaultHook(nullptr);
    EXPECT_EQ(CountWarnings("cannot be read"), 1);
    // The read itself has already moved the file away, so the write below starts a fresh document
    // and cannot overwrite the old one.
    EXPECT_FALSE(Settings::SaveFileExists());
    Settings::SetInt("zoom", 1);
    std::vector<KeyInt> expected = {{"DebugMode", 0}, {"zoom", 1}};
    EXPECT_EQ(Settings::ReadFile().settingsInt, expected);
    const std::string aside = Settings::GetPath() + ".corrupt";
    // Moving a file keeps its mode, so the copy may still be closed to reading.
    ASSERT_EQ(::chmod(aside.c_str(), 0644), 0);
    std::string kept;
    ASSERT_TRUE(Storage::ReadAllText(aside, kept));
    EXPECT_EQ(kept, before);
}

TEST_F(SettingsTest, AFailedWriteLeavesTheOldFile) {
    Settings::SetInt("walkSpeed", 3);
    const std::string before = ReadSettingsText();
    for (const char* failingStep : {"write", "flush", "rename"}) {
        SCOPED_TRACE(failingStep);
        Log::ClearHistory();
        // The hook holds failingStep by reference and must be cleared before this pass ends. It
        // refuses one step for the settings path and lets the others through.
        Storage::SetFaultHook([&](const std::string& path, const char* step) {
            return !(path == Settings::GetPath() && std::string(step) == failingStep);
        });
        Settings::SetInt("walkSpeed", 8);
        Storage::SetFaultHook(nullptr);
        // Whichever step fails, the old file must be whole, so new text may not reach this path
        // before the final rename.
        EXPECT_EQ(ReadSettingsText(), before);
        EXPECT_EQ(Settings::GetInt("walkSpeed", 2), 3);
        EXPECT_TRUE(world.LogContains("Could not write the settings file"));
    }
}

}  // namespace
}  // namespace pel
