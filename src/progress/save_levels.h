#pragma once
// The world map's progress file, on the "LevelNodes" root next to LevelNodeInfo and LevelAccessibility.
//
// Every Save writes the whole document to save1.json in the per-user data directory, after shifting the
// older copies up by one (save9 -> save10, ..., save1 -> save2). Each copy and the write of file 1 replace
// their target atomically, so whenever a save is cut short (a crash, a full disk) every file is either
// its old or its new content: file 1 holds the newest or the previous document, and the next load falls
// back through the backups if it cannot read it.
//
// The last document written in this run is kept in memory and preferred over the files from then on.
// It belongs to the file it was written to, so pointing the game at another data directory (tests,
// --data-dir) does not carry it over.
//
// The world map is loaded anew on every visit, so a SaveLevels lives for one visit; the statics live
// for the whole run.
#include <optional>
#include <string>

#include "core/object.h"
#include "progress/level_save.h"

namespace pel {

class LevelNode;
class LevelNodeInfo;

class SaveLevels : public Component {
public:
    static constexpr const char* saveFileName = "save";
    static constexpr const char* saveFileExtension = ".json";
    // Save files larger than this are not read: no real map comes near it.
    static constexpr size_t kMaxSaveFileBytes = 16u << 20;
    static constexpr int kMaxSaveFileBackups = 99;

    // The world-map selector, whose position is saved and restored (set on the scene object).
    Ref<GameObject> selector;
    Ref<LevelNodeInfo> levelNodeInfo;
    // Numbered files kept, the newest included (set on the scene object; 1 to 99).
    int saveFileBackups = 10;
    std::string saveFilePath;
    // The last document written during this run, if any.
    static std::optional<std::string> latestSaveJSON;
    bool isLevelDataLoaded = false;

    // The path of save file number i (1 is the newest).
    static std::string GetSavePath(int i);
    // True when save file number 1 exists.
    static bool SaveFileExists();

    // Writes the present state. False (with an error logged) when a copy or the write fails; the steps
    // before the failure stay done.
    bool Save();
    // Applies the newest readable document to the world map.
    void Load();
    pel::Save CreateSaveObject() const;
    LevelSave CreateLevelSaveObject(const LevelNode& levelNode) const;

    // Forgets the in-memory document, as at the start of a run (tools and tests).
    static void ForgetLatestSave();

    void OnCreate() override;
    void OnStart() override;

private:
    // The document to apply: the in-memory one, else the newest readable file; none when there is none.
    std::optional<pel::Save> ReadNewest();
    static std::string& latestSavePath();
};

}  // namespace pel
