#pragma once
// The progress file of the world map: the state of every level node, in save1.json in the per-user
// data directory. SaveLevels sits on the world map's "LevelNodes" root next to LevelNodeInfo.
//
// Placeholder until the save file is built: Save writes one file (no numbered backups, no in-memory
// copy) and Load applies the node flags of that one file. The full class replaces this one.
#include <string>

#include "core/object.h"

namespace pel {

class LevelNodeInfo;

class SaveLevels : public Component {
public:
    static constexpr const char* saveFileName = "save";
    static constexpr const char* saveFileExtension = ".json";

    Ref<LevelNodeInfo> levelNodeInfo;
    std::string saveFilePath;
    bool isLevelDataLoaded = false;

    // The path of save file number i (1 is the newest).
    static std::string GetSavePath(int i);
    // True when save file number 1 exists.
    static bool SaveFileExists();

    void Save();
    void Load();

    void OnCreate() override;
    void OnStart() override;
};

}  // namespace pel
