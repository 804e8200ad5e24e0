#pragma once
// The world map's progress file, on the "LevelNodes" root next to LevelNodeInfo and LevelAccessibility.
//
// Every Save writes the whole document to save1.json in the per-user data directory, after shifting the
// older copies up by one (save9 -> save10, ..., save1 -> save2). The new document is written and flushed
// to its temporary file before anything moves, so a save that cannot be written at all changes no file.
// Each copy and the final rename of file 1 replace their target atomically, so whenever a save is cut
// short (a crash) every file is either its old or its new content: file 1 holds the newest or the
// previous document, and the next load falls back through the backups if it cannot read it.
//
// A backup that cannot be read or replaced (a folder under its name, a file far too large) is left as it
// is and skipped, with one warning a run; the files around it move past it. File 1 is only replaced when
// what it holds can become backup 2.
//
// The last document of this run is kept in memory before any file is touched, and preferred over the
// files from then on: a failed save loses nothing this run, and the next save writes it again. It
// belongs to the file it was written to, so pointing the game at another data directory (tests,
// --data-dir) does not carry it over.
//
// The world map is loaded anew on every visit, so a SaveLevels lives for one visit; the statics live
// for the whole run.
#include <optional>
#include <string>
#include <vector>

#include "core/object.h"
#include "core/storage.h"
#include "progress/level_save.h"

namespace pel {

class LevelNode;
class LevelNodeInfo;

class SaveLevels : public Component {
public:
    static constexpr const char* saveFileName = "save";
    static constexpr const char* saveFileExtension = ".json";
    // Save files larger than this are not read, nor copied along the backups: no real map comes near it.
    static constexpr uint64_t kMaxSaveFileBytes = Storage::kMaxFileBytes;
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
    // True when something is there under the name of save file 1 (a broken file or a folder too: the
    // world map then falls back through the backups). When there is nothing but backups, a warning names
    // the newest, once a run.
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
    // One numbered file taking part in a save's shift: its text before the save (none: no file), and
    // whether the shift replaced it.
    struct BackupSlot {
        int number;
        std::optional<std::string> text;
        bool written = false;
    };
    // The files that move, read whole; false when file 1 is there but cannot be read.
    bool ReadBackupChain(std::vector<BackupSlot>& chain, std::string& error) const;
    // Copies each slot's text over the next, oldest first, skipping a slot that cannot be replaced.
    void ShiftBackups(std::vector<BackupSlot>& chain) const;
    // Puts back what the shift replaced.
    void RestoreBackups(const std::vector<BackupSlot>& chain) const;
    static void WarnIfOnlyBackups();
    static std::string& latestSavePath();
};

}  // namespace pel
