/*
 * Exercises a store of integer settings, kept as a JSON list of key and value pairs in one file,
 * from reading without a file to damaged files and failed writes. The tests call the static
 * Settings functions and then look at the file through Storage, so that both the answer and the
 * text on disk are checked. Log history is shared state: tests that count warnings clear it first.
 * A fault hook stays in force until it is set back to null, so it has to be removed before the
 * file is inspected.
 */
#include "progress/settings.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/json.h"
#include "core/log.h"
#include "core/storage.h"
#include "support/test_world.h"

namespace pel {
namespace {

// The world supplies the data directory in which the settings file lies. Helpers that return a
// value use EXPECT, because gtest's ASSERT macros work only in functions returning void.
class SettingsTest : public ::testing::Test {
protected:
    test::TestWorld world;

    std::string ReadSettingsText() {
        std::string text;
        EXPECT_TRUE(Storage::ReadAllText(Settings::GetPath(), text));
        return text;
    }
    void WriteSettingsText(const std::string& text) { ASSERT_TRUE(Storage::WriteAllText(Settings::GetPath(), text)); }
    Json ReadSettingsJson() {
        Json j;
        std::string error;
        EXPECT_TRUE(ParseJson(ReadSettingsText(), j, error)) << error;
        return j;
    }
    // Counts matching warnings instead of just looking for one, because the tests require that
    // damage is reported exactly once over several reads.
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
    // Read without a fallback argument, this key still answers 6 when there is no file.
    EXPECT_EQ(Settings::GetInt(settings_keys::SFXVolume), 6);
    EXPECT_FALSE(Settings::CheatsEnabled());
    EXPECT_FALSE(Settings::SaveFileExists());
    // ReadFile offers a fresh document but does not write it either.
    SettingsSaveObject fresh = Settings::ReadFile();
    // This fresh document is what the first write builds on, which is why DebugMode comes before
    // the key being set in the next test.
    ASSERT_EQ(fresh.settingsInt.size(), 1u);
    EXPECT_EQ(fresh.settingsInt[0], (KeyInt{"DebugMode", 0}));
    EXPECT_FALSE(Settings::SaveFileExists());
}

TEST_F(SettingsTest, FirstWriteStartsWithDebugModeThenTheKey) {
    Settings::SetInt("walkSpeed", 5);
    // Comparing parsed documents ignores the layout but not the order of the list.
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
    Settings::SetInt("zoom", 4);
    Settings::SetInt("DebugMode", 1);
    auto data = Settings::ReadFile();
    // The second write of zoom changes the entry where it stands, ahead of SFXVolume. DebugMode
    // was never set before, yet it is changed and not appended, because the first write had
    // already created it.
    std::vector<KeyInt> expected = {{"DebugMode", 1}, {"zoom", 4}, {"SFXVolume", 3}};
    EXPECT_EQ(data.settingsInt, expected);
    EXPECT_EQ(Settings::GetInt("zoom", 2), 4);
}

TEST_F(SettingsTest, OnlyTheFirstOfDuplicateKeysIsReadOrChanged) {
    WriteSettingsText(R"({"settingsInt": [{"key": "zoom", "value": 1}, {"key": "zoom", "value": 7}]})");
    EXPECT_EQ(Settings::GetInt("zoom", 2), 1);
    Settings::SetInt("zoom", 3);
    // The second zoom entry survives the rewrite with its 7, although GetInt never gets as far as
    // it.
    std::vector<KeyInt> expected = {{"zoom", 3}, {"zoom", 7}};
    EXPECT_EQ(Settings::ReadFile().settingsInt, expected);
}

TEST_F(SettingsTest, OnlyDebugModeOneEnablesCheats) {
    struct Case {
        int value;
        bool enabled;
    };
    // Cheats need exactly 1; other nonzero values such as 2 and -1 leave them off.
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        Settings::SetInt("DebugMode", c.value);
        EXPECT_EQ(Settings::CheatsEnabled(), c.enabled) << "DebugMode " << c.value;
    }
}

TEST_F(SettingsTest, KeysAreCaseSensitiveAndLenientAboutUnknownMembers) {
    WriteSettingsText(R"({"extra": true, "settingsInt": [{"key": "Zoom", "value": 5, "note": "x"}, {"key": "walkSpeed"}]})");
    // The file has "Zoom", so "zoom" is not found and the caller's fallback of 2 is returned.
    EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
    EXPECT_EQ(Settings::GetInt("Zoom", 2), 5);
    EXPECT_EQ(Settings::GetInt("walkSpeed", 2), 0);  // a missing value keeps its default, 0
    // An object without a list is a valid file with no settings. Unlike a missing file, it doesn't
    // gain a DebugMode entry on reading, and it causes no warning.
    WriteSettingsText("{}");
    EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
    EXPECT_TRUE(Settings::ReadFile().settingsInt.empty());
    EXPECT_EQ(CountWarnings("Settings file"), 0);
}

TEST_F(SettingsTest, ExtremeValuesRoundTrip) {
    Settings::SetInt("a", 2147483647);
    // The lowest int is written as a subtraction because the literal 2147483648 doesn't fit in an
    // int, and the minus sign is applied only afterwards.
    Settings::SetInt("b", -2147483647 - 1);
    EXPECT_EQ(Settings::GetInt("a", 0), 2147483647);
    EXPECT_EQ(Settings::GetInt("b", 0), -2147483647 - 1);
}

TEST_F(SettingsTest, ACorruptFileIsKeptAsideAndDefaultsAreUsed) {
    // One bad entry spoils the whole document. The last value is 2 to the power of 33, whose low
    // 32 bits are all zero, so narrowing it without a check would turn it into 0.
    const char* cases[] = {
        "",                                                          // empty
        "{\"settingsInt\": [",                                       // cut short
        "not json at all",                                           //
        "[1, 2, 3]",                                                 // not an object
        R"({"settingsInt": 5})",                                     // list of the wrong type
        R"({"settingsInt": [3]})",                                   // entry of the wrong type
        R"({"settingsInt": [{"key": 4, "value": 1}]})",              // key not text
        R"({"settingsInt": [{"key": "zoom", "value": "big"}]})",     // value not a number
        R"({"settingsInt": [{"key": "zoom", "value": 2.5}]})",       // value not whole
        R"({"settingsInt": [{"key": "zoom", "value": 8589934592}]})",  // value beyond 32 bits
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The log and the copy aside are cleared for each case; otherwise the count of one warning
        // or the kept text could come from the case before.
        Log::ClearHistory();
        std::remove((Settings::GetPath() + ".corrupt").c_str());
        WriteSettingsText(text);
        // Every read still answers, and the broken file is neither rewritten nor reported again.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
        EXPECT_EQ(ReadSettingsText(), text);
        EXPECT_EQ(CountWarnings("is corrupt"), 1);
        std::string kept;
        ASSERT_TRUE(Storage::ReadAllText(Settings::GetPath() + ".corrupt", kept));
        EXPECT_EQ(kept, text);
        // Writing starts a fresh document; the copy aside stays.
        Settings::SetInt("zoom", 3);
        // Nothing is carried over from the damaged text: the list is the fresh one plus the new
        // key.
        std::vector<KeyInt> expected = {{"DebugMode", 0}, {"zoom", 3}};
        EXPECT_EQ(Settings::ReadFile().settingsInt, expected);
        ASSERT_TRUE(Storage::ReadAllText(Settings::GetPath() + ".corrupt", kept));
        EXPECT_EQ(kept, text);
    }
}

// Damage is reported once, but a good file in between ends that silence. The broken text is the
// same both times, so recognising it by its content alone would miss the second occurrence.
TEST_F(SettingsTest, DamageThatComesBackAfterAGoodFileIsReportedAndKeptAgain) {
    const std::string aside = Settings::GetPath() + ".corrupt";
    const std::string broken = "{\"settingsInt\": [";
    WriteSettingsText(broken);
    EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
    Settings::SetInt("zoom", 3);  // a fresh, good file
    EXPECT_EQ(Settings::GetInt("zoom", 2), 3);
    // Removing the first copy and clearing the log means that what is found below comes from the
    // second damage.
    std::remove(aside.c_str());
    Log::ClearHistory();
    WriteSettingsText(broken);
    EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
    EXPECT_EQ(CountWarnings("is corrupt"), 1);
    std::string kept;
    ASSERT_TRUE(Storage::ReadAllText(aside, kept));
    EXPECT_EQ(kept, broken);
}

TEST_F(SettingsTest, AFolderInPlaceOfTheFileGivesDefaultsAndFailedWrites) {
    namespace fs = std::filesystem;
    // The folder gets the very name of the settings file, so the path exists but can't be read or
    // replaced as a file.
    ASSERT_TRUE(fs::create_directories(Settings::GetPath()));
    Log::ClearHistory();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Settings::GetInt("walkSpeed", 2), 2);
    EXPECT_FALSE(Settings::CheatsEnabled());
    EXPECT_FALSE(Settings::SaveFileExists());
    // The three reads and the cheat check together give a single warning.
    EXPECT_EQ(CountWarnings("it is a folder"), 1);
    Settings::SetInt("walkSpeed", 5);
    EXPECT_TRUE(world.LogContains("Could not write the settings file"));
    EXPECT_TRUE(fs::is_directory(Settings::GetPath()));
    // A folder is left where it is, not moved aside like a damaged file, so later writes keep
    // failing and reads keep giving the fallback.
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
            // Only reading this one path fails; other steps pass, so the file can still be moved
            // aside.
            return !(path == Settings::GetPath() && std::string(step) == "read");
        });
    Log::ClearHistory();
    EXPECT_EQ(Settings::GetInt("zoom", 2), 2);
    // The hook has to go before the checks below, which read the settings file again.
    Storage::SetFaultHook(nullptr);
    EXPECT_EQ(CountWarnings("cannot be read"), 1);
    // The failed read itself has moved the file away, so the write that follows can't overwrite
    // the old settings.
    EXPECT_FALSE(Settings::SaveFileExists());
    Settings::SetInt("zoom", 1);
    // The earlier zoom of 4 is not carried over, since it could not be read; it lives on in the
    // file set aside.
    std::vector<KeyInt> expected = {{"DebugMode", 0}, {"zoom", 1}};
    EXPECT_EQ(Settings::ReadFile().settingsInt, expected);
    const std::string aside = Settings::GetPath() + ".corrupt";
    // Moving a file keeps its permissions, so the one set aside still has mode 0 and must be made
    // readable first.
    ASSERT_EQ(::chmod(aside.c_str(), 0644), 0);
    std::string kept;
    ASSERT_TRUE(Storage::ReadAllText(aside, kept));
    EXPECT_EQ(kept, before);
}

TEST_F(SettingsTest, AFailedWriteLeavesTheOldFile) {
    Settings::SetInt("walkSpeed", 3);
    const std::string before = ReadSettingsText();
    // These are the steps of replacing a file. The old content has to survive a failure at each of
    // them, so it can't be touched before the rename succeeds. The hook is given the final path
    // for all three.
    for (const char* failingStep : {"write", "flush", "rename"}) {
        SCOPED_TRACE(failingStep);
        Log::ClearHistory();
        Storage::SetFaultHook([&](const std::string& path, const char* step) {
            return !(path == Settings::GetPath() && std::string(step) == failingStep);
        });
        Settings::SetInt("walkSpeed", 8);
        Storage::SetFaultHook(nullptr);
        EXPECT_EQ(ReadSettingsText(), before);
        // The answer is the stored 3, not the 8 that failed to be written, so a lost write doesn't
        // linger in memory.
        EXPECT_EQ(Settings::GetInt("walkSpeed", 2), 3);
        EXPECT_TRUE(world.LogContains("Could not write the settings file"));
    }
}

}  // namespace
}  // namespace pel
