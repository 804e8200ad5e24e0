// Killing the game in the middle of its saves never costs the player more than the save being written:
// after each kill the game loads the newest whole document or the one before it. The saving process is
// the save-churn helper (the game's world map and save code saving one generation after the other),
// killed with SIGKILL at random moments; the loading is the game's own world map opened on the folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/assets.h"
#include "core/log.h"
#include "core/storage.h"
#include "diagnostics/save_churn.h"
#include "support/temp_dir.h"

namespace pel {
namespace {

// The helper, started on a data folder; its output comes through a pipe a line at a time.
class Churn {
public:
    Churn(const std::string& dataDir, unsigned long start) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            const std::string s = std::to_string(start);
            execl(PELLIMOR_SAVE_CHURN, PELLIMOR_SAVE_CHURN, "--data-dir", dataDir.c_str(), "--assets",
                  PELLIMOR_SOURCE_ASSETS, "--start", s.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        out_ = fdopen(fds[0], "r");
    }
    ~Churn() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_) fclose(out_);
    }
    bool started() const { return pid_ > 0 && out_; }
    // The next line, without its end; false at the end of the output.
    bool Line(std::string& line) {
        char buf[128];
        if (!out_ || !fgets(buf, sizeof buf, out_)) return false;
        line = buf;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        return true;
    }
    // SIGKILL, then the generations it printed before dying; the last of them, or `none`.
    long KillAndLastSaved(long none) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
        long last = none;
        std::string line;
        while (Line(line))
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) last = std::stol(line);
        return last;
    }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    int status_ = 0;
};

// The generation the game loads from the folder, as a new game would.
long LoadedGeneration(const std::string& dataDir) {
    const std::string savedRoot = Assets::Get().root(), savedData = Storage::dataDirectory();
    Assets::Get().SetRoot(PELLIMOR_SOURCE_ASSETS);
    Storage::SetDataDirectory(dataDir);
    long g = -1;
    {
        WorldMapProgress map;
        std::string error;
        if (map.Open(error)) g = long(map.Generation());
        else ADD_FAILURE() << error;
    }
    Assets::Get().SetRoot(savedRoot);
    Storage::SetDataDirectory(savedData);
    return g;
}

TEST(SaveKillTest, AKilledSaveLeavesTheNewestOrThePreviousDocument) {
    Log::SetConsoleEnabled(false);
    test::TempDir scratch("pellimor-save-kill");
    const std::string data = (scratch / "data").string();
    std::mt19937 random(20270103);
    constexpr int kKills = 200;
    long saved = 0;  // the newest generation known to be whole (0: the map as shipped, no save yet)
    int killsDuringSaves = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        Churn churn(data, (unsigned long)(saved + 1));
        ASSERT_TRUE(churn.started());
        std::string line;
        ASSERT_TRUE(churn.Line(line)) << "the helper did not start";
        ASSERT_EQ(line.rfind("ready", 0), 0u) << line;
        // Anywhere in the first few saves: early in the first one, between two, inside the shift of
        // the backups, in the rename of the new file.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
        const long lastPrinted = churn.KillAndLastSaved(saved);
        if (lastPrinted > saved) ++killsDuringSaves;
        const long loaded = LoadedGeneration(data);
        // Whole when it was printed; the next one may have been whole too, only not yet reported.
        EXPECT_TRUE(loaded == lastPrinted || loaded == lastPrinted + 1)
            << "saved up to " << lastPrinted << ", the game loaded " << loaded;
        saved = std::max(loaded, lastPrinted);
        if (HasFailure()) break;
    }
    // A save (ten files shifted and flushed) takes longer than most waits, so most kills cut the first
    // save of their run short; enough of them come later for the backups to fill and shift.
    EXPECT_GT(killsDuringSaves, 5) << "some kills came after whole saves";
    EXPECT_GT(saved, 10) << "the generations moved on past the ten backups";
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace pel
