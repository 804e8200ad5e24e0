/*
 * Builds the binding set in layers and writes it back to disk. Loading starts from the built-in
 * set and reads the defaults file and then the user's file over it; one helper serves both and
 * turns problems into log warnings, so loading has no failure result. Saving converts the complete
 * set to text and passes it to a writer that replaces the file by renaming.
 */
#include "core/input/bindings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/log.h"
#include "core/storage.h"

namespace pel {
namespace {
namespace fs = std::filesystem;

// Regular files of a sane size only: a FIFO or a device is refused rather than waited on.
bool ReadText(const std::string& path, std::string& out, std::string& reason) {
    return Storage::ReadFile(path, out, &reason) == Storage::Read::Ok;
}

// Reads one bindings file over `set`; false (with a warning) when it exists but cannot be used.
// `fallback` names what is used instead, for the warning.
bool ApplyFile(const std::string& path, BindingSet& set, bool missingIsFine, const char* fallback) {
    std::error_code ec;
    // The error_code form keeps a failed lookup from throwing.
    if (!fs::exists(path, ec)) {
        if (!missingIsFine) Log::Warning(path + ": bindings file not found; using " + fallback);
        return missingIsFine;
    }
    std::string text, error, reason;
    if (!ReadText(path, text, reason)) {
        Log::Warning(path + ": cannot read the bindings file (" + reason + "); using " + fallback);
        return false;
    }
    std::vector<std::string> skipped;
    if (!ParseBindings(text, path, set, error, &skipped)) {
        Log::Warning(error + "; using " + fallback);
        return false;
    }
    // `fallback` names the layer below, whose value is still in `set` for a skipped entry.
    for (const std::string& entry : skipped) Log::Warning(entry + "; using " + fallback + " for that entry");
    return true;
}
}  // namespace

std::string DefaultBindingsPath(const std::string& assetsDir) { return assetsDir + "/input/default-bindings.json"; }
std::string UserBindingsPath(const std::string& userDir) { return (fs::path(userDir) / kUserBindingsFileName).string(); }

BindingSet LoadBindings(const std::string& defaultsPath, const std::string& userDir) {
    BindingSet set = BindingSet::BuiltInDefaults();
    ApplyFile(defaultsPath, set, false, "the built-in bindings");
    // Without this test an empty userDir would yield a bare file name, read from the working
    // directory.
    if (!userDir.empty()) ApplyFile(UserBindingsPath(userDir), set, true, "the default bindings");
    return set;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    fs::path target(path);
    // A bare file name has an empty parent, so "." stands in for it here and in the directory sync
    // below.
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create the directory " + dir.string() + " (" + ec.message() + ")";
        return false;
    }
    // Stays beside the target because rename cannot cross filesystems.
    std::string tmp = path + ".tmp";
    auto sysFail = [&](const char* what) {
        error = std::string(what) + " " + tmp + " failed (" + std::strerror(errno) + ")";
        return false;
    };

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return sysFail("creating");
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write is simply retried. Short writes continue from `done`: if 300 of 500
        // bytes went out, the next call sends the other 200.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Must run before close and unlink, which may overwrite errno.
            sysFail("writing");
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    // The data has to reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (::fsync(fd) != 0) {
        sysFail("flushing");
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        sysFail("closing");
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "renaming " + tmp + " to " + path + " failed (" + std::strerror(errno) + ")";
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself is only durable once the directory entry is on disk.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so trouble syncing the directory does not change the
    // result.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool SaveUserBindings(const BindingSet& set, const std::string& userDir) {
    std::string path = UserBindingsPath(userDir), error;
    if (WriteFileAtomically(path, BindingsToJson(set), error)) return true;
    Log::Warning(path + ": cannot save the bindings: " + error);
    return false;
}

}  // namespace pel
