#include "progress/save_levels.h"

#include <algorithm>
#include <filesystem>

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

// Reads a file if it is there and of a sane size; the reason when it is there but unusable.
enum class FileRead { Missing, Unusable, Ok };

FileRead ReadSaveFile(const std::string& path, std::string& text, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return FileRead::Missing;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        why = "its size cannot be read";
        return FileRead::Unusable;
    }
    if (size > SaveLevels::kMaxSaveFileBytes) {
        why = "it is " + std::to_string(size) + " bytes long";
        return FileRead::Unusable;
    }
    if (!Storage::ReadAllText(path, text)) {
        why = "it cannot be read";
        return FileRead::Unusable;
    }
    return FileRead::Ok;
}

}  // namespace

std::string& SaveLevels::latestSavePath() {
    static std::string path;
    return path;
}

std::string SaveLevels::GetSavePath(int i) {
    return Storage::PathInData(std::string(saveFileName) + std::to_string(i) + saveFileExtension);
}

bool SaveLevels::SaveFileExists() { return Storage::Exists(GetSavePath(1)); }

void SaveLevels::ForgetLatestSave() {
    latestSaveJSON.reset();
    latestSavePath().clear();
}

void SaveLevels::OnCreate() {
    levelNodeInfo = GetComponent<LevelNodeInfo>();
    saveFilePath = GetSavePath(1);
    isLevelDataLoaded = false;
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
    // Oldest first, so that each copy reads a file the shift has not yet overwritten.
    for (int b = saveFileBackups; b >= 2; --b) {
        const std::string from = GetSavePath(b - 1);
        if (!Storage::Exists(from)) continue;
        std::string error;
        if (!Storage::Copy(from, GetSavePath(b), &error)) {
            Log::Error("Saving stopped: could not keep backup " + GetSavePath(b) + ": " + error);
            return false;
        }
    }
    latestSaveJSON = text;
    latestSavePath() = saveFilePath;
    std::string error;
    if (!Storage::WriteAllText(saveFilePath, text, &error)) {
        Log::Error("Saving stopped: could not write " + saveFilePath + ": " + error);
        return false;
    }
    return true;
}

std::optional<pel::Save> SaveLevels::ReadNewest() {
    pel::Save doc;
    std::string error;
    if (latestSaveJSON && !latestSaveJSON->empty() && latestSavePath() == saveFilePath) {
        if (SaveFromText(*latestSaveJSON, doc, error)) return doc;
        Log::Error("The save kept in memory cannot be read (" + error + "); reading the files");
    }
    if (!Storage::Exists(saveFilePath)) return std::nullopt;
    for (int i = 1; i <= saveFileBackups; ++i) {
        const std::string path = GetSavePath(i);
        std::string text, why;
        switch (ReadSaveFile(path, text, why)) {
            case FileRead::Missing: continue;
            case FileRead::Unusable: Log::Warning("Skipped save file " + path + ": " + why); continue;
            case FileRead::Ok: break;
        }
        if (SaveFromText(text, doc, error)) return doc;
        Log::Warning("Skipped save file " + path + ": " + error);
    }
    Log::Info("No valid save files found, skipped loading...");
    return std::nullopt;
}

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
