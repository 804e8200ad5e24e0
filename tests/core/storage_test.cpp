// The per-user files: where they live, and that every read, write and copy either does its whole job or
// says it failed, leaving what was there before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "support/temp_dir.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// Sets (or clears, with nullopt) an environment variable for the scope, then puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string before the change, because the pointer getenv returns
    // may stop being valid once setenv or unsetenv runs. The name is kept only as a pointer, so it
    // must outlive the scope, as the string literals passed here do.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty old_ means the variable was not set at all, which is not the same as being set
        // to an empty string, so that case is undone with unsetenv.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirectory, FollowsXdgDataHomeThenHomeAndCanBeOverridden) {
    // An absent value unsets the variable for that row, while "" sets it to nothing. Both fall
    // through to HOME, as a relative path does, and only when HOME is missing too does the answer
    // become a path relative to the working folder.
    const struct {
        const char* name;
        std::optional<std::string> xdg, home;
        std::string expected;
    } rows[] = {
        {"XDG_DATA_HOME set", "/srv/data", "/home/ann", "/srv/data/pellimor"},
        {"XDG_DATA_HOME empty", "", "/home/ann", "/home/ann/.local/share/pellimor"},
        {"XDG_DATA_HOME relative is ignored", "rel/data", "/home/ann", "/home/ann/.local/share/pellimor"},
        {"only HOME", std::nullopt, "/home/bo", "/home/bo/.local/share/pellimor"},
        {"neither: beside the game", std::nullopt, std::nullopt, "./pellimor-data"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both guards live inside the loop body, so each row starts from the real environment and
        // not from the values of the row before.
        ScopedEnv xdg("XDG_DATA_HOME", row.xdg), home("HOME", row.home);
        EXPECT_EQ(Storage::DefaultDataDirectory(), row.expected);
    }
    // The data directory is one static setting shared by the whole process. It is remembered here
    // and set again at the end, or later tests would work with /tmp/elsewhere.
    const std::string saved = Storage::dataDirectory();
    Storage::SetDataDirectory("/tmp/elsewhere");
    EXPECT_EQ(Storage::dataDirectory(), "/tmp/elsewhere");
    EXPECT_EQ(Storage::PathInData("save1.json"), "/tmp/elsewhere/save1.json");
    EXPECT_EQ(Storage::PathInData("/log"), "/tmp/elsewhere/log") << "a leading slash is not a second root";
    Storage::SetDataDirectory(saved);
}

