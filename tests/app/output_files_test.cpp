// The files a run of the game binary writes and finds: the dump goes into a FIFO or the standard output
// as it stands, temporary files of a killed write are gone at the next start, and a FIFO given as a
// script is refused instead of waited on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/json.h"
#include "support/binary_runner.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

class OutputFilesTest : public ::testing::Test {
protected:
    TempDir dir{"pellimor-output"};
    void SetUp() override { fs::create_directories(dir / "data"); }
    std::vector<std::string> Headless(const std::string& dump) {
        return {"--headless", "--frames", "2", "--data-dir", (dir / "data").string(), "--dump", dump};
    }
    static bool IsDump(const std::string& text) {
        Json j;
        std::string error;
        return ParseJson(text, j, error) && j.contains("objects");
    }
};

TEST_F(OutputFilesTest, TheDumpGoesToTheStandardOutputThroughItsName) {
    fs::create_symlink("/proc/self/fd/1", dir / "out-link");
    for (const std::string& name : {std::string("/dev/stdout"), (dir / "out-link").string()}) {
        SCOPED_TRACE(name);
        BinaryRun r = RunBinary(Headless(name), dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(IsDump(r.out)) << r.out.substr(0, 200);
    }
    EXPECT_TRUE(fs::is_symlink(dir / "out-link")) << "the link is not replaced by a file";
    EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
}

TEST_F(OutputFilesTest, TheDumpGoesIntoAFifo) {
    const std::string fifo = (dir / "dump.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The reader is there before the game, without waiting on a writer, and reads until the game is done.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::string received;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        char buf[65536];
        for (;;) {
            const bool last = done;
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                received.append(buf, size_t(n));
                continue;
            }
            if (last) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    BinaryRun r = RunBinary(Headless(fifo), dir.path());
    done = true;
    reader.join();
    ::close(fd);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(IsDump(received)) << received.substr(0, 200);
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo) << "still the FIFO";
}

TEST_F(OutputFilesTest, TemporaryFilesOfAKilledWriteAreRemovedAtTheNextStart) {
    WriteText(dir / "data" / "save1.json.tmp-999999999", "{ half a sa");
    WriteText(dir / "data" / "settings.json.tmp-999999998", "{");
    BinaryRun r = RunBinary(Headless((dir / "dump.json").string()), dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / "data" / "save1.json.tmp-999999999"));
    EXPECT_FALSE(fs::exists(dir / "data" / "settings.json.tmp-999999998"));
    EXPECT_NE(r.err.find("Removed save1.json.tmp-999999999"), std::string::npos) << r.err;
}

TEST_F(OutputFilesTest, AFifoOrDeviceGivenAsTheInputScriptIsRefused) {
    const std::string fifo = (dir / "input.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& input : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(input);
        std::vector<std::string> args = Headless((dir / "dump.json").string());
        args.insert(args.end(), {"--input", input});
        BinaryRun r = RunBinary(args, dir.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(input + ":0: cannot open the input script: it is a"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace pel::test
