#include "core/storage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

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

// The system's words for an error number; a step refused by the test hook reads like a failing disk.
std::string Reason(int err) { return std::strerror(err ? err : EIO); }

// Closes a descriptor at the end of a scope.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Words for a file that is there but is not something the game reads or writes as a file.
const char* KindWords(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

std::string TooLargeWords(uint64_t size, uint64_t maxBytes) {
    return "it is " + std::to_string(size) + " bytes long, more than the " + std::to_string(maxBytes) +
           " bytes a game file can be";
}

// Opens for reading without ever blocking (a FIFO opens at once) and checks what the path names.
Storage::Read OpenForReading(const std::string& path, Fd& fd, std::string* reason, uint64_t maxBytes) {
    fd.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd.fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return Storage::Read::Missing;
        SetError(reason, Reason(err));
        return Storage::Read::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0) {
        SetError(reason, Reason(errno));
        return Storage::Read::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(reason, KindWords(st.st_mode));
        return Storage::Read::NotAFile;
    }
    if (uint64_t(st.st_size) > maxBytes) {
        SetError(reason, TooLargeWords(uint64_t(st.st_size), maxBytes));
        return Storage::Read::TooLarge;
    }
    return Storage::Read::Ok;
}

// The file a write to `path` replaces: symbolic links are followed, so that the link itself stays.
bool ResolveLinks(const std::string& path, std::string& out, std::string* error) {
    fs::path p(path);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) {
            out = p.string();
            return true;
        }
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) return SetError(error, "cannot follow the link " + p.string() + ": " + ec.message());
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return SetError(error, "cannot write " + path + ": " + Reason(ELOOP));
}

bool WriteAll(int fd, const char* p, size_t left, int& err) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
    PendingWrite w;
    return w.Prepare(path, std::string_view(static_cast<const char*>(data), size), error) && w.Commit(error);
}
}  // namespace

// ---- PendingWrite ----

PendingWrite::~PendingWrite() { Abandon(); }

void PendingWrite::Abandon() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool PendingWrite::Prepare(const std::string& path, std::string_view data, std::string* error) {
    Abandon();
    path_ = path;
    if (!ResolveLinks(path, target_, error)) return false;
    const fs::path target(target_);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // A replaced file keeps its permissions (a player may have made the settings private).
    mode_t mode = 0644;
    if (struct stat st {}; ::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
    const std::string temp = target_ + ".tmp-" + std::to_string(::getpid());
    Fd fd;
    fd.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd.fd < 0) return SetError(error, "cannot create " + temp + ": " + Reason(errno));
    temp_ = temp;
    int err = 0;
    if (!Step(path, "write") || !WriteAll(fd.fd, data.data(), data.size(), err)) {
        Abandon();
        return SetError(error, "cannot write " + path + ": " + Reason(err));
    }
    if (!Step(path, "flush") || (::fsync(fd.fd) != 0 && (err = errno, true))) {
        Abandon();
        return SetError(error, "cannot flush " + path + ": " + Reason(err));
    }
    return true;
}

bool PendingWrite::Commit(std::string* error) {
    if (temp_.empty()) return SetError(error, "cannot replace " + path_ + ": nothing was prepared");
    int err = 0;  // stays 0 when the test hook, not the system, refused
    if (!Step(path_, "rename") || (::rename(temp_.c_str(), target_.c_str()) != 0 && (err = errno, true))) {
        Abandon();
        return SetError(error, "cannot replace " + path_ + ": " + Reason(err));
    }
    temp_.clear();
    // Flush the directory so the rename itself survives a power cut.
    const fs::path target(target_);
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    Fd dfd;
    dfd.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd.fd >= 0) ::fsync(dfd.fd);
    return true;
}

// ---- Storage ----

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

Storage::Read Storage::Probe(const std::string& path, std::string* reason, uint64_t maxBytes) {
    Fd fd;
    return OpenForReading(path, fd, reason, maxBytes);
}

