// Every component the game registers is put to work by the shipped content: some scene or template places
// it, or it is the base of one that is placed, or game code adds it. A component that is built but placed
// nowhere never reaches a player, so a new one must go into the content (or into the short list below,
// with the reason it has no place of its own).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/registry.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = PELLIMOR_SOURCE_ASSETS;
const fs::path kSource = kAssets.parent_path();

// Files that hold scene objects but are not part of the game: the drawing test scene and the room for
// trying the robot.
bool IsShippedContent(const fs::path& p) {
    if (p.extension() != ".scene" && p.extension() != ".template") return false;
    const std::string stem = p.stem().string();
    return stem != "_demo" && stem != "test-level";
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Component type names written as "component NAME" in a set of files.
std::set<std::string> ComponentsWritten(const fs::path& root, bool (*take)(const fs::path&), const std::regex& line) {
    std::set<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || !take(e.path())) continue;
        const std::string text = ReadFile(e.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
            out.insert((*it)[1].str());
    }
    return out;
}

std::set<std::string> PlacedByContent() {
    static const std::regex line(R"((?:^|\n)[ \t]*component[ \t]+(\w+))");
    return ComponentsWritten(kAssets, IsShippedContent, line);
}

// Components the tests register for their own fixtures.
std::set<std::string> RegisteredByTests() {
    static const std::regex line(R"(PEL_REGISTER_COMPONENT\((\w+)\))");
    return ComponentsWritten(
        kSource / "tests", [](const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }, line);
}

// Components no file places, each with where it comes from instead.
const std::map<std::string, std::string>& NotPlacedByContent() {
    static const std::map<std::string, std::string> why = {
        {"TilePatternGenerator", "added by GroundPatternSetup to every GridSolid layer"},
        {"PoolObject", "added by ObjectPool to every pooled effect"},
        {"ButtonSoundEventHandler", "installed by SoundManager on every interface control"},
        {"Toggle", "the interface's on/off control; the options page uses its own ButtonToggle"},
        {"TileLayerRenderer", "optional look of a tile layer; a layer without one draws from the tiles sheet"},
        {"CinematicCamera", "a filming aid that switches itself off outside the authoring tools, which the game "
                            "does not ship"},
        {"ResizeExitTrigger", "every exit keeps its template's range of one unit; no level asks for another"},
        {"FrameBufferClear", "the framed drawing clears the bars beside the view every frame, so a clearing "
                             "camera has nothing left to clear"},
        {"BlockActivator", "a relay between level mechanisms that no level's puzzle uses yet"},
        {"BlockBehaviourEvents", "the trigger side of that relay, used with it"},
    };
    return why;
}

TEST(PlacedComponents, EveryRegisteredComponentIsPlacedByTheShippedContent) {
    const std::set<std::string> placed = PlacedByContent();
    const std::set<std::string> testOnly = RegisteredByTests();
    ASSERT_TRUE(placed.count("LevelManager")) << "the shipped scenes were not found under " << kAssets;

    // A type is also in use when a placed type derives from it.
    std::set<std::string> bases;
    for (const TypeInfo* t : Registry::Get().All()) {
        if (!placed.count(t->name)) continue;
        for (const TypeInfo* b = t; b && b->baseType; b = Registry::Get().Find(*b->baseType))
            if (const TypeInfo* base = Registry::Get().Find(*b->baseType)) bases.insert(base->name);
    }

    std::string unplaced;
    for (const TypeInfo* t : Registry::Get().All()) {
        if (!t->createComponent || testOnly.count(t->name)) continue;
        if (placed.count(t->name) || bases.count(t->name) || NotPlacedByContent().count(t->name)) continue;
        unplaced += " " + t->name;
    }
    EXPECT_EQ(unplaced, "") << "components that no shipped scene or template places:" << unplaced;

    // The list of exceptions stays true: once content places one of them, it leaves the list.
    for (const auto& [name, reason] : NotPlacedByContent()) {
        EXPECT_NE(Registry::Get().Find(name), nullptr) << name << " is no longer a component";
        EXPECT_FALSE(placed.count(name)) << name << " is placed now; take it off the list (" << reason << ")";
    }
}

}  // namespace
}  // namespace pel
