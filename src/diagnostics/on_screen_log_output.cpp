/*
 * Sends each log message to a file and, if it passes the filter, to a short list drawn on screen.
 * OnStart() opens the file, replays the messages logged earlier, then registers a listener that
 * feeds HandleLog() until OnDestroy() removes it. The static isEnabled is shared by all instances
 * and governs only drawing and expiry: messages are still written and listed while it is off.
 */
#include "diagnostics/on_screen_log_output.h"

#include <algorithm>

#include "core/application.h"
#include "core/engine.h"
#include "core/registry.h"
#include "core/storage.h"
#include "core/ui/immediate_ui.h"
#include "core/ui/operations.h"
#include "progress/settings.h"

namespace pel {

PEL_REGISTER_COMPONENT(OnScreenLogOutput) {
    type.Field("showOnlyOnMobile", &OnScreenLogOutput::showOnlyOnMobile);
    type.Field("openLogDir", &OnScreenLogOutput::openLogDir);
    type.Field("showLogSize", &OnScreenLogOutput::showLogSize);
    type.Field("filterString", &OnScreenLogOutput::filterString);
    type.State("isEnabled", [](const OnScreenLogOutput&) { return OnScreenLogOutput::isEnabled; });
    type.State("shown", [](const OnScreenLogOutput& o) { return int(o.logList.size()); });
}
PEL_REGISTER_OPERATION(OnScreenLogOutput, "ToggleEnabled", &OnScreenLogOutput::ToggleFromButton);
PEL_REGISTER_OPERATION(OnScreenLogOutput, "LoadEnabledSetting", &OnScreenLogOutput::ReloadSetting);

namespace {
constexpr const char* kShowDebugInfo = "ShowDebugInfo";
// The number of the first message no log file has seen (Log::MessagesKept counts): a log that starts
// later in the same process (a second boot scene) writes only what came after.
uint64_t g_nextUnwritten = 0;
}  // namespace

void OnScreenLogOutput::ToggleEnabled() {
    isEnabled = !isEnabled;
    Log::Info(std::string("Viewport logs: ") + (isEnabled ? "True" : "False"));
    Settings::SetInt(kShowDebugInfo, isEnabled ? 1 : 0);
}

// A missing setting reads as 0, and anything other than 1 means off.
void OnScreenLogOutput::LoadEnabledSetting() { isEnabled = Settings::GetInt(kShowDebugInfo, 0) == 1; }

void OnScreenLogOutput::OnCreate() {
    if (showOnlyOnMobile && !Application::isMobilePlatform) SetEnabled(false);
}

void OnScreenLogOutput::OnStart() {
    logList.clear();
    logSavePath = Storage::PathInData("/log");
    if (openLogDir && !Application::isHeadless) Storage::OpenFolder(Storage::dataDirectory());
    file_ = std::make_unique<LogFile>(logSavePath);
    // The run's header must precede the replayed messages, which belong to this run.
    file_->BeginRun(LocalDateTimeText());
    const auto& history = Log::History();
    // The history holds only the newest messages, so positions are converted from running numbers.
    // With 500 messages kept in all and 200 in the history, firstKept is 300; if 450 is the next
    // unwritten, the replay starts at index 150. The clamp covers a number older than the history,
    // which starts at index 0.
    const uint64_t firstKept = Log::MessagesKept() - history.size();
    const size_t from = size_t(std::clamp<uint64_t>(g_nextUnwritten, firstKept, Log::MessagesKept()) - firstKept);
    // Fixed before the loop, so messages logged during the replay do not lengthen it.
    const size_t to = history.size();
    for (size_t i = from; i < to; ++i) {
        const LogMessage m = history[i];  // a copy: a warning about the file itself adds to the history
        HandleLog(m.text, {}, m.type);
    }
    LoadEnabledSetting();
    // Remembered so that the first OnUpdate() does not reload a setting that was just read.
    settingsSeen_ = Settings::changeCount();
    // The lambda captures this, so the listener must be removed before the component goes.
    listener_ = Log::AddListener([this](const std::string& text, const std::string& stackTrace, LogType type) {
        HandleLog(text, stackTrace, type);
    });
}

void OnScreenLogOutput::OnDestroy() {
    if (listener_) Log::RemoveListener(listener_);
    listener_ = 0;
}

bool OnScreenLogOutput::PassesFilter(const std::string& text, LogType type) const {
    if (type == LogType::Error || type == LogType::Warning || type == LogType::Exception) return true;
    size_t start = 0;
    for (;;) {
        // Parts are tried from left to right, with case respected: for "Beam|Level", the text
        // "Level loaded" fails the first and passes the second. An empty part is found in any
        // text, so "Beam|" lets everything through, as an empty filter does.
        const size_t bar = filterString.find('|', start);
        const std::string part = filterString.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (text.find(part) != std::string::npos) return true;
        if (bar == std::string::npos) return false;
        start = bar + 1;
    }
}

void OnScreenLogOutput::HandleLog(const std::string& text, const std::string& stackTrace, LogType type) {
    if (file_) file_->Append(text, stackTrace, type);
    g_nextUnwritten = Log::MessagesKept();
    if (PassesFilter(text, type)) {
        // The oldest lines go first; a showLogSize of zero or less keeps none.
        logList.push_back(text + "\n" + stackTrace);
        while (int(logList.size()) > std::max(showLogSize, 0)) logList.erase(logList.begin());
    }
    // Messages the filter rejects also restart the quiet period.
    lastLogTime = float(Time::time());
}

void OnScreenLogOutput::OnUpdate() {
    // The options page (or anything else) may have changed the setting.
    if (const uint64_t seen = Settings::changeCount(); seen != settingsSeen_) {
        settingsSeen_ = seen;
        LoadEnabledSetting();
    }
    if (!isEnabled) return;
    // Drawing starts at the top of the screen, and each label's returned y is where the next one
    // begins, oldest first.
    Vec2 at{0, float(Application::screenHeight)};
    for (const std::string& entry : logList) {
        // A message ends with its (empty) stack trace's line: the label shows the text alone.
        std::string shown = entry;
        while (!shown.empty() && shown.back() == '\n') shown.pop_back();
        const Rect r = ImmediateUi::LabelAt(at, shown, {0.8f, 0.8f, 0.8f, 1}, {0.5f, 0.5f, 0.5f, 1});
        at.y = r.y;
    }
    // Restarting the clock after each removal spaces them out: after a last message at 0 s, three
    // lines go just after 20, 40 and 60 s.
    if (!logList.empty() && float(Time::time()) - lastLogTime > logClearTime) {
        logList.erase(logList.begin());
        lastLogTime = float(Time::time());
    }
}

}  // namespace pel
