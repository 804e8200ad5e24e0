#pragma once
// The on-screen log and its log file. Every message of the game is appended to "log" in the data
// folder (LogFile); the latest few are kept for the screen: always errors, warnings and exceptions,
// other messages when they contain a part of `filterString` ("Beam|Level"; empty shows all). While the
// debug info is on (the "ShowDebugInfo" setting, or ToggleEnabled) they are drawn at the top left, grey
// on grey, and one line goes every 20 s of quiet.
//
// Messages logged before the log starts (the boot's own) are written to the file first, so the file
// holds the whole run.
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/object.h"
#include "diagnostics/log_file.h"

namespace pel {

class OnScreenLogOutput : public Component {
public:
    // ---- set on the scene object ----
    bool showOnlyOnMobile = false;
    bool openLogDir = false;  // ask the system to open the data folder at start
    int showLogSize = 3;
    std::string filterString;

    std::string logSavePath;
    float lastLogTime = 0;
    static inline float logClearTime = 20;
    std::vector<std::string> logList;
    static inline bool isEnabled = false;

    // Flips the on-screen log and the frame-rate readout, logs "Viewport logs: True" or "... False"
    // and stores the choice as the "ShowDebugInfo" setting, so that the options page agrees.
    static void ToggleEnabled();
    // The same, for a debug button's binding.
    void ToggleFromButton() { ToggleEnabled(); }
    // Reads "ShowDebugInfo" (1 shows the debug info).
    static void LoadEnabledSetting();
    // The same, for the options toggle's binding.
    void ReloadSetting() { LoadEnabledSetting(); }

    // The handling of one message (also what the listener calls).
    void HandleLog(const std::string& text, const std::string& stackTrace, LogType type);
    // Whether a message goes to the screen list.
    bool PassesFilter(const std::string& text, LogType type) const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    std::unique_ptr<LogFile> file_;
    int listener_ = 0;
    uint64_t settingsSeen_ = 0;
};

}  // namespace pel
