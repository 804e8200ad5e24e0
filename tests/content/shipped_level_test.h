#pragma once
// Shipped levels played by the real game binary with their solution scripts, judged from the state dump the
// way a player would judge them. Each test gets its own scratch folder, whose "data" folder holds the saves
// and settings of its runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/json.h"
#include "support/dump_reader.h"
#include "support/temp_dir.h"

namespace pel::test {

class ShippedLevelTest : public ::testing::Test {
protected:
    ShippedLevelTest();

    // The folder of the solution scripts, tests/content/scripts.
    static std::filesystem::path Scripts();

    // Plays levels/<level> for that many frames with the script (empty: no input) and returns the dump; with
    // no level the game boots as a player starts it. The seed drives the game's random numbers (the scatter
    // of a rocket's flight, among others).
    Json Play(const std::string& level, const std::string& script, int frames, int seed = 1);
    // Forgets the saves and settings earlier runs left.
    void ClearData();

    // What the level manager knows about the run: whether the exit ended the level, and with the Atom;
    // `managerPresent` is false once the level manager has gone with the level.
    struct Result {
        bool managerPresent = false;
        bool complete = false;
        bool collected = false;
    };
    static Result ResultOf(const Json& dump);

    static const Json* Object(const Json& dump, const std::string& name) { return dumped::Object(dump, name); }
    static const Json* Fields(const Json& dump, const std::string& name, const std::string& type) {
        return dumped::Fields(dump, name, type);
    }
    static std::vector<std::string> ScenePaths(const Json& dump) { return dumped::ScenePaths(dump); }

    TempDir scratch_;
    const std::filesystem::path dir;  // scratch_'s folder
};

}  // namespace pel::test
