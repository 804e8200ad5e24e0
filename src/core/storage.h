#pragma once
// Files in the per-user data directory ($XDG_DATA_HOME/pellimor, else ~/.local/share/pellimor), which
// tests and the headless mode can point elsewhere.
//
// Whole-file writes are atomic: the text goes to a temporary file beside the target ("NAME.tmp-PID"), is
// flushed to disk and renamed over the target, so a crash leaves either the old or the new file, never
// half of one. A target that is a symbolic link is written through the link: the file it points to is
// replaced and the link stays.
//
// Reads take regular files only, and only up to kMaxFileBytes: a folder, a FIFO or a device under a
// file's name is refused at once (never waited on), and a file far larger than any the game writes is
// refused without being read into memory.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

class Storage {
public:
    // No save, settings or script file comes near this size.
    static constexpr uint64_t kMaxFileBytes = 16u << 20;

    static std::string DefaultDataDirectory();
    static void SetDataDirectory(std::string dir);
    static const std::string& dataDirectory();
    static std::string PathInData(std::string_view name);

    // True for a regular file (through links).
    static bool Exists(const std::string& path);

    enum class Read { Ok, Missing, NotAFile, TooLarge, Unreadable };
    // Reads a whole regular file of at most `maxBytes`. Anything else gives its kind and, in `reason`,
    // words for a message: "it is a folder", "it is 20971520 bytes long, ...", the system's reason.
    static Read ReadFile(const std::string& path, std::string& out, std::string* reason = nullptr,
                         uint64_t maxBytes = kMaxFileBytes);
    // What ReadFile would find, without reading the content.
    static Read Probe(const std::string& path, std::string* reason = nullptr, uint64_t maxBytes = kMaxFileBytes);
    static bool ReadAllText(const std::string& path, std::string& out) { return ReadFile(path, out) == Read::Ok; }

    static bool WriteAllText(const std::string& path, std::string_view text, std::string* error = nullptr);
    static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    // Copies with overwrite, atomically like a write. Only what ReadFile accepts is copied.
    static bool Copy(const std::string& from, const std::string& to, std::string* error = nullptr);
    static bool AppendText(const std::string& path, std::string_view text, std::string* error = nullptr);
    static bool EnsureDirectory(const std::string& dir);

    // For files named on the command line (the headless dump): a FIFO, a terminal or a device
    // (/dev/stdout) is written to as it stands, since replacing it would take the output away from
    // whoever reads it; anything else is replaced atomically like every other write.
    static bool WriteOutput(const std::string& path, std::string_view text, std::string* error = nullptr);

    // Asks the desktop to show a folder in its file manager (xdg-open), without waiting for it. False
    // when that cannot even be started.
    static bool OpenFolder(const std::string& dir);

    // Removes the temporary files that writes killed half-way left in `dir` ("save1.json.tmp-1234"),
    // except those of a process that is still running. Returns the names removed.
    static std::vector<std::string> RemoveLeftoverTempFiles(const std::string& dir);

    // Tests inject failures here: called with the file's path and the step ("read" before a whole-file
    // read; "write", "flush", "rename" in each atomic write); returning false makes that step fail.
    using FaultHook = std::function<bool(const std::string& path, const char* step)>;
    static void SetFaultHook(FaultHook hook);
};

// A whole-file write in two halves, for a caller that must know the new text is safely on disk before
// it touches anything else (the save shifts its backups in between). Prepare writes and flushes the
// temporary file; Commit renames it over the target. A write that is never committed removes its
// temporary file.
class PendingWrite {
public:
    PendingWrite() = default;
    ~PendingWrite();
    PendingWrite(const PendingWrite&) = delete;
    PendingWrite& operator=(const PendingWrite&) = delete;

    bool Prepare(const std::string& path, std::string_view data, std::string* error = nullptr);
    bool Commit(std::string* error = nullptr);
    // Removes the temporary file without touching the target.
    void Abandon();

private:
    std::string path_;    // as the caller named it, for messages
    std::string target_;  // the file replaced, links followed
    std::string temp_;
};

// Local date and time as text, "2026-12-22 21:56:35".
std::string LocalDateTimeText();

}  // namespace pel
