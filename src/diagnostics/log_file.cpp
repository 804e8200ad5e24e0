/*
 * Formats log messages as text and appends them to a size-bounded file. BeginRun() and Append()
 * build their text and pass it to Write(), which rotates the file when needed and keeps size_ in
 * step with what was appended.
 */
#include "diagnostics/log_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/storage.h"

namespace pel {
namespace fs = std::filesystem;

LogFile::LogFile(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    const auto size = fs::file_size(path_, ec);
    // Bytes left by earlier runs count towards the bound; a missing file counts as 0.
    size_ = ec ? 0 : uint64_t(size);
}

std::string LogFile::HeaderText(const std::string& localDateTime) {
    return "\n\n----------------------------- LOG -----------------------------\n"
           "----------------------------- " +
           localDateTime + " -----------------------------\n";
}

std::string LogFile::EntryText(std::string_view text, std::string_view stackTrace, LogType type) {
    std::string entry;
    // A text of 65546 bytes keeps its first 65536 and ends with " ... (10 more bytes)".
    if (text.size() > kMaxEntryBytes)
        entry.append(text.substr(0, kMaxEntryBytes)).append(" ... (" + std::to_string(text.size() - kMaxEntryBytes) + " more bytes)");
    else
        entry.append(text);
    entry.append("\n\t\t").append(LogTypeName(type)).append(": ");
    // The trace is cut at the same length, but without a note.
    for (char c : stackTrace.substr(0, kMaxEntryBytes)) {
        entry += c;
        if (c == '\n') entry += "\t\t";
    }
    entry += '\n';
    return entry;
}

void LogFile::BeginRun(const std::string& localDateTime) { Write(HeaderText(localDateTime)); }

void LogFile::Append(std::string_view text, std::string_view stackTrace, LogType type) {
    Write(EntryText(text, stackTrace, type));
}

void LogFile::Write(const std::string& bytes) {
    std::string error;
    // Rotation comes before the write that would pass the bound: 1048000 + 1000 exceeds 1048576,
    // while a sum of exactly 1048576 still fits.
    if (size_ > 0 && size_ + bytes.size() > kMaxBytes) {
        std::error_code ec;
        fs::rename(path_, rotatedPath(), ec);
        // If the rename failed because the file is gone, there is nothing to protect and a new
        // file is begun.
        if (ec && fs::exists(path_)) {
            // Never past the bound: without the rotation nothing more is written.
            if (!warned_) Log::Warning("The log file " + path_ + " cannot be moved to " + rotatedPath() + " (" +
                                       ec.message() + "); nothing more is written to it this run");
            warned_ = true;
            return;
        }
        size_ = 0;
    }
    if (Storage::AppendText(path_, bytes, &error)) {
        size_ += bytes.size();
        return;
    }
    // Said once; the messages still reach the console and the screen.
    if (!warned_) Log::Warning("The log file cannot be written: " + error + "; the game goes on without it");
    warned_ = true;
}

}  // namespace pel
