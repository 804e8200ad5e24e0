// Every shipped level is dressed by its own weather on the shared environment: its backdrop's pictures
// show, nothing is reported missing, and with the background option off the backdrop is gone from the
// first frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/dump_reader.h"
#include "support/level_play.h"
#include "support/temp_dir.h"

namespace pel {
namespace {

// Takes the expected backdrop from each level's own scene text, then plays the level for three
// frames twice and checks the state dumps against it. The list of levels comes from the folder
// itself, so a new scene file is tested without being named here. The two runs differ only in
// their data folder: one holds a settings file that turns the background off, which has to be
// written before the loop starts.
std::vector<std::string> ShippedLevels() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(PELLIMOR_SOURCE_ASSETS) / "levels"))
        if (e.path().extension() == ".scene") out.push_back("levels/" + e.path().stem().string());
    // Directory iteration has no specified order; sorting keeps the order of the runs the same
    // everywhere.
    std::sort(out.begin(), out.end());
    return out;
}

// The backdrop's front layer: the object tagged "Background" (others may share its name).
const Json* Backdrop(const Json& dump) {
    // The first match wins, and the pointer leads into the dump, so the dump must outlive it.
    for (const Json& o : dump["objects"])
        if (o["tag"] == "Background") return &o;
    return nullptr;
}

bool LogHas(const Json& dump, const std::string& text) {
    for (const Json& l : dump["log"])
        if (l["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

TEST(ShippedWeather, EveryLevelShowsItsOwnBackdropAndTheBackgroundOptionTakesItAway) {
    test::TempDir dir("pellimor-weather");
    test::WriteText(dir / "off" / "settings.json",
                    R"({"settingsInt": [{"key": "BackgroundEnabled", "value": 0}]})");
    for (const std::string& level : ShippedLevels()) {
        SCOPED_TRACE(level);
        const std::string text = test::ReadText(std::filesystem::path(PELLIMOR_SOURCE_ASSETS) / (level + ".scene"));
        ASSERT_NE(text.find("component WeatherConfig"), std::string::npos) << "every level has its weather";
        const std::string key = "background = data:data/backgrounds/";
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        const size_t from = at + key.size();
        // For a line ending in "backgrounds/dusk" this gives "dusk". On a last line without a
        // newline, find returns npos and substr stops at the end of the text.
        const std::string mood = text.substr(from, text.find('\n', from) - from);

        test::LevelPlay play;
        play.level = level;
        play.frames = 3;
        play.dataDir = (dir / ("on-" + mood)).string();
        const Json on = test::PlayLevel(play);
        ASSERT_TRUE(on.contains("objects"));
        const Json* backdrop = Backdrop(on);
        ASSERT_NE(backdrop, nullptr);
        EXPECT_TRUE((*backdrop)["active"].get<bool>());
        const Json* front = test::dumped::Fields(*backdrop, "SpriteRenderer");
        ASSERT_NE(front, nullptr);
        EXPECT_EQ((*front)["sprite"], "backgrounds/" + mood + "/front");
        const Json* back = test::dumped::Fields(on, "Background Back", "SpriteRenderer");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ((*back)["sprite"], "backgrounds/" + mood + "/back");
        EXPECT_FALSE(LogHas(on, "Weather objects or backgrounds not found!"));

        play.dataDir = (dir / "off").string();
        const Json off = test::PlayLevel(play);
        ASSERT_TRUE(off.contains("objects"));
        // Switched off means inactive, not absent: the object must still be in the dump.
        ASSERT_NE(Backdrop(off), nullptr);
        EXPECT_FALSE((*Backdrop(off))["active"].get<bool>());
    }
}

}  // namespace
}  // namespace pel
