#pragma once
// Files in the per-user data directory ($XDG_DATA_HOME/pellimor, else ~/.local/share/pellimor), which
// tests and the headless mode can point elsewhere.
//
// Whole-file writes are atomic: the text goes to a temporary file in the same directory, is flushed to
// disk and renamed over the target, so a crash leaves either the old or the new file, never half of one.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

class Storage {
public:
    static std::string DefaultDataDirectory();
    static void SetDataDirectory(std::string dir);
    static const std::string& dataDirectory();
    static std::string PathInData(std::string_view name);

    static bool Exists(const std::string& path);
    static bool ReadAllText(const std::string& path, std::string& out);
    static bool WriteAllText(const std::string& path, std::string_view text, std::string* error = nullptr);
    static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    // Copies with overwrite, atomically like a write.
    static bool Copy(const std::string& from, const std::string& to, std::string* error = nullptr);
    static bool AppendText(const std::string& path, std::string_view text);
    static bool EnsureDirectory(const std::string& dir);

    // Tests inject failures here: called with the file's path and the step ("read" before a whole-file
    // read; "write", "flush", "rename" in each atomic write); returning false makes that step fail.
    using FaultHook = std::function<bool(const std::string& path, const char* step)>;
    static void SetFaultHook(FaultHook hook);
};

// Local date and time as text, "2026-12-22 21:56:35".
std::string LocalDateTimeText();

}  // namespace pel
