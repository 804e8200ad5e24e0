#include "progress/save_levels.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "core/log.h"
#include "core/registry.h"
#include "core/storage.h"
#include "worldmap/level_node_info.h"
#include "worldmap/world_map_selector.h"

namespace pel {

std::optional<std::string> SaveLevels::latestSaveJSON;

PEL_REGISTER_COMPONENT(SaveLevels) {
    type.Field("selector", &SaveLevels::selector);
    type.Field("saveFileBackups", &SaveLevels::saveFileBackups);
    type.State("saveFilePath", [](const SaveLevels& s) { return s.saveFilePath; });
    type.State("isLevelDataLoaded", [](const SaveLevels& s) { return s.isLevelDataLoaded; });
}

namespace {

// Each problem with a save file is said once per run: the world map saves several times a visit.
bool FirstTime(const std::string& what) {
    static std::set<std::string> said;
    return said.insert(what).second;
}

// Something is there under the name, be it a file or not (a folder, a FIFO).
bool AnythingAt(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::status(path, ec));
}

}  // namespace

std::string& SaveLevels::latestSavePath() {
    static std::string path;
    return path;
}

std::string SaveLevels::GetSavePath(int i) {
    return Storage::PathInData(std::string(saveFileName) + std::to_string(i) + saveFileExtension);
}

bool SaveLevels::SaveFileExists() {
    // A folder or a broken file under the name still means there was progress: the world map opens and
    // falls back through the backups, instead of a new game starting over it.
    if (AnythingAt(GetSavePath(1))) return true;
    WarnIfOnlyBackups();
    return false;
}

void SaveLevels::WarnIfOnlyBackups() {
    // A new game starts, as on a first run; but a player who lost file 1 must learn that a backup is
    // there to be put back. The newest backup that reads well is named, else the newest there is.
    std::string newest, newestReadable;
    for (int i = 2; i <= kMaxSaveFileBackups && newestReadable.empty(); ++i) {
        const std::string path = GetSavePath(i);
        std::string text, error;
        const Storage::Read read = Storage::ReadFile(path, text);
        if (read == Storage::Read::Missing) continue;
        if (newest.empty()) newest = path;
        pel::Save doc;
        if (read == Storage::Read::Ok && SaveFromText(text, doc, error)) newestReadable = path;
    }
    const std::string backup = newestReadable.empty() ? newest : newestReadable;
    if (backup.empty() || !FirstTime("only backups in " + Storage::dataDirectory())) return;
    Log::Warning("There is no " + GetSavePath(1) + ", but there is the backup " + backup +
                 ": a new game starts. To go on from the backup, quit and copy it to " + GetSavePath(1));
}

// Text and path are a pair: ReadNewest uses the text only while the path matches, so both are
// dropped together.
void SaveLevels::ForgetLatestSave() {
    latestSaveJSON.reset();
    latestSavePath().clear();
}

void SaveLevels::OnCreate() {
    levelNodeInfo = GetComponent<LevelNodeInfo>();
    saveFilePath = GetSavePath(1);
    isLevelDataLoaded = false;
    // For example 0 becomes 1 and 150 becomes 99. With 1 the shift loop in Save does not run, so
    // only file 1 is kept.
    if (saveFileBackups < 1 || saveFileBackups > kMaxSaveFileBackups) {
        const int fixed = std::clamp(saveFileBackups, 1, kMaxSaveFileBackups);
        Log::Warning("SaveLevels on '" + gameObject()->name() + "': saveFileBackups " + std::to_string(saveFileBackups) +
                     " is outside 1.." + std::to_string(kMaxSaveFileBackups) + "; keeping " + std::to_string(fixed));
        saveFileBackups = fixed;
    }
}

void SaveLevels::OnStart() {
    if (!isLevelDataLoaded) Load();
    // With no readable save the map starts from scratch, which still opens its starting levels: a player
    // whose every save file broke is not left in front of a map with nothing to play.
    if (!isLevelDataLoaded && levelNodeInfo) levelNodeInfo->UpdateAccessibilityAndVisuals();
}

LevelSave SaveLevels::CreateLevelSaveObject(const LevelNode& levelNode) const {
    LevelSave s;
    s.id = levelNode.id;
    s.version = levelNode.version;
    s.accessibilityTransitionPlayed = levelNode.accessibilityTransitionPlayed;
    s.isCompleted = levelNode.isCompleted;
    s.isCollectibleCollected = levelNode.isCollectibleCollected;
    s.hintsUsed = levelNode.hintsUsed;
    return s;
}

pel::Save SaveLevels::CreateSaveObject() const {
    pel::Save doc;
    doc.saveTime = LocalDateTimeText();
    if (selector) {
        // The cell it stands on or is moving to, never a point in the middle of a move or a shake.
        const auto* s = selector->GetComponent<WorldMapSelector>();
        doc.worldMapSelectorPosition = s ? s->RestingPosition() : selector->position();
    }
    if (levelNodeInfo)
        for (const auto& node : levelNodeInfo->GetLevelNodes())
            if (node) doc.levels.push_back(CreateLevelSaveObject(*node));
    return doc;
}

