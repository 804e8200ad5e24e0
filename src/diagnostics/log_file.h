#pragma once
// The game's log file, "log" in the per-user data folder: each run appends its two header lines and then
// one entry per message, so the file tells run after run. It is bounded: past 1 MiB the file becomes
// "log.1" (replacing the one before) and a new "log" begins, so a long session or a flood of messages
// never fills the disk. A folder that cannot be written costs one warning; the game goes on without it.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/log.h"

namespace pel {

class LogFile {
public:
    static constexpr uint64_t kMaxBytes = 1u << 20;
    // A single message longer than this is cut, so that one entry cannot take the whole file.
    static constexpr size_t kMaxEntryBytes = 64u << 10;

    explicit LogFile(std::string path);

    const std::string& path() const { return path_; }
    std::string rotatedPath() const { return path_ + ".1"; }

    // "\n\n----- LOG -----" and "----- <local date and time> -----", each on its own line.
    void BeginRun(const std::string& localDateTime);
    // text, "\n\t\t", the type's name, ": ", the stack trace with each line break followed by two tabs,
    // and a line break to end the entry.
    void Append(std::string_view text, std::string_view stackTrace, LogType type);

    static std::string HeaderText(const std::string& localDateTime);
    static std::string EntryText(std::string_view text, std::string_view stackTrace, LogType type);

private:
    void Write(const std::string& bytes);

    std::string path_;
    uint64_t size_ = 0;
    bool warned_ = false;
};

}  // namespace pel
