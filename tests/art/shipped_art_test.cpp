// Guards on the shipped pixel art: every sheet parses, every animation names frames that exist, and the
// sets the game looks up by name are complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_parser.h"
#include "core/render/pixel_art_parser.h"
#include "core/render/pixel_art_sheet.h"
#include "core/scene2d/animation_controller.h"
#include "core/scene_builder.h"

namespace pel {
namespace {

// Checks the art in the source folder by loading it with the game's own parsers, without starting
// the game. Sheets give the frames, which a shared sprite library offers by name; animations and
// the lists of names used in code are then looked up in that library. A renamed or forgotten
// sprite thus fails here with its name. Most checks are non-fatal, so one run reports as many
// problems as it can.
const std::string kAssets = PELLIMOR_SOURCE_ASSETS;

// Searches subfolders too. The extension is compared with its dot, as in ".sheet".
std::vector<std::filesystem::path> FilesWithExtension(const std::string& folder, const std::string& ext) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the failures come out in the same
    // order on any machine.
    std::sort(out.begin(), out.end());
    return out;
}

const SpriteLibrary& Library() {
    // Loaded on first use and then shared, so the sheets are read once for all the tests that look
    // up names.
    static SpriteLibrary lib = [] {
        SpriteLibrary l;
        l.LoadFolder(kAssets + "/sprites");
        return l;
    }();
    return lib;
}

TEST(ShippedArt, EverySheetParsesWithoutErrors) {
    auto sheets = FilesWithExtension(kAssets + "/sprites", ".sheet");
    // Without a lower bound, a wrong or emptied folder would let the loop below pass without
    // checking anything.
    ASSERT_GE(sheets.size(), 8u);
    for (auto& path : sheets) {
        PixelArtDocument doc = LoadPixelArtFile(path.string());
        // Prints the first error alone. The choice in front of it matters because front() must not
        // be called on an empty list.
        EXPECT_TRUE(doc.ok()) << path << ": " << (doc.errors.empty() ? "" : doc.errors.front());
        EXPECT_FALSE(doc.frames.empty()) << path;
        for (auto& f : doc.frames) EXPECT_GT(f.pixels.width() * f.pixels.height(), 0) << path << " " << f.name;
    }
}

// Returns null when the file does not parse or holds another kind of asset. The failure is already
// recorded by then, so a caller has only to skip or stop.
std::shared_ptr<AnimationSet> LoadAnimations(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    DataFile file;
    std::vector<DataError> errors;
    if (!ParseDataFile(text.str(), path.string(), file, errors)) {
        ADD_FAILURE() << path << ": " << errors.front().ToString();
        return nullptr;
    }
    // The asset is named after its file without the extension, so robot.asset becomes "robot".
    // Errors found while building are reported one by one and do not end the function.
    auto obj = BuildDataAsset(file, path.stem().string(), errors);
    for (auto& e : errors) ADD_FAILURE() << e.ToString();
    // The builder returns a general object; the cast gives null if it is not an animation set.
    auto set = std::dynamic_pointer_cast<AnimationSet>(obj);
    EXPECT_TRUE(set) << path << " is not an AnimationSet";
    return set;
}

TEST(ShippedArt, EveryAnimationFrameIsASprite) {
    auto files = FilesWithExtension(kAssets + "/animations", ".asset");
    ASSERT_FALSE(files.empty());
    for (auto& path : files) {
        auto set = LoadAnimations(path);
        // Goes on with the next file, so one broken animation does not hide problems in the
        // others.
        if (!set) continue;
        EXPECT_FALSE(set->states.empty()) << path;
        for (auto& state : set->states) {
            EXPECT_FALSE(state.frames.empty()) << path << " " << state.name;
            // A state with a rate of zero or less could not advance through its frames.
            EXPECT_GT(state.fps, 0) << path << " " << state.name;
            for (auto& frame : state.frames) EXPECT_TRUE(Library().Find(frame.name)) << path << " " << frame.name;
            // Event frames count from 0, so a state with four frames accepts 0 to 3.
            for (auto& ev : state.events)
                EXPECT_TRUE(ev.frame >= 0 && ev.frame < int(state.frames.size()))
                    << path << " " << state.name << " event " << ev.name << " on frame " << ev.frame;
        }
    }
}

// The player code plays exactly these states; the walk and climb events drive footstep and climb sounds.
TEST(ShippedArt, RobotHasThePlayedStatesAndTheirEvents) {
    auto set = LoadAnimations(kAssets + "/animations/robot.asset");
    ASSERT_TRUE(set);
    for (const char* name : {"Idle", "Idle Up", "Idle Down", "Walk", "Climb"}) EXPECT_TRUE(set->Find(name)) << name;
    // Counts events by name within one state, adding 1 for each match. An unknown state gives 0,
    // which then fails the comparison.
    auto count = [&](const char* state, const char* event) {
        int n = 0;
        if (auto* s = set->Find(state))
            for (auto& e : s->events) n += e.name == event;
        return n;
    };
    EXPECT_GE(set->Find("Walk")->frames.size(), 4u);
    EXPECT_GE(set->Find("Climb")->frames.size(), 3u);
    // Exactly two: a third event in the cycle would be as wrong as a missing one.
    EXPECT_EQ(count("Walk", "Footstep"), 2);
    EXPECT_EQ(count("Walk", "PlayDustParticle"), 2);
    EXPECT_GE(count("Climb", "Climb"), 1);
}

TEST(ShippedArt, SetsLookedUpByNameAreComplete) {
    std::vector<std::string> names;
    // The 16 codes are all the on and off combinations of four sides, so a tile or path piece
    // exists for any set of neighbours.
    for (int n = 0; n < 16; ++n) {
        std::string code;
        // Goes from the highest bit to the lowest, so the code reads like a binary number: n = 5
        // gives "0101" and n = 8 gives "1000".
        for (int side = 3; side >= 0; --side) code += (n >> side & 1) ? '1' : '0';
        names.push_back("tiles/ground/" + code);
        names.push_back("worldmap/path/" + code);
    }
    for (const char* d : {"up", "right", "down", "left"}) {
        names.push_back(std::string("blocks/beam/") + d);
        names.push_back(std::string("blocks/piston/") + d);
        names.push_back(std::string("blocks/piston/head/") + d);
    }
    for (const char* n : {"tiles/ground/simple", "tiles/panel", "tiles/panel-flash", "blocks/basic", "blocks/blank",
                          "blocks/gate/red/open", "blocks/gate/red/closed", "blocks/gate/blue/open",
                          "blocks/gate/blue/closed", "blocks/receptor/red/on", "blocks/receptor/red/off",
                          "blocks/receptor/blue/on", "blocks/receptor/blue/off", "blocks/teleporter/off",
                          "blocks/lock/body", "blocks/lock/arm/enabled", "blocks/lock/arm/disabled",
                          "worldmap/node/inaccessible", "worldmap/node/accessible", "worldmap/node/completed",
                          "worldmap/node/perfected", "worldmap/node/inaccessible/no-atom",
                          "worldmap/node/accessible/no-atom", "worldmap/node/completed/no-atom",
                          "worldmap/lock/locked", "worldmap/lock/open", "logo/pellimor"})
        names.push_back(n);
    // Looks up the whole list even after a miss, so all the missing names show in one run.
    for (auto& n : names) EXPECT_TRUE(Library().Find(n)) << n;
}

// Tiles fill one world unit, blocks one cell; a wrong size would show gaps or overlaps in the map.
TEST(ShippedArt, TilesAndBlocksHaveTheirGridSizes) {
    struct Case {
        const char* sheet;
        // Matched against the start of a frame's name, so "panel" takes in panel-flash too and
        // "ground/" all the ground tiles. Names inside a sheet do not carry the sheet's own name.
        const char* prefix;
        int size;
    };
    // Tiles are 16 pixels and blocks 32, so a block covers two tiles each way.
    for (const Case& c : {Case{"tiles", "ground/", 16}, Case{"tiles", "panel", 16}, Case{"blocks", "basic", 32},
                          Case{"blocks", "gate/red/", 32}, Case{"blocks", "receptor/red", 32}, Case{"blocks", "beam/up", 32}}) {
        PixelArtDocument doc = LoadPixelArtFile(kAssets + "/sprites/" + c.sheet + ".sheet");
        // A prefix that matches no frame would pass without a single size check, so the matches
        // are counted and must not be zero.
        int seen = 0;
        for (auto& f : doc.frames) {
            if (f.name.rfind(c.prefix, 0) != 0) continue;
            ++seen;
            EXPECT_EQ(f.pixels.width(), c.size) << c.sheet << "/" << f.name;
            EXPECT_EQ(f.pixels.height(), c.size) << c.sheet << "/" << f.name;
        }
        EXPECT_GT(seen, 0) << c.prefix;
    }
}

}  // namespace
}  // namespace pel
