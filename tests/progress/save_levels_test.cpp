// The save file of a world map: numbered backups, falling back through unreadable files, the document
// kept in memory, and how loaded entries find their nodes.
#include <filesystem>

#include <gtest/gtest.h>

#include "core/storage.h"
#include "worldmap/world_map_fixture.h"

namespace pel {
namespace {

using test::NodeText;

// Writes a small world map and works on the numbered save files directly, beside the Saver. File 1
// is the newest. Opening the map loads the save, so a test that wants certain files to be loaded
// writes them before it calls OpenMap.
class SaveLevelsTest : public test::WorldMapTest {
protected:
    // Nodes "a" (start) and "b" next to it; the selector may stand anywhere in -100..100.
    void OpenMap(const std::string& extraNodes = "", int backups = 10) {
        WriteMap(NodeText("A", "a", {0, 0}) + NodeText("B", "b", {2, 0}) + extraNodes, "@A", {0, 0},
                 "    boundsMin = (-100, -100)\n    boundsMax = (100, 100)\n");
        // The default count adds nothing to the scene, so those tests run on the component's own
        // value. Another count is put in as a line after the selector line, before Open reads the
        // scene. Without that selector line, replace would throw std::out_of_range.
        if (backups != 10) {
            std::string scene;
            ASSERT_TRUE(Assets::Get().ReadText("scenes/world-map.scene", scene));
            const std::string key = "    selector = @Selector\n";
            scene.replace(scene.find(key), key.size(), key + "    saveFileBackups = " + std::to_string(backups) + "\n");
            world->WriteAsset("scenes/world-map.scene", scene);
        }
        Open();
    }
    // The assertion leaves only this helper when it fails; the calling test carries on with the
    // failure recorded.
    void Write(int i, const std::string& text) { ASSERT_TRUE(Storage::WriteAllText(SaveLevels::GetSavePath(i), text)); }
    // A failed read is not reported here, so tests use Exists where the presence of a file is the
    // point.
    std::string Read(int i) {
        std::string t;
        Storage::ReadAllText(SaveLevels::GetSavePath(i), t);
        return t;
    }
    bool Exists(int i) { return Storage::Exists(SaveLevels::GetSavePath(i)); }
    // The selector's x serves as the mark of a save: SaveWithSelectorAt sets it and this reads it
    // back, which tells which save a file holds. It also checks that the file is a whole document.
    float SavedX(int i) {
        Save s;
        std::string error;
        EXPECT_TRUE(SaveFromText(Read(i), s, error)) << "save" << i << ": " << error;
        return s.worldMapSelectorPosition.x;
    }
    void SaveWithSelectorAt(float x) {
        Selector()->transform().SetPosition({x, 0, 0});
        ASSERT_TRUE(Saver()->Save());
    }
    // Builds the document by hand, with the entries pasted between the brackets, so tests can
    // leave out members that a real save would write. The saveTime is no real time, which is fine
    // because the reader ignores it.
    static std::string Doc(const std::string& levels, const std::string& position = R"({"x": 0, "y": 0, "z": 0})") {
        return R"({"saveTime": "t", "worldMapSelectorPosition": )" + position + R"(, "levels": [)" + levels + "]}";
    }
};

TEST_F(SaveLevelsTest, TheFirstSavesCreateFileOneThenItsFirstBackup) {
    OpenMap();
    SaveWithSelectorAt(2);
    EXPECT_TRUE(Exists(1));
    EXPECT_FALSE(Exists(2)) << "a fresh installation has no backup yet";
    const std::string first = Read(1);
    SaveWithSelectorAt(4);
    // File 1 is copied to file 2 before the new file 1 is written, so the backup is the first save
    // character for character.
    EXPECT_EQ(Read(2), first) << "save2 is a copy of the first save";
    EXPECT_EQ(SavedX(1), 4);
    EXPECT_FALSE(Exists(3));
}

TEST_F(SaveLevelsTest, ElevenSavesKeepTheTenNewestNewestFirst) {
    // Save n copies min(n, 10) - 1 files before it writes file 1, which makes 54 copies over the
    // eleven saves.
    const test::ScratchInMemory scratch;
    OpenMap();
    for (int i = 1; i <= 11; ++i) SaveWithSelectorAt(float(i));
    // File f holds save 12 - f: file 1 has save 11 and file 10 has save 2. Save 1 has dropped off
    // the end.
    for (int f = 1; f <= 10; ++f) EXPECT_EQ(SavedX(f), float(12 - f)) << "save" << f;
    EXPECT_FALSE(Exists(11));
}

// The count includes file 1 itself, so with 1 there is nothing to shift and the second save simply
// replaces the first.
TEST_F(SaveLevelsTest, OneBackupWritesOnlyFileOne) {
    OpenMap("", 1);
    SaveWithSelectorAt(2);
    SaveWithSelectorAt(6);
    EXPECT_FALSE(Exists(2));
    EXPECT_EQ(SavedX(1), 6);
}

TEST_F(SaveLevelsTest, AnUnusableBackupCountIsKeptInRange) {
    OpenMap("", 0);
    // Zero is raised to 1, the lower end of the range, so that file 1 is still written.
    EXPECT_EQ(Saver()->saveFileBackups, 1);
    EXPECT_TRUE(world->LogContains("saveFileBackups 0 is outside 1..99"));
}

TEST_F(SaveLevelsTest, TheSaveListsEveryNodeInMapOrder) {
    OpenMap();
    Node("b")->isCompleted = true;
    Node("b")->isCollectibleCollected = true;
    ASSERT_TRUE(Saver()->Save());
    Save s;
    std::string error;
    ASSERT_TRUE(SaveFromText(Read(1), s, error)) << error;
    ASSERT_EQ(s.levels.size(), 2u);
    EXPECT_EQ(s.levels[0], (LevelSave{"a", 0, true, false, false})) << "a starting level counts as revealed";
    // Being completed doesn't make a node count as revealed: the first flag of "b" stays false.
    EXPECT_EQ(s.levels[1], (LevelSave{"b", 0, false, true, true}));
    EXPECT_FALSE(s.saveTime.empty());
}

// Where loading ends up with files 1..n in various states. Each case lists the files before the map
// opens and what "b" should be afterwards.
TEST_F(SaveLevelsTest, LoadingFallsBackThroughUnreadableFiles) {
    // The two documents set different flags of "b", so its state after loading tells which file
    // was used.
    const std::string bDone = Doc(R"({"id": "b", "isCompleted": true})");
    const std::string bAtom = Doc(R"({"id": "b", "isCollectibleCollected": true})");
    // Spaces after a JSON document are allowed, so this text would load if it weren't for its
    // size.
    const std::string big = Doc(R"({"id": "b", "isCompleted": true})") + std::string(SaveLevels::kMaxSaveFileBytes, ' ');
    // A null log means no message is checked. File 1 decides whether there is a save at all: a
    // lone file 2 is not loaded. Once file 1 exists but is unusable, the search goes on past
    // missing numbers, as from 1 to 4. It doesn't reach file 11, which lies beyond the ten files
    // kept.
    const struct {
        const char* name;
        std::vector<std::pair<int, std::string>> files;
        bool completed, collected, loaded;
        const char* log;
    } cases[] = {
        {"file one", {{1, bDone}, {2, bAtom}}, true, false, true, nullptr},
        {"empty file one", {{1, ""}, {2, bAtom}}, false, true, true, "Skipped save file"},
        {"only a backup", {{2, bDone}}, false, false, false, nullptr},
        {"truncated, then wrong shape, then good", {{1, "{\"levels\": [{\"id\""}, {2, R"({"levels": "all"})"}, {3, bDone}},
         true, false, true, "levels is not a list"},
        {"a hole in the numbers", {{1, "garbage"}, {4, bAtom}}, false, true, true, nullptr},
        {"oversized file one", {{1, big}, {2, bAtom}}, false, true, true, "bytes long"},
        {"invalid UTF-8", {{1, "{\"levels\": [{\"id\": \"b\xc3\x28\"}]}"}, {2, bAtom}}, false, true, true, nullptr},
        {"nothing readable", {{1, "x"}, {2, "{"}, {3, "[]"}, {11, bDone}}, false, false, false,
         "No valid save files found, skipped loading..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the fixture's own cycle by hand so that each case starts afresh. The order keeps
        // the calls paired: gtest's TearDown at the end belongs to the last SetUp here.
        TearDown();
        SetUp();
        for (auto& [i, text] : c.files) Write(i, text);
        OpenMap();
        EXPECT_EQ(Node("b")->isCompleted, c.completed);
        EXPECT_EQ(Node("b")->isCollectibleCollected, c.collected);
        EXPECT_EQ(Saver()->isLevelDataLoaded, c.loaded);
        if (c.log) {
            EXPECT_TRUE(world->LogContains(c.log));
        }
        // Picks out the case without a file 1, where nothing may be logged. "nothing readable"
        // isn't loaded either, but it has a file 1 and must say so.
        if (!c.loaded && c.files.front().first != 1) {
            EXPECT_TRUE(Log::History().empty()) << "no file 1: silence";
        }
    }
}

TEST_F(SaveLevelsTest, EntriesTakeTheLastUntakenNodeWithTheirId) {
    // Three nodes share the id "twin"; the save has entries in order first, second.
    const std::string twins = NodeText("T1", "twin", {10, 0}) + NodeText("T2", "twin", {12, 0}) +
                              NodeText("T3", "twin", {14, 0});
    Write(1, Doc(R"({"id": "twin", "isCompleted": true}, {"id": "twin", "isCollectibleCollected": true},
                   {"id": "ghost", "isCompleted": true}, {"id": "b", "isCompleted": true})"));
    OpenMap(twins);
    // The three nodes share an id, so they are looked up by object name.
    auto node = [&](const char* name) { return engine().FindByName(name)->GetComponent<LevelNode>(); };
    EXPECT_TRUE(node("T3")->isCompleted && !node("T3")->isCollectibleCollected) << "the first entry, last node";
    EXPECT_TRUE(node("T2")->isCollectibleCollected && !node("T2")->isCompleted) << "the second entry, the next";
    EXPECT_FALSE(node("T1")->isCompleted || node("T1")->isCollectibleCollected) << "no entry names it: unchanged";
    EXPECT_TRUE(world->LogContains("No target found for ID: ghost"));
    EXPECT_TRUE(Node("b")->isCompleted) << "an unknown id does not stop the rest";
}

// The only node with this id is taken by the first entry. The second is not merged into it but is
// reported like an unknown id, so the collectible flag stays false.
TEST_F(SaveLevelsTest, ASecondEntryForAOneNodeIdIsReported) {
    Write(1, Doc(R"({"id": "b", "isCompleted": true}, {"id": "b", "isCollectibleCollected": true})"));
    OpenMap();
    EXPECT_TRUE(Node("b")->isCompleted);
    EXPECT_FALSE(Node("b")->isCollectibleCollected);
    EXPECT_TRUE(world->LogContains("No target found for ID: b"));
}

TEST_F(SaveLevelsTest, ADocumentWithoutLevelsStillMovesTheSelector) {
    Write(1, R"({"worldMapSelectorPosition": {"x": 6, "y": 2, "z": 0}})");
    OpenMap();
    EXPECT_EQ(Selector()->position(), (Vec3{6, 2, 0}));
    EXPECT_FALSE(Node("b")->isCompleted);
    // A document counts as loaded even when it has no levels.
    EXPECT_TRUE(Saver()->isLevelDataLoaded);

    Selector()->transform().SetPosition({8, 8, 0});
    // Load prefers a document held in memory, so that is dropped to make sure the new file 1 is
    // read.
    SaveLevels::ForgetLatestSave();
    Write(1, "{}");
    Saver()->Load();
    EXPECT_EQ(Selector()->position(), (Vec3{0, 0, 0})) << "a missing position reads as the origin";
}

TEST_F(SaveLevelsTest, ASelectorPositionOffTheMapIsBroughtBack) {
    // A map far smaller than the one the save came from.
    Write(1, Doc("", R"({"x": 4000, "y": -30, "z": 0})"));
    // Calls WriteMap directly, because OpenMap would widen the bounds to -100..100. Each axis is
    // brought in on its own: x 4000 becomes 2 and y -30 becomes 0.
    WriteMap(NodeText("A", "a", {0, 0}) + NodeText("B", "b", {2, 0}), "@A");
    Open();
    const Vec3 p = Selector()->position();
    EXPECT_EQ(p, (Vec3{2, 0, 0})) << "the nearest cell inside the bounds";
    EXPECT_TRUE(world->LogContains("stood outside the map"));
}

TEST_F(SaveLevelsTest, TheLastSaveOfTheRunIsPreferredOverTheFiles) {
    OpenMap();
    Node("b")->isCompleted = true;
    ASSERT_TRUE(Saver()->Save());
    // The file now disagrees with the document in memory, and "b" is reset below, so a true flag
    // after Load can only come from the document that was loaded.
    Write(1, Doc(R"({"id": "b", "isCollectibleCollected": true})"));
    Node("b")->isCompleted = false;
    Saver()->Load();
    EXPECT_TRUE(Node("b")->isCompleted) << "the in-memory document wins";
    EXPECT_FALSE(Node("b")->isCollectibleCollected);

    SaveLevels::ForgetLatestSave();  // as at the start of the next run
    Saver()->Load();
    EXPECT_TRUE(Node("b")->isCollectibleCollected);
}

TEST_F(SaveLevelsTest, TheDocumentInMemoryBelongsToItsDataDirectory) {
    OpenMap();
    Node("b")->isCompleted = true;
    ASSERT_TRUE(Saver()->Save());
    // The unload is asynchronous; the step lets it go through before the data directory changes.
    // ForgetLatestSave is left out on purpose, since the change of directory alone must put the
    // old document out of use.
    engine().UnloadSceneAsync("scenes/world-map");
    world->Step();
    // Another data directory (another player's, a test's): its own files count, not this run's save.
    Storage::SetDataDirectory(world->dataDir() + "/elsewhere");
    Write(1, Doc(R"({"id": "b", "isCollectibleCollected": true})"));
    Open();
    EXPECT_FALSE(Node("b")->isCompleted);
    EXPECT_TRUE(Node("b")->isCollectibleCollected);
}

TEST_F(SaveLevelsTest, AFailedWriteOfFileOneStillLeavesTheNewestStateInMemory) {
    Write(1, Doc(R"({"id": "b"})"));
    OpenMap();
    const std::string path1 = SaveLevels::GetSavePath(1);
    // File 1 can still be read (and copied to file 2); only writing it fails.
    Storage::SetFaultHook([&](const std::string& path, const char* step) {
        return path != path1 || std::string(step) == "read";
    });
    Node("b")->isCompleted = true;
    EXPECT_FALSE(Saver()->Save());
    Storage::SetFaultHook(nullptr);
    EXPECT_TRUE(world->LogContains("Saving stopped: could not write " + path1));
    EXPECT_NE(Read(1).find("\"b\""), std::string::npos);
    EXPECT_EQ(Read(2), Read(1)) << "the shift before the failure stays done";
    // Reset so that the flag can only come back through Load. The document in memory is updated
    // even though Save returned false.
    Node("b")->isCompleted = false;
    Saver()->Load();
    EXPECT_TRUE(Node("b")->isCompleted);
}

TEST_F(SaveLevelsTest, AFailedCopyEndsTheSaveBeforeFileOne) {
    OpenMap();
    for (int i = 1; i <= 3; ++i) SaveWithSelectorAt(float(i));  // save1 = 3, save2 = 2, save3 = 1
    const std::string path3 = SaveLevels::GetSavePath(3);
    // Fails the copy from file 2 to file 3. The shift runs from the highest number down, so 3 to 4
    // is done by then, while 1 to 2 and the new file 1 never happen. The x values in files 1 to 4
    // end as 3, 2, 1, 1.
    Storage::SetFaultHook([&](const std::string& path, const char* step) {
        return !(path == path3 && std::string(step) == "flush");
    });
    Selector()->transform().SetPosition({9, 0, 0});
    EXPECT_FALSE(Saver()->Save());
    Storage::SetFaultHook(nullptr);
    EXPECT_EQ(SavedX(4), 1) << "save3 -> save4 happened before the failure";
    EXPECT_EQ(SavedX(3), 1) << "the failed copy left its target whole";
    EXPECT_EQ(SavedX(2), 2);
    EXPECT_EQ(SavedX(1), 3) << "file 1 is not written after a failed shift";
    // Without this, Load would take the newest document from memory; the point here is what a
    // restarted game finds in the files.
    SaveLevels::ForgetLatestSave();
    Saver()->Load();
    EXPECT_EQ(Selector()->position().x, 3);
}

}  // namespace
}  // namespace pel
