// The save file of a world map: numbered backups, falling back through unreadable files, the document
// kept in memory, and how loaded entries find their nodes.
#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/storage.h"
#include "support/temp_dir.h"
#include "worldmap/world_map_fixture.h"

namespace pel {
namespace {

using test::NodeText;

// Drives the saver of an opened world map against numbered files that the tests write and read
// directly. Opening the map loads, so files meant for that load must be written before OpenMap.
// The saver also keeps the latest document in memory and prefers it to the files, so a test that
// wants the files read again calls ForgetLatestSave before Load. The selector's x position serves
// as the mark of which save a file holds.
class SaveLevelsTest : public test::WorldMapTest {
protected:
    // Nodes "a" (start) and "b" next to it; the selector may stand anywhere in -100..100.
    void OpenMap(const std::string& extraNodes = "", int backups = 10) {
        // The wide bounds keep the selector's marker positions intact: on loading, a position
        // outside the map is moved to a cell inside it.
        WriteMap(NodeText("A", "a", {0, 0}) + NodeText("B", "b", {2, 0}) + extraNodes, "@A", {0, 0},
                 "    boundsMin = (-100, -100)\n    boundsMax = (100, 100)\n");
        // With 10 the scene does not name saveFileBackups at all, so the tests that use the
        // default argument run on the component's own default.
        if (backups != 10) {
            std::string scene;
            ASSERT_TRUE(Assets::Get().ReadText("scenes/world-map.scene", scene));
            const std::string key = "    selector = @Selector\n";
            // Replaces the selector line by itself plus the new setting, which puts the setting
            // into the same component. The selector line must be in the scene text exactly as in
            // `key`, since replace throws when find comes back with npos.
            scene.replace(scene.find(key), key.size(), key + "    saveFileBackups = " + std::to_string(backups) + "\n");
            world->WriteAsset("scenes/world-map.scene", scene);
        }
        Open();
    }
    void Write(int i, const std::string& text) { ASSERT_TRUE(Storage::WriteAllText(SaveLevels::GetSavePath(i), text)); }
    std::string Read(int i) {
        std::string t;
        Storage::ReadAllText(SaveLevels::GetSavePath(i), t);
        return t;
    }
    bool Exists(int i) { return Storage::Exists(SaveLevels::GetSavePath(i)); }
    // Reads the marker from file `i` and fails the test if the file is not a whole document. It
    // uses EXPECT because the fatal ASSERT macros return without a value and so do not compile in
    // a function that returns one.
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
    // Builds document text from list entries given without the surrounding brackets: entries
    // separated by commas go in as they are, and an empty argument gives an empty list.
    static std::string Doc(const std::string& levels, const std::string& position = R"({"x": 0, "y": 0, "z": 0})") {
        return R"({"saveTime": "t", "worldMapSelectorPosition": )" + position + R"(, "levels": [)" + levels + "]}";
    }
};

TEST_F(SaveLevelsTest, TheFirstSavesCreateFileOneThenItsFirstBackup) {
    OpenMap();
    SaveWithSelectorAt(2);
    EXPECT_TRUE(Exists(1));
    EXPECT_FALSE(Exists(2)) << "a fresh installation has no backup yet";
    // The whole text is kept, not just the marker, because the backup must equal the earlier file
    // byte for byte.
    const std::string first = Read(1);
    SaveWithSelectorAt(4);
    EXPECT_EQ(Read(2), first) << "save2 is a copy of the first save";
    EXPECT_EQ(SavedX(1), 4);
    EXPECT_FALSE(Exists(3));
}

TEST_F(SaveLevelsTest, ElevenSavesKeepTheTenNewestNewestFirst) {
    const test::ScratchInMemory scratch;
    OpenMap();
    for (int i = 1; i <= 11; ++i) SaveWithSelectorAt(float(i));
    // After eleven saves file f holds save 12 - f: save1 holds 11, save10 holds 2, and the very
    // first save has dropped off the end.
    for (int f = 1; f <= 10; ++f) EXPECT_EQ(SavedX(f), float(12 - f)) << "save" << f;
    EXPECT_FALSE(Exists(11));
}

TEST_F(SaveLevelsTest, OneBackupWritesOnlyFileOne) {
    // The count includes file 1 itself, so 1 means that no older copy is kept.
    OpenMap("", 1);
    SaveWithSelectorAt(2);
    SaveWithSelectorAt(6);
    EXPECT_FALSE(Exists(2));
    EXPECT_EQ(SavedX(1), 6);
}

TEST_F(SaveLevelsTest, AnUnusableBackupCountIsKeptInRange) {
    OpenMap("", 0);
    EXPECT_EQ(Saver()->saveFileBackups, 1);
    EXPECT_TRUE(world->LogContains("saveFileBackups 0 is outside 1..99"));
}

TEST_F(SaveLevelsTest, TheSaveListsEveryNodeInMapOrder) {
    OpenMap();
    // Both flags are set on "b" alone, so the two entries below cannot be confused. The one flag
    // that is true for "a" comes from its being the start node.
    Node("b")->isCompleted = true;
    Node("b")->isCollectibleCollected = true;
    ASSERT_TRUE(Saver()->Save());
    Save s;
    std::string error;
    ASSERT_TRUE(SaveFromText(Read(1), s, error)) << error;
    ASSERT_EQ(s.levels.size(), 2u);
    EXPECT_EQ(s.levels[0], (LevelSave{"a", 0, true, false, false})) << "a starting level counts as revealed";
    EXPECT_EQ(s.levels[1], (LevelSave{"b", 0, false, true, true}));
    EXPECT_FALSE(s.saveTime.empty());
}

// Where loading ends up with files 1..n in various states. Each case lists the files before the map
// opens and what "b" should be afterwards.
TEST_F(SaveLevelsTest, LoadingFallsBackThroughUnreadableFiles) {
    // The two documents set different flags on "b", so the flags after loading tell which file was
    // used.
    const std::string bDone = Doc(R"({"id": "b", "isCompleted": true})");
    const std::string bAtom = Doc(R"({"id": "b", "isCollectibleCollected": true})");
    // Spaces after the closing brace are legal JSON, so this document is refused for its size, not
    // its content. The padding alone fills the limit and the document itself takes the text past
    // it.
    const std::string big = Doc(R"({"id": "b", "isCompleted": true})") + std::string(SaveLevels::kMaxSaveFileBytes, ' ');
    // File 1 decides whether there is anything to load: with it missing, a good save2 is not used,
    // but once it exists and cannot be read, the search goes on through the higher numbers and
    // past holes. It ends at the backup count, so the good file 11 in the last case is not
    // reached.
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
        // The test framework runs these once around the whole test, while each case needs its own
        // world and an empty data directory. A save1 left by an earlier case would spoil "only a
        // backup".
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
        // This holds for "only a backup" alone. A missing file 1 is the normal state of a new game
        // and is not logged, while an unreadable one is.
        if (!c.loaded && c.files.front().first != 1) {
            EXPECT_TRUE(Log::History().empty()) << "no file 1: silence";
        }
    }
}

TEST_F(SaveLevelsTest, EntriesTakeTheLastUntakenNodeWithTheirId) {
    // Three nodes share the id "twin"; the save has entries in order first, second.
    const std::string twins = NodeText("T1", "twin", {10, 0}) + NodeText("T2", "twin", {12, 0}) +
                              NodeText("T3", "twin", {14, 0});
    // Each entry searches the nodes from the end of the map order and takes the first one with its
    // id that no earlier entry took. The first "twin" entry gets T3, the second gets T2, and T1 is
    // left over.
    Write(1, Doc(R"({"id": "twin", "isCompleted": true}, {"id": "twin", "isCollectibleCollected": true},
                   {"id": "ghost", "isCompleted": true}, {"id": "b", "isCompleted": true})"));
    OpenMap(twins);
    // Looks nodes up by object name, because the shared id cannot tell the three apart.
    auto node = [&](const char* name) { return engine().FindByName(name)->GetComponent<LevelNode>(); };
    EXPECT_TRUE(node("T3")->isCompleted && !node("T3")->isCollectibleCollected) << "the first entry, last node";
    EXPECT_TRUE(node("T2")->isCollectibleCollected && !node("T2")->isCompleted) << "the second entry, the next";
    EXPECT_FALSE(node("T1")->isCompleted || node("T1")->isCollectibleCollected) << "no entry names it: unchanged";
    EXPECT_TRUE(world->LogContains("No target found for ID: ghost"));
    EXPECT_TRUE(Node("b")->isCompleted) << "an unknown id does not stop the rest";
}

TEST_F(SaveLevelsTest, ASecondEntryForAOneNodeIdIsReported) {
    // The first entry takes the one node, so the second finds none left and is reported like an
    // unknown id. Its collectible flag is dropped, not merged into the node.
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
    EXPECT_TRUE(Saver()->isLevelDataLoaded);

    // Moves the selector off the origin first, so that standing there afterwards can only be the
    // work of Load.
    Selector()->transform().SetPosition({8, 8, 0});
    SaveLevels::ForgetLatestSave();
    Write(1, "{}");
    Saver()->Load();
    EXPECT_EQ(Selector()->position(), (Vec3{0, 0, 0})) << "a missing position reads as the origin";
}

TEST_F(SaveLevelsTest, ASelectorPositionOffTheMapIsBroughtBack) {
    // A map far smaller than the one the save came from.
    Write(1, Doc("", R"({"x": 4000, "y": -30, "z": 0})"));
    // OpenMap would set bounds of -100 to 100, so this test writes a map without them. The saved x
    // of 4000 comes back to 2 and the y of -30 to 0.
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
    // File 1 is replaced behind the saver's back with a document that sets the other flag, so the
    // flags on "b" show whether memory or file was used.
    Write(1, Doc(R"({"id": "b", "isCollectibleCollected": true})"));
    // Cleared so that a true value after Load must come from a document and not from the node's
    // earlier state.
    Node("b")->isCompleted = false;
    Saver()->Load();
    EXPECT_TRUE(Node("b")->isCompleted) << "the in-memory document wins";
    EXPECT_FALSE(Node("b")->isCollectibleCollected);

    SaveLevels::ForgetLatestSave();  // as at the start of the next run
    Saver()->Load();
    EXPECT_TRUE(Node("b")->isCollectibleCollected);
}

// ForgetLatestSave is deliberately absent here: the change of data directory alone must keep the
// remembered document from being used.
TEST_F(SaveLevelsTest, TheDocumentInMemoryBelongsToItsDataDirectory) {
    OpenMap();
    Node("b")->isCompleted = true;
    ASSERT_TRUE(Saver()->Save());
    engine().UnloadSceneAsync("scenes/world-map");
    world->Step();
    // Another data directory (another player's, a test's): its own files count, not this run's save.
    Storage::SetDataDirectory(world->dataDir() + "/elsewhere");
    Write(1, Doc(R"({"id": "b", "isCollectibleCollected": true})"));
    Open();
    EXPECT_FALSE(Node("b")->isCompleted);
    EXPECT_TRUE(Node("b")->isCollectibleCollected);
}

// Saves that cannot write file 1, each tried three times over a full set of files: no file changes,
// and the state just reached (the level won) stays on the map.
TEST_F(SaveLevelsTest, SavesThatCannotWriteFileOneChangeNoFileAndKeepTheNewState) {
    namespace fs = std::filesystem;
    // Each `setUp` runs after ten good saves, when file 1 already exists. They are plain function
    // pointers, so the lambdas capture nothing and ask for the save path when they run, after the
    // case's own SetUp.
    const struct {
        const char* name;
        void (*setUp)();
        const char* log;
    } cases[] = {
        {"a full disk", [] {
             // Refuses just the write step of file 1 and lets the steps for the backups pass, so a
             // saver that moved the backups before finding out would be seen in the file
             // comparison.
             Storage::SetFaultHook([](const std::string& path, const char* step) {
                 return !(path == SaveLevels::GetSavePath(1) && std::string(step) == "write");
             });
         }, "Saving stopped: cannot write "},
        {"a folder named save1.json", [] {
             // The regular file left by the ten saves has to go first, since a folder cannot be
             // created under a name that a file holds.
             fs::remove(SaveLevels::GetSavePath(1));
             fs::create_directories(SaveLevels::GetSavePath(1));
         }, "cannot be replaced, it is a folder"},
        {"an unreadable save1.json", [] {
             Storage::SetFaultHook([](const std::string& path, const char* step) {
                 return !(path == SaveLevels::GetSavePath(1) && std::string(step) == "read");
             });
         }, "cannot be replaced, Input/output error"},
        {"an oversized save1.json", [] {
             // One byte over the limit of 16777216, which gives the 16777217 in the expected
             // message.
             test::WriteText(SaveLevels::GetSavePath(1), std::string(SaveLevels::kMaxSaveFileBytes + 1, ' '));
         }, "cannot be replaced, it is 16777217 bytes long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OpenMap();
        // Fills all ten slots with different markers, so that a shift by even one place changes
        // the comparison below.
        for (int i = 1; i <= 10; ++i) SaveWithSelectorAt(float(i));
        c.setUp();
        // Read past the storage, whose reads the fault hook may refuse.
        auto files = [] {
            std::vector<std::string> all;
            for (int i = 1; i <= 10; ++i)
                all.push_back(fs::is_regular_file(SaveLevels::GetSavePath(i)) ? test::ReadText(SaveLevels::GetSavePath(i)) : "-");
            return all;
        };
        const std::vector<std::string> before = files();
        Node("b")->isCompleted = true;
        // Repeated tries matter: if each failed save still moved the backups by one, three of them
        // would push out three good states.
        for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(Saver()->Save());
        Storage::SetFaultHook(nullptr);
        EXPECT_EQ(files(), before);
        EXPECT_TRUE(world->LogContains(c.log));
        // The return to the map loads again after saving: the won level must not revert.
        Node("b")->isCompleted = false;
        // File 1 does not hold the completed "b", so only the document that the failed save left
        // in memory can restore the flag.
        Saver()->Load();
        EXPECT_TRUE(Node("b")->isCompleted);
    }
}

TEST_F(SaveLevelsTest, TheNextSaveWritesWhatAFailedOneKeptInMemory) {
    OpenMap();
    SaveWithSelectorAt(2);
    // Refuses the flush step for whatever file it is asked about, so the save cannot complete even
    // a backup copy.
    Storage::SetFaultHook([](const std::string&, const char* step) { return std::string(step) != "flush"; });
    Node("b")->isCompleted = true;
    EXPECT_FALSE(Saver()->Save());
    Storage::SetFaultHook(nullptr);
    // A later visit of the map starts from the document in memory and saves it.
    engine().UnloadSceneAsync("scenes/world-map");
    world->Step();
    Open();
    // The map was opened anew and file 1 still holds the save made before "b" was completed. The
    // flag can therefore reach this save only through the document in memory.
    ASSERT_TRUE(Saver()->Save());
    SaveLevels::ForgetLatestSave();
    Node("b")->isCompleted = false;
    Saver()->Load();
    EXPECT_TRUE(Node("b")->isCompleted) << "file 1 holds the state the failed save could not write";
}

// A slot whose file cannot be replaced (a folder under its name) or read (far too large) is left as it
// is; the others move past it and file 1 keeps being written.
TEST_F(SaveLevelsTest, ABackupSlotThatCannotBeTakenIsSkippedWithOneWarning) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        void (*block)(const std::string& path);
        const char* warning;
    } cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directories(path + "/inside"); }, "it is a folder"},
        {"an oversized file", [](const std::string& path) {
             test::WriteText(path, std::string(SaveLevels::kMaxSaveFileBytes + 1, '{'));
         }, "bytes long"},
        {"a file that cannot be replaced", [](const std::string& path) {
             // The hook outlives this call, so it captures the path by value. Only the final
             // rename onto the slot is refused; writing and flushing for it still pass.
             Storage::SetFaultHook([path](const std::string& p, const char* step) {
                 return !(p == path && std::string(step) == "rename");
             });
         }, "cannot be replaced and is skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OpenMap();
        c.block(SaveLevels::GetSavePath(3));
        // With slot 3 blocked the row of files is 1, 2, 4, 5, 6. After the third save they hold 3,
        // 2, 1 in slots 1, 2 and 4; after the fifth, 5, 4, 3, 2, 1 in slots 1, 2, 4, 5 and 6.
        for (int i = 1; i <= 5; ++i) SaveWithSelectorAt(float(i));
        Storage::SetFaultHook(nullptr);
        EXPECT_EQ(SavedX(1), 5);
        EXPECT_EQ(SavedX(2), 4);
        EXPECT_EQ(SavedX(4), 3) << "the file meant for slot 3 goes past it";
        EXPECT_EQ(SavedX(5), 2);
        EXPECT_EQ(SavedX(6), 1);
        // Slot 3 is in the way of several of the five saves, but the warning must appear once and
        // not with each of them.
        EXPECT_EQ(world->CountLog("Backup save file " + SaveLevels::GetSavePath(3)), 1);
        EXPECT_TRUE(world->LogContains(c.warning));
        if (std::string(c.name) == "an oversized file") {
            EXPECT_EQ(fs::file_size(SaveLevels::GetSavePath(3)), SaveLevels::kMaxSaveFileBytes + 1) << "left in place";
        } else if (std::string(c.name) == "a folder") {
            EXPECT_TRUE(fs::is_directory(SaveLevels::GetSavePath(3) + "/inside")) << "left in place";
        }
    }
}

