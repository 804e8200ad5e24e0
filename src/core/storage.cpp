/*
 * Keeps the path of a replaceable data folder and reads, writes, copies and appends whole files.
 * Text writes, byte writes and copies all end in one helper that fills a temporary file beside the
 * target, syncs it and renames it into place, while appending goes straight to the file. The data
 * folder and the fault hook are process-wide state without a lock, so set both before other
 * threads use storage. Failures come back as false, with a message where the caller passed a
 * string for one.
 */
#include "core/storage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace pel {
namespace fs = std::filesystem;

namespace {
// The default is worked out once, on the first call, so later changes to the environment have no
// effect on the folder.
std::string& DataDir() {
    static std::string dir = Storage::DefaultDataDirectory();
    return dir;
}
Storage::FaultHook& Hook() {
    static Storage::FaultHook h;
    return h;
}
// With no hook set each step goes ahead; a hook that returns false sends the caller down its
// failure path.
bool Step(const std::string& path, const char* step) { return !Hook() || Hook()(path, step); }

// Returns false so that a caller can report and fail in one statement; a null error drops the
// message.
bool SetError(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
    return false;
}

// The process id in the temporary name keeps two processes that save the same file from writing
// into one temporary.
bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
    fs::path target(path);
    std::error_code ec;
    // The error code is not checked here: if the folder could not be made, the open below fails
    // and reports it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return SetError(error, "cannot create " + tmp + ": " + std::strerror(errno));
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = Step(path, "write");
    int err = 0;  // stays 0 when the fault hook, not the system, refused the write
    // write may take fewer bytes than asked, so the loop moves on by what was accepted and retries
    // after a signal. With size 0 it does not run and the result is an empty file.
    while (ok && left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ok = false;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    if (!ok) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return SetError(error, "cannot write " + path + ": " + (err ? std::strerror(err) : "write failed"));
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (!Step(path, "flush") || ::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return SetError(error, "cannot flush " + path);
    }
    ::close(fd);
    if (!Step(path, "rename") || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return SetError(error, "cannot replace " + path);
    }
    // Flush the directory so the rename itself survives a power cut.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    // The new file is already in place, so trouble syncing the folder does not turn the result
    // into a failure.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}
}  // namespace

std::string Storage::DefaultDataDirectory() {
    // Only an absolute XDG_DATA_HOME counts: "data" is passed over in favour of HOME.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/pellimor";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/pellimor";
    return "./pellimor-data";
}

void Storage::SetDataDirectory(std::string dir) { DataDir() = std::move(dir); }
const std::string& Storage::dataDirectory() { return DataDir(); }
std::string Storage::PathInData(std::string_view name) {
    std::string n(name);
    // One leading slash is dropped, so "/a.txt" and "a.txt" name the same file.
    if (!n.empty() && n[0] == '/') n.erase(0, 1);
    return DataDir() + "/" + n;
}

bool Storage::Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Storage::ReadAllText(const std::string& path, std::string& out) {
    // A folder opens as a stream and reads as empty text; it is not a file that can be read.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false;
    if (!Step(path, "read")) return false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    // For an empty file this sets the fail bit on ss, not on f, so the read still succeeds with
    // empty text.
    ss << f.rdbuf();
    out = ss.str();
    return !f.bad();
}

bool Storage::WriteAllText(const std::string& path, std::string_view text, std::string* error) {
    return WriteAtomic(path, text.data(), text.size(), error);
}

bool Storage::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    return WriteAtomic(path, bytes.data(), bytes.size(), error);
}

// The source is read fully into memory first, so a failed read leaves the target untouched.
bool Storage::Copy(const std::string& from, const std::string& to, std::string* error) {
    std::string text;
    if (!ReadAllText(from, text)) return SetError(error, "cannot read " + from);
    return WriteAtomic(to, text.data(), text.size(), error);
}

bool Storage::AppendText(const std::string& path, std::string_view text) {
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream f(path, std::ios::binary | std::ios::app);
    if (!f) return false;
    f.write(text.data(), std::streamsize(text.size()));
    return bool(f);
}

bool Storage::EnsureDirectory(const std::string& dir) {
    std::error_code ec;
    // This returns false for a folder that already exists, so the answer comes from the check
    // after it.
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

void Storage::SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

std::string LocalDateTimeText() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace pel
