#include "progress/save_levels.h"

#include "core/json.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/storage.h"
#include "worldmap/level_node_info.h"

namespace pel {

PEL_REGISTER_COMPONENT(SaveLevels) {
    type.State("saveFilePath", [](const SaveLevels& s) { return s.saveFilePath; });
    type.State("isLevelDataLoaded", [](const SaveLevels& s) { return s.isLevelDataLoaded; });
}

std::string SaveLevels::GetSavePath(int i) {
    return Storage::PathInData(std::string(saveFileName) + std::to_string(i) + saveFileExtension);
}

bool SaveLevels::SaveFileExists() { return Storage::Exists(GetSavePath(1)); }

void SaveLevels::OnCreate() {
    levelNodeInfo = GetComponent<LevelNodeInfo>();
    saveFilePath = GetSavePath(1);
    isLevelDataLoaded = false;
}

void SaveLevels::OnStart() {
    if (!isLevelDataLoaded) Load();
}

void SaveLevels::Save() {
    Json doc = Json::object();
    doc["saveTime"] = LocalDateTimeText();
    doc["worldMapSelectorPosition"] = {{"x", 0.0}, {"y", 0.0}, {"z", 0.0}};
    Json levels = Json::array();
    if (levelNodeInfo)
        for (auto& n : levelNodeInfo->GetLevelNodes())
            if (n)
                levels.push_back({{"id", n->id},
                                  {"version", n->version},
                                  {"accessibilityTransitionPlayed", n->accessibilityTransitionPlayed},
                                  {"isCompleted", n->isCompleted},
                                  {"isCollectibleCollected", n->isCollectibleCollected}});
    doc["levels"] = levels;
    std::string error;
    if (!Storage::WriteAllText(saveFilePath, DumpJson(doc), &error))
        Log::Error("Could not write " + saveFilePath + ": " + error);
}

void SaveLevels::Load() {
    std::string text, error;
    Json doc;
    if (!Storage::ReadAllText(saveFilePath, text) || !ParseJson(text, doc, error) || !doc.is_object()) return;
    if (levelNodeInfo && doc.contains("levels") && doc["levels"].is_array())
        for (auto& entry : doc["levels"]) {
            if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
            LevelNode* n = levelNodeInfo->GetLevelNodeById(entry["id"].get<std::string>());
            if (!n) continue;
            auto flag = [&](const char* key, bool& out) {
                if (entry.contains(key) && entry[key].is_boolean()) out = entry[key].get<bool>();
            };
            flag("accessibilityTransitionPlayed", n->accessibilityTransitionPlayed);
            flag("isCompleted", n->isCompleted);
            flag("isCollectibleCollected", n->isCollectibleCollected);
        }
    isLevelDataLoaded = true;
}

}  // namespace pel