bool SaveLevels::Save() {
    const std::string text = SaveToText(CreateSaveObject());
    // The newest state is kept first: whatever becomes of the files, the rest of this run goes on from
    // it (the level just won stays won), and the next save writes it again.
    latestSaveJSON = text;
    latestSavePath() = saveFilePath;
    const std::string retry = "; the progress is kept for this run and written at the next save";

    // The new document is on disk before any backup moves, so a save that cannot be written (a full
    // disk, a read-only folder) leaves every file as it was.
    PendingWrite newest;
    std::string error;
    if (!newest.Prepare(saveFilePath, text, &error)) {
        Log::Error("Saving stopped: " + error + retry);
        return false;
    }
    std::vector<BackupSlot> chain;
    if (!ReadBackupChain(chain, error)) {
        Log::Error("Saving stopped: " + error + retry);
        return false;
    }
    ShiftBackups(chain);
    if (!newest.Commit(&error)) {
        // Every file the shift replaced gets its old text back: a failed save costs no backup.
        RestoreBackups(chain);
        Log::Error("Saving stopped: " + error + retry);
        return false;
    }
    return true;
}

bool SaveLevels::ReadBackupChain(std::vector<BackupSlot>& chain, std::string& error) const {
    // Everything that moves is read before anything is written, so no read can fail half-way through
    // the shift, and a failed save can put every file back as it was.
    chain.clear();
    for (int b = 1; b <= saveFileBackups; ++b) {
        const std::string path = GetSavePath(b);
        std::string text, reason;
        const Storage::Read read = Storage::ReadFile(path, text, &reason);
        if (read == Storage::Read::Missing) {
            chain.push_back({b, std::nullopt});
        } else if (read == Storage::Read::Ok) {
            chain.push_back({b, std::move(text)});
        } else if (b == 1) {
            // File 1 is replaced only when what it holds can go on as backup 2: an unreadable file, a
            // huge one or a folder under its name is left for the player to see.
            error = path + " cannot be replaced, " + reason;
            return false;
        } else if (FirstTime("stuck " + path)) {
            // A backup that cannot be read is left where it is and skipped, so nothing it holds is lost
            // and the slots around it still move.
            Log::Warning("Backup save file " + path + " is left as it is and skipped: " + reason);
        }
    }
    return true;
}

void SaveLevels::ShiftBackups(std::vector<BackupSlot>& chain) const {
    // Oldest first: each slot takes the text of the slot below it in the chain.
    size_t j = chain.size() - 1;
    while (j >= 1) {
        const BackupSlot& from = chain[j - 1];
        if (!from.text) {
            --j;
            continue;
        }
        std::string error;
        if (Storage::WriteAllText(GetSavePath(chain[j].number), *from.text, &error)) {
            chain[j].written = true;
            --j;
            continue;
        }
        // This slot cannot be replaced (a folder under its name). What it held has already moved up one
        // slot, or was the oldest, so the text meant for it goes to the next slot up instead.
        if (FirstTime("stuck " + GetSavePath(chain[j].number)))
            Log::Warning("Backup save file " + GetSavePath(chain[j].number) + " cannot be replaced and is skipped: " +
                         error);
        chain.erase(chain.begin() + std::ptrdiff_t(j));
        if (j >= chain.size()) --j;
    }
}

void SaveLevels::RestoreBackups(const std::vector<BackupSlot>& chain) const {
    for (const BackupSlot& slot : chain) {
        if (!slot.written) continue;
        const std::string path = GetSavePath(slot.number);
        std::string error;
        if (slot.text) {
            if (!Storage::WriteAllText(path, *slot.text, &error))
                Log::Error("Could not put back the backup " + path + ": " + error);
        } else {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
    }
}

std::optional<pel::Save> SaveLevels::ReadNewest() {
    pel::Save doc;
    std::string error;
    if (latestSaveJSON && !latestSaveJSON->empty() && latestSavePath() == saveFilePath) {
        if (SaveFromText(*latestSaveJSON, doc, error)) return doc;
        Log::Error("The save kept in memory cannot be read (" + error + "); reading the files");
    }
    if (!AnythingAt(saveFilePath)) return std::nullopt;
    for (int i = 1; i <= saveFileBackups; ++i) {
        const std::string path = GetSavePath(i);
        std::string text, why;
        const Storage::Read read = Storage::ReadFile(path, text, &why);
        if (read == Storage::Read::Missing) continue;
        if (read != Storage::Read::Ok) {
            Log::Warning("Skipped save file " + path + ": " + why);
            continue;
        }
        if (SaveFromText(text, doc, error, path)) return doc;
        Log::Warning("Skipped save file " + error);
    }
    Log::Info("No valid save files found, skipped loading...");
    return std::nullopt;
}

// Leaves the map and isLevelDataLoaded untouched when there is no document; OnStart relies on that
// flag to decide whether to open the starting levels. The position must be set before
// KeepWithinBounds, which works on where the selector then stands.
void SaveLevels::Load() {
    std::optional<pel::Save> doc = ReadNewest();
    if (!doc) return;
    if (levelNodeInfo) levelNodeInfo->SetLevelNodeStates(doc->levels);
    if (selector) {
        selector->SetPosition(doc->worldMapSelectorPosition);
        // A position from an old map may lie outside this one; keep the selector where it can move.
        if (auto* s = selector->GetComponent<WorldMapSelector>()) s->KeepWithinBounds();
    }
    isLevelDataLoaded = true;
}

}  // namespace pel