TEST_F(SaveLevelsTest, OnlyBackupsLeftStartsANewGameWithAWarningNamingTheNewest) {
    Write(2, "{ broken");
    Write(3, Doc(R"({"id": "b", "isCompleted": true})"));
    Write(5, Doc(""));
    // Asked twice on purpose, to show that the warning is not repeated. The answer depends on file
    // 1 alone; the backups are read just to name one. save2 is broken and save5 is older, so the
    // message names save3.
    EXPECT_FALSE(SaveLevels::SaveFileExists());
    EXPECT_FALSE(SaveLevels::SaveFileExists());
    EXPECT_EQ(world->CountLog("There is no " + SaveLevels::GetSavePath(1) + ", but there is the backup " +
                              SaveLevels::GetSavePath(3)),
              1)
        << "the newest backup that reads, once a run";
    std::filesystem::remove(SaveLevels::GetSavePath(2));
    std::filesystem::remove(SaveLevels::GetSavePath(3));
    std::filesystem::remove(SaveLevels::GetSavePath(5));
    Log::ClearHistory();
    EXPECT_FALSE(SaveLevels::SaveFileExists());
    EXPECT_TRUE(Log::History().empty()) << "a first run has nothing to say";
}

TEST_F(SaveLevelsTest, SomethingUnreadableUnderTheNameOfFileOneFallsBackToTheBackups) {
    namespace fs = std::filesystem;
    // Written once for both cases: this loop does not reset the world, so the backup stays while
    // the thing under the name of file 1 changes.
    Write(2, Doc(R"({"id": "b", "isCompleted": true})"));
    const struct {
        const char* name;
        void (*make)(const std::string& path);
        const char* log;
    } cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directories(path); }, "it is a folder"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "it is a FIFO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(SaveLevels::GetSavePath(1));
        // Something that exists under the name counts here even if it cannot be read. A FIFO has
        // to be recognised by its type before it is opened, because opening one for reading
        // normally waits until a writer appears.
        EXPECT_TRUE(SaveLevels::SaveFileExists()) << "the map opens rather than a new game over the progress";
        OpenMap();
        EXPECT_TRUE(Node("b")->isCompleted);
        EXPECT_TRUE(world->LogContains("Skipped save file " + SaveLevels::GetSavePath(1) + ": " + c.log));
        // Unloading lets OpenMap load again in the next pass, and removing the folder or FIFO
        // below frees the name for the next case.
        engine().UnloadSceneAsync("scenes/world-map");
        world->Step();
        fs::remove(SaveLevels::GetSavePath(1));
    }
}

