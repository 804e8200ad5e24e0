// A save cut short at any step never costs the player progress. Killed at any moment, every save file
// is a whole document afterwards and loading finds the newest or the previous state. Failing at any
// step (a full disk, a slot that cannot be replaced), a save either goes through with the newest state
// in file 1, or changes no file at all; either way no backup but the one a save always drops is lost.
#include <filesystem>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "core/storage.h"
#include "worldmap/world_map_fixture.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using test::NodeText;

// What a kill at a storage step looks like to the code: nothing after it runs.
struct Killed {};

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
    // The generations (selector positions) held by the numbered files, each file whole.
    std::multiset<float> Generations() {
        std::multiset<float> found;
        for (int i = 1; i <= 10; ++i) {
            std::string text, error;
            if (!Storage::ReadAllText(SaveLevels::GetSavePath(i), text)) continue;
            Save s;
            EXPECT_TRUE(SaveFromText(text, s, error)) << "save" << i << " is not whole: " << error;
            found.insert(s.worldMapSelectorPosition.x);
        }
        return found;
    }
    // Where the selector of the loaded document stands; the marker of each save's generation.
    float LoadedGeneration() {
        SaveLevels::ForgetLatestSave();  // what a restarted game sees
        Selector()->transform().SetPosition({-99, 0, 0});
        Saver()->Load();
        return Selector()->position().x;
    }
    void NoTemporaryFilesLeft() {
        for (auto& e : fs::directory_iterator(Storage::dataDirectory()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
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
        const std::multiset<float> generationsBefore = Generations();
        const float previous = generation == 1 ? -99.f : float(generation - 1);
        // Count the storage steps of this save, then stop or fail each one in turn.
        int steps = 0;
        Storage::SetFaultHook([&](const std::string&, const char*) { return ++steps, true; });
        Selector()->transform().SetPosition({float(generation), 0, 0});
        ASSERT_TRUE(Saver()->Save());
        Storage::SetFaultHook(nullptr);
        const int files = std::min(generation - 1, 10), copies = std::min(generation - 1, 9);
        EXPECT_EQ(steps, files + 3 * copies + 3)
            << "every file read once; each copy written, flushed and renamed; the new file 1 likewise";
        for (int failAt = 0; failAt < steps; ++failAt) {
            SCOPED_TRACE("generation " + std::to_string(generation) + ", step " + std::to_string(failAt));
            // Killed at this step.
            Restore(before);
            int step = 0;
            Storage::SetFaultHook([&](const std::string&, const char*) {
                if (step++ == failAt) throw Killed{};
                return true;
            });
            Selector()->transform().SetPosition({float(generation), 0, 0});
            EXPECT_THROW(Saver()->Save(), Killed);
            Storage::SetFaultHook(nullptr);
            ++injected;
            Storage::RemoveLeftoverTempFiles(Storage::dataDirectory());  // as the next start does
            Generations();
            NoTemporaryFilesLeft();
            // Every step comes before its change, so the kill finds the previous document in file 1.
            EXPECT_EQ(LoadedGeneration(), previous);

            // Failing at this step instead.
            Restore(before);
            step = 0;
            Storage::SetFaultHook([&](const std::string&, const char*) { return step++ != failAt; });
            Selector()->transform().SetPosition({float(generation), 0, 0});
            const bool saved = Saver()->Save();
            Storage::SetFaultHook(nullptr);
            NoTemporaryFilesLeft();
            if (saved) {
                EXPECT_EQ(LoadedGeneration(), float(generation));
                std::multiset<float> kept = Generations();
                kept.erase(kept.find(float(generation)));
                int lost = 0;
                for (float g : generationsBefore) lost += kept.count(g) ? 0 : 1;
                // A skipped slot shortens the row of files that move by one, so its oldest may drop.
                EXPECT_LE(lost, 1) << "no more than the oldest of the files that move";
            } else {
                EXPECT_EQ(Snapshot(), before) << "a save that fails changes no file";
                EXPECT_EQ(LoadedGeneration(), previous);
            }
        }
        // Then the save goes through for real and becomes the next generation's previous state.
        Restore(before);
        Selector()->transform().SetPosition({float(generation), 0, 0});
        ASSERT_TRUE(Saver()->Save());
        EXPECT_EQ(LoadedGeneration(), float(generation));
    }
    EXPECT_GE(injected, 200);
}

}  // namespace
}  // namespace pel