Storage::Read Storage::ReadFile(const std::string& path, std::string& out, std::string* reason, uint64_t maxBytes) {
    Fd fd;
    const Read kind = OpenForReading(path, fd, reason, maxBytes);
    if (kind != Read::Ok) return kind;
    if (!Step(path, "read")) {
        SetError(reason, Reason(EIO));
        return Read::Unreadable;
    }
    // Read no more than the bound, plus one byte to notice a file that grew past it since it was opened.
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(reason, Reason(errno));
            return Read::Unreadable;
        }
        if (n == 0) break;
        text.append(buf, size_t(n));
        if (text.size() > maxBytes) {
            SetError(reason, TooLargeWords(text.size(), maxBytes));
            return Read::TooLarge;
        }
    }
    out = std::move(text);
    return Read::Ok;
}

bool Storage::WriteAllText(const std::string& path, std::string_view text, std::string* error) {
    return WriteAtomic(path, text.data(), text.size(), error);
}

bool Storage::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    return WriteAtomic(path, bytes.data(), bytes.size(), error);
}

bool Storage::Copy(const std::string& from, const std::string& to, std::string* error) {
    std::string text, reason;
    if (ReadFile(from, text, &reason) != Read::Ok) {
        if (reason.empty()) reason = "it does not exist";
        return SetError(error, "cannot read " + from + ": " + reason);
    }
    return WriteAtomic(to, text.data(), text.size(), error);
}

bool Storage::AppendText(const std::string& path, std::string_view text, std::string* error) {
    std::error_code ec;
    const fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // Never blocks: a FIFO without a reader fails to open instead of stopping the game.
    Fd fd;
    fd.fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd.fd < 0) return SetError(error, "cannot open " + path + ": " + Reason(errno));
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0) return SetError(error, "cannot open " + path + ": " + Reason(errno));
    if (!S_ISREG(st.st_mode)) return SetError(error, "cannot append to " + path + ": " + KindWords(st.st_mode));
    int err = 0;
    if (!Step(path, "write") || !WriteAll(fd.fd, text.data(), text.size(), err))
        return SetError(error, "cannot write " + path + ": " + Reason(err));
    return true;
}

bool Storage::EnsureDirectory(const std::string& dir) {
    std::error_code ec;
    // This returns false for a folder that already exists, so the answer comes from the check
    // after it.
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

bool Storage::WriteOutput(const std::string& path, std::string_view text, std::string* error) {
    // A name in /dev or /proc, or a link leading there (/dev/stdout is one), stands for an open stream
    // even when that stream is a plain file the shell redirected to.
    bool inPlace = false;
    fs::path p(path);
    for (int hop = 0; hop < 40 && !inPlace; ++hop) {
        const std::string s = p.lexically_normal().string();
        inPlace = s.rfind("/dev/", 0) == 0 || s.rfind("/proc/", 0) == 0;
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    if (struct stat st {}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        inPlace = true;
    if (!inPlace) return WriteAllText(path, text, error);
    // Appending, so that a standard output redirected to a file keeps what was written before.
    Fd fd;
    fd.fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    if (fd.fd < 0) return SetError(error, "cannot open " + path + ": " + Reason(errno));
    int err = 0;
    if (!Step(path, "write") || !WriteAll(fd.fd, text.data(), text.size(), err))
        return SetError(error, "cannot write " + path + ": " + Reason(err));
    return true;
}

bool Storage::OpenFolder(const std::string& dir) {
    // A shell starts xdg-open in the background and ends at once; waiting for the shell leaves no child
    // of the game behind, and the file manager lives on its own.
    const char* argv[] = {"sh", "-c", "xdg-open \"$0\" >/dev/null 2>&1 &", dir.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> Storage::RemoveLeftoverTempFiles(const std::string& dir) {
    std::vector<std::string> removed;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t mark = name.rfind(".tmp-");
        if (mark == std::string::npos || mark == 0) continue;
        const std::string digits = name.substr(mark + 5);
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code kindError;
        if (!fs::is_regular_file(it->symlink_status(kindError))) continue;
        // Another copy of the game may be writing this very moment; its files stay. Before this run has
        // written anything, a file under its own number can only be a leftover of an earlier process.
        const pid_t pid = pid_t(std::stol(digits));
        const bool writerGone = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
        if (!writerGone) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) removed.push_back(name);
    }
    return removed;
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