TEST_F(SaveLevelsTest, BrokenFilesAreNamedWithTheLineAndColumnInTheGamesWords) {
    Write(1, "{\n  \"levels\": [\n    {\"id\": \"b\", }\n  ]\n}");
    // The mark at the start is accepted and takes up no column. The document is 25 characters
    // long, so the second mark is reported in column 26.
    Write(2, "\xEF\xBB\xBF{\"levels\": [{\"id\": \"b\"}]}\xEF\xBB\xBF");
    // The control character in column 22 comes before the invalid byte 0xFF and is the one
    // reported. It is spelled out as \x01 in the message, since neither byte may reach the log
    // raw.
    Write(3, std::string("{\"levels\": [{\"id\": \"b\x01\xff\"}]}"));
    OpenMap();
    EXPECT_TRUE(world->LogContains("Skipped save file " + SaveLevels::GetSavePath(1) + ":3:17: unexpected '}'"));
    EXPECT_TRUE(world->LogContains(SaveLevels::GetSavePath(2) + ":1:26: an invisible byte-order mark (\\uFEFF)"));
    EXPECT_TRUE(world->LogContains(SaveLevels::GetSavePath(3) + ":1:22: control character \\x01 inside quoted text"));
    // Goes through the whole log, not just the three expected messages, so that neither the JSON
    // library's own wording nor a byte outside printable ASCII gets into another line.
    for (const auto& m : Log::History()) {
        EXPECT_EQ(m.text.find("json.exception"), std::string::npos) << m.text;
        for (unsigned char ch : m.text) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "a raw byte in: " << m.text;
    }
}

}  // namespace
}  // namespace pel
