#pragma once
// The game's log: information, warning and error messages, with listeners that see every message.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

enum class LogType { Error, Assert, Warning, Log, Exception };

const char* LogTypeName(LogType t);

struct LogMessage {
    LogType type;
    std::string text;
};

class Log {
public:
    using Listener = std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogType type, std::string_view text);

    // Listeners receive every message; the returned id removes the listener again.
    static int AddListener(Listener l);
    static void RemoveListener(int id);

    // When false nothing is printed to the console; listeners still run.
    static void SetConsoleEnabled(bool on);
    // When false messages are dropped altogether.
    static void SetEnabled(bool on);
    // When false information messages are dropped altogether (no console, no listeners, no history),
    // while warnings, errors, asserts and exceptions still go everywhere: the quiet log of a release.
    static void SetInfoEnabled(bool on);
    static bool infoEnabled();

    // Every message since the last Clear, for the headless dump and for tests.
    static const std::vector<LogMessage>& History();
    static void ClearHistory();
    // Messages kept since the program started, cleared ones included: History()[i] is message number
    // MessagesKept() - History().size() + i.
    static uint64_t MessagesKept();
};

}  // namespace pel