// The helpers are public because the failure table calls At through a plain StorageTest reference.
// From the class that TEST_F derives, protected members could not be reached that way.
class StorageTest : public ::testing::Test {
public:
    std::string At(const std::string& relative) const { return (dir / relative).string(); }
    // EXPECT is used because ASSERT returns without a value and so needs a void function. A failed
    // read is recorded, and the test goes on with whatever text holds.
    std::string Read(const std::string& path) const {
        std::string text;
        EXPECT_TRUE(Storage::ReadAllText(path, text)) << path;
        return text;
    }
    // Nothing but the named files: no temporary file is left behind.
    std::vector<std::string> Files(const std::string& folder) const {
        // A directory iterator gives its entries in no set order, so the names are sorted before
        // they are compared. Folders are listed too, but not what is inside them, and a folder
        // that does not exist throws.
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // GoogleTest builds a new fixture object for each test, so each one gets its own TempDir and
    // no files carry over.
    test::TempDir dir{"pellimor-storage"};
};

TEST_F(StorageTest, WholeFilesAreWrittenReplacedCopiedAndAppended) {
    const std::string a = At("saves/deep/a.json"), b = At("saves/deep/b.json");
    ASSERT_TRUE(Storage::WriteAllText(a, "first")) << "missing folders are made";
    EXPECT_TRUE(Storage::Exists(a));
    ASSERT_TRUE(Storage::WriteAllText(a, "second, longer"));
    EXPECT_EQ(Read(a), "second, longer") << "a write replaces the whole file";
    ASSERT_TRUE(Storage::WriteAllText(a, "3"));
    EXPECT_EQ(Read(a), "3") << "a shorter text leaves no tail of the longer one";

    ASSERT_TRUE(Storage::WriteAllText(b, "old b"));
    ASSERT_TRUE(Storage::Copy(a, b));
    EXPECT_EQ(Read(b), "3") << "a copy overwrites";
    ASSERT_TRUE(Storage::Copy(b, At("copies/c.json"))) << "into a folder not made yet";
    EXPECT_EQ(Read(At("copies/c.json")), "3");

    // The zero in fifth place would cut the data to 4 bytes if any step treated it as a C string.
    // The 0xff and the newline would show a conversion to text.
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 0xff, '\n', 0, 0x1a};
    ASSERT_TRUE(Storage::WriteAllBytes(At("thumbs/x.png"), bytes));
    const std::string back = Read(At("thumbs/x.png"));
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.end()), bytes) << "bytes go out unchanged, zeros included";
    // Writing no bytes must still make a file: Read records a failure if it cannot open one, so
    // the empty string alone would not pass.
    ASSERT_TRUE(Storage::WriteAllBytes(At("thumbs/empty.png"), {}));
    EXPECT_EQ(Read(At("thumbs/empty.png")), "");

    ASSERT_TRUE(Storage::AppendText(At("logs/log"), "one\n")) << "appending makes the file";
    ASSERT_TRUE(Storage::AppendText(At("logs/log"), "two\n"));
    EXPECT_EQ(Read(At("logs/log")), "one\ntwo\n");

    // By now a.json has been written three times and b.json written once and copied over once, so
    // any temporary name left by those steps would show up in this exact list.
    EXPECT_EQ(Files(At("saves/deep")), (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(Files(At("thumbs")), (std::vector<std::string>{"empty.png", "x.png"}));
}

TEST_F(StorageTest, FailuresAreReportedAndLeaveTheOldFile) {
    test::WriteText(dir / "keep.json", "kept");
    test::WriteText(dir / "plain-file", "not a folder");
    fs::create_directories(dir / "a-folder");
    const std::string keep = At("keep.json");
    const struct {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so the fixture comes in as
        // an argument instead of being captured.
        bool (*op)(const StorageTest& t, std::string* error);
        const char* named;  // the path the error message names
    } rows[] = {
        {"write under a file", [](const StorageTest& t, std::string* e) {
             return Storage::WriteAllText(t.At("plain-file/x.json"), "x", e);
         }, "plain-file/x.json"},
        {"write over a folder", [](const StorageTest& t, std::string* e) {
             return Storage::WriteAllText(t.At("a-folder"), "x", e);
         }, "a-folder"},
        {"bytes under a file", [](const StorageTest& t, std::string* e) {
             return Storage::WriteAllBytes(t.At("plain-file/x.png"), {1, 2}, e);
         }, "plain-file/x.png"},
        {"copy from a missing file", [](const StorageTest& t, std::string* e) {
             return Storage::Copy(t.At("missing.json"), t.At("keep.json"), e);
         }, "missing.json"},
        {"copy from a folder", [](const StorageTest& t, std::string* e) {
             return Storage::Copy(t.At("a-folder"), t.At("keep.json"), e);
         }, "a-folder"},
        {"copy under a file", [](const StorageTest& t, std::string* e) {
             return Storage::Copy(t.At("keep.json"), t.At("plain-file/k.json"), e);
         }, "plain-file/k.json"},
        {"write refused at its flush", [](const StorageTest& t, std::string* e) {
             // The hook is asked about each named step, and answering false makes that step fail.
             // It is static like the data directory, so it has to be cleared before the lambda
             // returns, or later writes in the process would fail at their flush as well.
             Storage::SetFaultHook([](const std::string&, const char* step) { return std::string(step) != "flush"; });
             bool ok = Storage::WriteAllText(t.At("keep.json"), "lost", e);
             Storage::SetFaultHook(nullptr);
             return ok;
         }, "keep.json"},
    };
    // Each operation runs twice, with and without a place for the error, and the files are checked
    // after both. That also covers failure paths that would write through a null error pointer.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        EXPECT_FALSE(row.op(*this, &error));
        EXPECT_NE(error.find(row.named), std::string::npos) << error;
        EXPECT_FALSE(row.op(*this, nullptr)) << "the error text is optional";
        // In the two rows that copy from a bad source, keep.json is the destination, so this shows
        // that a copy does not empty or remove its target before the source has proved readable.
        EXPECT_EQ(Read(keep), "kept");
        EXPECT_EQ(test::ReadText(dir / "plain-file"), "not a folder");
        // The exact list rules out a half-written temporary file, and also a folder or file newly
        // made on the way to the failure.
        EXPECT_EQ(Files(dir.str()), (std::vector<std::string>{"a-folder", "keep.json", "plain-file"}));
    }
    std::string text = "untouched";
    EXPECT_FALSE(Storage::ReadAllText(At("missing.json"), text));
    EXPECT_FALSE(Storage::ReadAllText(At("a-folder"), text)) << "a folder is not a file of empty text";
    EXPECT_FALSE(Storage::Exists(At("a-folder")));
    EXPECT_FALSE(Storage::AppendText(At("plain-file/log"), "x"));
}

