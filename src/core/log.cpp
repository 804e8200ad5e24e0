#include "core/log.h"

#include <cstdio>
#include <exception>
#include <map>

namespace pel {
namespace {
struct LogState {
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    bool console = true;
    bool enabled = true;
    bool info = true;
    bool dispatching = false;
    std::vector<LogMessage> history;
    uint64_t kept = 0;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Log::Info(std::string_view text) { Write(LogType::Log, text); }
void Log::Warning(std::string_view text) { Write(LogType::Warning, text); }
void Log::Error(std::string_view text) { Write(LogType::Error, text); }

void Log::Write(LogType type, std::string_view text) {
    auto& s = State();
    if (!s.enabled || (!s.info && type == LogType::Log)) return;
    std::string msg(text);
    s.history.push_back({type, msg});
    ++s.kept;
    if (s.console) {
        const char* prefix = type == LogType::Log ? "" : (type == LogType::Warning ? "warning: " : "error: ");
        std::fprintf(stderr, "%s%s\n", prefix, msg.c_str());
    }
    // A message logged by a listener itself (say, the log file cannot be written) is kept and printed but
    // not handed to the listeners again, which would never end.
    if (s.dispatching) return;
    s.dispatching = true;
    // Copy first: a listener may add or remove listeners.
    auto listeners = s.listeners;
    for (auto& [id, l] : listeners) {
        // Logging is called from everywhere, destroy calls included: a listener's throw must not escape.
        try {
            l(msg, std::string(), type);
        } catch (const std::exception& e) {
            Write(LogType::Exception, std::string("Exception in log listener: ") + e.what());
        } catch (...) {
            Write(LogType::Exception, "Exception in log listener: unknown exception");
        }
    }
    s.dispatching = false;
}

int Log::AddListener(Listener l) {
    auto& s = State();
    int id = s.nextId++;
    s.listeners[id] = std::move(l);
    return id;
}
void Log::RemoveListener(int id) { State().listeners.erase(id); }
void Log::SetConsoleEnabled(bool on) { State().console = on; }
void Log::SetEnabled(bool on) { State().enabled = on; }
void Log::SetInfoEnabled(bool on) { State().info = on; }
bool Log::infoEnabled() { return State().info; }
const std::vector<LogMessage>& Log::History() { return State().history; }
void Log::ClearHistory() { State().history.clear(); }
uint64_t Log::MessagesKept() { return State().kept; }

}  // namespace pel
