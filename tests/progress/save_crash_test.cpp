// A save cut short at any step (a crash, a full disk) never costs the player progress: afterwards every
// save file is a whole document and loading finds the newest or the previous state.
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "core/storage.h"
#include "worldmap/world_map_fixture.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using test::NodeText;

class SaveCrashTest : public test::WorldMapTest {
protected:
    std::map<std::string, std::string> Snapshot() {
        std::map<std::string, std::string> files;
        for (auto& e : fs::directory_iterator(Storage::dataDirectory())) {
            std::string text;
            Storage::ReadAllText(e.path().string(), text);
            files[e.path().string()] = text;
        }
        return files;
    }
    void Restore(const std::map<std::string, std::string>& files) {
        for (auto& e : fs::directory_iterator(Storage::dataDirectory()))
            if (!files.count(e.path().string())) fs::remove(e.path());
        for (auto& [path, text] : files) ASSERT_TRUE(Storage::WriteAllText(path, text));
    }
    // Where the selector of the loaded document stands; the marker of each save's generation.
    float LoadedGeneration() {
        SaveLevels::ForgetLatestSave();  // what a restarted game sees
        Selector()->transform().SetPosition({-99, 0, 0});
        Saver()->Load();
        return Selector()->position().x;
    }
};

TEST_F(SaveCrashTest, EveryInterruptedSaveLeavesTheNewestOrThePreviousDocument) {
    // Hundreds of flushed writes: on a memory file system where there is one, so the test stays quick.
    const test::ScratchInMemory scratch;
    WriteMap(NodeText("A", "a", {0, 0}), "@A", {0, 0}, "    boundsMin = (-100, -100)\n    boundsMax = (100, 100)\n");
    Open();
    int injected = 0;
    // Twelve generations, so that the later saves run the full shift of ten files.
    for (int generation = 1; generation <= 12; ++generation) {
        const auto before = Snapshot();
        const float previous = generation == 1 ? -99.f : float(generation - 1);
        // Count the storage steps of this save, then fail each one in turn.
        int steps = 0;
        Storage::SetFaultHook([&](const std::string&, const char*) { return ++steps, true; });
        Selector()->transform().SetPosition({float(generation), 0, 0});
        ASSERT_TRUE(Saver()->Save());
        Storage::SetFaultHook(nullptr);
        const int copies = std::min(generation, 10) - 1;
        EXPECT_EQ(steps, 4 * copies + 3) << "each copy reads, writes, flushes and renames; the new file 1 has no read";
        for (int failAt = 0; failAt < steps; ++failAt) {
            SCOPED_TRACE("generation " + std::to_string(generation) + ", failing step " + std::to_string(failAt));
            Restore(before);
            int step = 0;
            Storage::SetFaultHook([&](const std::string&, const char*) { return step++ != failAt; });
            Selector()->transform().SetPosition({float(generation), 0, 0});
            EXPECT_FALSE(Saver()->Save());
            Storage::SetFaultHook(nullptr);
            ++injected;
            for (int i = 1; i <= 10; ++i) {
                std::string text, error;
                if (!Storage::ReadAllText(SaveLevels::GetSavePath(i), text)) continue;
                Save s;
                EXPECT_TRUE(SaveFromText(text, s, error)) << "save" << i << " is not whole: " << error;
            }
            for (auto& e : fs::directory_iterator(Storage::dataDirectory()))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
            // A step that fails leaves file 1 as it was; a crash just after the last one (renaming the new
            // file 1 into place) would find the newest document instead.
            EXPECT_EQ(LoadedGeneration(), previous);
        }
        // Then the save goes through for real and becomes the next generation's previous state.
        Restore(before);
        Selector()->transform().SetPosition({float(generation), 0, 0});
        ASSERT_TRUE(Saver()->Save());
        EXPECT_EQ(LoadedGeneration(), float(generation));
    }
    // Copies per generation: 0, 1, ... 9, then 9 and 9 once ten files are kept.
    EXPECT_EQ(injected, 4 * (0 + 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 9 + 9) + 3 * 12);
}

}  // namespace
}  // namespace pel