// Reads take regular files of a sane size only, and never wait: a FIFO with no writer would otherwise
// stop the game for good, and /dev/zero would fill the memory.
TEST_F(StorageTest, OnlyRegularFilesOfASaneSizeAreRead) {
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
    // One byte over the limit is the smallest size that must be refused: 16777216 + 1 = 16777217,
    // the number quoted in the expected reason. The reason is spelled out in the table, so a
    // change to kMaxFileBytes must be made there too.
    test::WriteText(dir / "huge", std::string(Storage::kMaxFileBytes + 1, 'x'));
    test::WriteText(dir / "small", "fits");
    // The target of a relative link is looked up from the folder that holds the link, not from the
    // working folder, so the bare name is enough.
    fs::create_symlink("small", dir / "link-to-small");
    // The reason is empty for Missing as well as for Ok, so a caller has to look at the kind to
    // tell them apart. A path below a plain file counts as Missing, not as NotAFile.
    const struct {
        std::string path;
        Storage::Read kind;
        const char* reason;
    } rows[] = {
        {At("fifo"), Storage::Read::NotAFile, "it is a FIFO, not a file"},
        {"/dev/zero", Storage::Read::NotAFile, "it is a device, not a file"},
        {At("folder"), Storage::Read::NotAFile, "it is a folder"},
        {At("huge"), Storage::Read::TooLarge, "it is 16777217 bytes long, more than the 16777216 bytes a game file can be"},
        {At("missing"), Storage::Read::Missing, ""},
        {At("small/below"), Storage::Read::Missing, ""},
        {At("link-to-small"), Storage::Read::Ok, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        std::string text = "untouched", reason;
        EXPECT_EQ(Storage::ReadFile(row.path, text, &reason), row.kind);
        EXPECT_EQ(reason, row.reason);
        // The caller's text changes only when the result is Ok; every other result leaves it as it
        // was.
        EXPECT_EQ(text, row.kind == Storage::Read::Ok ? "fits" : "untouched");
        std::string probed;
        // Probe must give the same kind and the same words as ReadFile, without handing over any
        // contents.
        EXPECT_EQ(Storage::Probe(row.path, &probed), row.kind);
        EXPECT_EQ(probed, row.reason);
    }
    std::string error;
    EXPECT_FALSE(Storage::Copy(At("huge"), At("copy"), &error));
    EXPECT_NE(error.find("bytes long"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(At("copy"))) << "a huge file is not copied";
    EXPECT_FALSE(Storage::AppendText(At("fifo"), "x", &error)) << "no reader: refused, not waited on";
}

TEST_F(StorageTest, AWriteToALinkReplacesTheFileItNamesAndKeepsTheLink) {
    test::WriteText(dir / "real" / "settings.json", "old");
    fs::create_symlink("real/settings.json", dir / "settings.json");
    // This makes a chain of two links, second-link to settings.json to real/settings.json. The
    // first hop is absolute and the second is relative, so both ways of resolving a target are
    // used in one write.
    fs::create_symlink(At("settings.json"), dir / "second-link");
    ASSERT_TRUE(Storage::WriteAllText(At("second-link"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "settings.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "second-link"));
    EXPECT_EQ(test::ReadText(dir / "real" / "settings.json"), "new");
    EXPECT_EQ(Files(At("real")), (std::vector<std::string>{"settings.json"}));
    // A link to nothing yet makes the file it names.
    fs::create_symlink("real/later.json", dir / "later.json");
    // The link exists but its target does not, so the write has to follow the link by its text.
    // The real folder is already there from the first part of the test.
    ASSERT_TRUE(Storage::WriteAllText(At("later.json"), "made"));
    EXPECT_EQ(test::ReadText(dir / "real" / "later.json"), "made");
    // A loop of links is an error with the system's words.
    fs::create_symlink("loop-b", dir / "loop-a");
    // Each link names the other, so following them never reaches a file. The write has to stop
    // with an error instead of going round for good.
    fs::create_symlink("loop-a", dir / "loop-b");
    std::string error;
    EXPECT_FALSE(Storage::WriteAllText(At("loop-a"), "x", &error));
    EXPECT_NE(error.find("Too many levels of symbolic links"), std::string::npos) << error;
}

TEST_F(StorageTest, FailedWritesSayWhyInTheSystemsWords) {
    fs::create_directories(dir / "a-folder");
    test::WriteText(dir / "plain-file", "x");
    std::string error;
    EXPECT_FALSE(Storage::WriteAllText(At("a-folder"), "x", &error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    EXPECT_FALSE(Storage::WriteAllText(At("plain-file/x.json"), "x", &error));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    Storage::SetFaultHook([](const std::string&, const char* step) { return std::string(step) != "flush"; });
    EXPECT_FALSE(Storage::WriteAllText(At("kept.json"), "x", &error));
    Storage::SetFaultHook(nullptr);
    // The whole message is compared, so it must name the path the caller asked for and not a
    // temporary name used during the write. The final words are the system's text for EIO.
    EXPECT_EQ(error, "cannot flush " + At("kept.json") + ": Input/output error");
}

TEST_F(StorageTest, TheOutputOfARunGoesIntoAFifoOrDeviceAsItStands) {
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0644), 0);
    // The reader is there first, as a tool reading the dump would be.
    const int reader = ::open(At("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(Storage::WriteOutput(At("fifo"), "{\"frame\": 3}\n"));
    char buf[64] = {};
    // The text is 13 bytes long, newline included, and waits in the pipe until it is read here.
    // Reading at most 63 bytes into the zeroed buffer leaves a terminator for the string built
    // below.
    EXPECT_EQ(::read(reader, buf, sizeof buf - 1), 13);
    ::close(reader);
    EXPECT_EQ(std::string(buf), "{\"frame\": 3}\n");
    EXPECT_EQ(fs::status(At("fifo")).type(), fs::file_type::fifo) << "still a FIFO, not a file";
    ASSERT_TRUE(Storage::WriteOutput("/dev/null", "gone"));
    // A write that swaps a new file into place could replace the device itself when the tests run
    // as root, so the type is checked and not only the result.
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    ASSERT_TRUE(Storage::WriteOutput(At("dump.json"), "plain"));
    EXPECT_EQ(Read(At("dump.json")), "plain") << "a plain file is written like any other";
}

TEST_F(StorageTest, TemporaryFilesOfDeadWritersAreRemoved) {
    // The parent process serves as another running copy, since its id belongs to a live process. A
    // file with this process's own id counts as a leftover.
    const std::string mine = std::to_string(::getpid()), live = std::to_string(::getppid());
    // 999999999 is above the highest process id Linux hands out, so no live process can own it.
    // The last two names do not fit the pattern and must stay: one has no number after the suffix,
    // the other has nothing before it.
    const std::vector<std::string> names = {"save1.json.tmp-" + mine, "settings.json.tmp-999999999",
                                            "save2.json.tmp-" + live, "save1.json", "notes.tmp-x", ".tmp-5"};
    for (const std::string& name : names)
        test::WriteText(dir / name, "x");
    auto removed = Storage::RemoveLeftoverTempFiles(dir.str());
    // The result holds bare file names, not paths. It is sorted because the order of removal is
    // not part of what is tested.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{"save1.json.tmp-" + mine, "settings.json.tmp-999999999"}));
    EXPECT_EQ(Files(dir.str()),
              (std::vector<std::string>{".tmp-5", "notes.tmp-x", "save1.json", "save2.json.tmp-" + live}))
        << "another running copy's file stays";
}

}  // namespace
}  // namespace pel
