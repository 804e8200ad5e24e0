// Recorded replays, through the real binary: a scripted session leaves a replay that plays back to the
// very same dump, the replays folder keeps the newest sessions, a folder that cannot be written costs one
// warning, and a replay that cannot be played is refused with its file and line.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json.h"
#include "support/binary_runner.h"
#include "support/dump_reader.h"
#include "support/replays_in.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ReplayFiles : public ::testing::Test {
protected:
    TempDir dir{"pellimor-replay"};

    // A scripted headless session of `level` in the data folder `data`.
    BinaryRun Session(const std::string& level, const std::string& script, int frames, const fs::path& data,
                      const std::string& dump = "") {
        WriteText(dir / "input.txt", script);
        std::vector<std::string> args = {"--headless", "--level", level, "--input", (dir / "input.txt").string(),
                                         "--frames", std::to_string(frames), "--data-dir", data.string()};
        if (!dump.empty()) args.insert(args.end(), {"--dump", dump});
        return RunBinary(args, dir.path());
    }
};

struct RoundTrip {
    const char* level;
    const char* script;
    int frames;
};

// Walking, lifting, undo, redo, a restart and its undo; the fireworks level draws random numbers.
const RoundTrip kRoundTrips[] = {
    {"levels/03-lift",
     "0 Horizontal=1\n40 Horizontal=0\n45 Use\n60 Horizontal=-1\n80 Horizontal=0\n90 Undo\n120 Redo\n150 Restart\n"
     "250 Undo\n",
     320},
    {"levels/11-fireworks", "0 Horizontal=1\n70 Horizontal=0\n75 Use\n90 Horizontal=-1\n130 Horizontal=0\n135 Use\n",
     400},
};

class ReplayRoundTrip : public ReplayFiles, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(ReplayRoundTrip, PlaysBackToTheSameDump) {
    const RoundTrip& c = GetParam();
    const fs::path data = dir / "data";
    BinaryRun s = Session(c.level, c.script, c.frames, data, (dir / "session.json").string());
    ASSERT_EQ(s.exitCode, 0) << s.err;
    const std::vector<fs::path> replays = ReplaysIn(data);
    ASSERT_EQ(replays.size(), 1u) << "one session, one replay";
    EXPECT_NE(ReadText(replays[0]).find("level " + std::string(c.level) + "\n"), std::string::npos);

    BinaryRun p = RunBinary({"--headless", "--replay", replays[0].string(), "--dump", (dir / "replay.json").string()},
                            dir.path());
    ASSERT_EQ(p.exitCode, 0) << p.err;
    const std::string session = ReadText(dir / "session.json"), replay = ReadText(dir / "replay.json");
    ASSERT_FALSE(session.empty());
    EXPECT_TRUE(session == replay) << "the replay's dump differs from the session's";
    EXPECT_EQ(ReplaysIn(data).size(), 1u) << "playing a replay records nothing";
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayRoundTrip, ::testing::ValuesIn(kRoundTrips), [](const auto& p) {
    std::string n = fs::path(p.param.level).filename().string();
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
});

// A session entered through the game's own start (a first run goes into the first level) is reseeded as
// its level begins and named after its world-map node; played back alone it brings the robot and every
// cell of the map to the same end.
TEST_F(ReplayFiles, ASessionEnteredLaterPlaysBackFromItsLevelStart) {
    const fs::path data = dir / "data";
    WriteText(dir / "input.txt", "30 Horizontal=1\n90 Horizontal=0\n95 Use\n100 Horizontal=-1\n120 Horizontal=0\n");
    BinaryRun s = RunBinary({"--headless", "--input", (dir / "input.txt").string(), "--frames", "240", "--data-dir",
                             data.string(), "--dump", (dir / "session.json").string()},
                            dir.path());
    ASSERT_EQ(s.exitCode, 0) << s.err;
    const std::vector<fs::path> replays = ReplaysIn(data);
    ASSERT_EQ(replays.size(), 1u);
    const std::string text = ReadText(replays[0]);
    EXPECT_NE(text.find("\nstart map\n"), std::string::npos);
    EXPECT_NE(text.find("\nid "), std::string::npos) << "the world-map node it was started from";
    BinaryRun p = RunBinary({"--headless", "--replay", replays[0].string(), "--dump", (dir / "replay.json").string()},
                            dir.path());
    ASSERT_EQ(p.exitCode, 0) << p.err;
    Json a, b;
    std::string error;
    ASSERT_TRUE(ParseJson(ReadText(dir / "session.json"), a, error)) << error;
    ASSERT_TRUE(ParseJson(ReadText(dir / "replay.json"), b, error)) << error;
    const Json* robotA = dumped::Object(a, "Player");
    const Json* robotB = dumped::Object(b, "Player");
    ASSERT_TRUE(robotA && robotB);
    EXPECT_EQ((*robotA)["position"], (*robotB)["position"]);
    EXPECT_EQ(a["map"], b["map"]);
    EXPECT_EQ(dumped::Field(*robotA, "Carry", "carriedBlock"), dumped::Field(*robotB, "Carry", "carriedBlock"));
}

// The folder keeps the newest 50 sessions: the oldest go when a new one is written.
TEST_F(ReplayFiles, KeepsTheNewestFifty) {
    const fs::path data = dir / "data";
    for (int i = 0; i < 55; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2000-01-01_00-00-%02d_01-walk.replay", i);
        WriteText(data / "replays" / name, "old\n");
    }
    ASSERT_EQ(Session("levels/01-walk", "0 Horizontal=1\n", 10, data).exitCode, 0);
    const std::vector<fs::path> left = ReplaysIn(data);
    ASSERT_EQ(left.size(), 50u);
    EXPECT_EQ(left.front().filename(), "2000-01-01_00-00-06_01-walk.replay") << "the six oldest are gone";
    EXPECT_EQ(ReadText(left.back()).rfind("pellimor replay 1\n", 0), 0u) << "the new one is kept";
}

// A replays folder that cannot be written (a file stands in its place) gives one warning and the game
// plays on to the end of the run.
TEST_F(ReplayFiles, AnUnwritableFolderWarnsOnceAndPlayGoesOn) {
    const fs::path data = dir / "data";
    WriteText(data / "replays", "not a folder\n");
    BinaryRun r = Session("levels/03-lift", "0 Horizontal=1\n40 Horizontal=0\n", 60, data, (dir / "dump.json").string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "cannot write the replay"), 1u) << r.err;
    EXPECT_NE(r.err.find((data / "replays").string()), std::string::npos) << r.err;
    EXPECT_NE(ReadText(dir / "dump.json").find("\"frame\": 60"), std::string::npos) << "the run went on";
}

// What cannot be played is refused before anything starts, naming the file and the line at fault.
TEST_F(ReplayFiles, RefusesWhatCannotBePlayed) {
    const fs::path data = dir / "data";
    ASSERT_EQ(Session("levels/03-lift", "0 Horizontal=1\n10 Use\n20 Horizontal=0\n", 30, data).exitCode, 0);
    const std::vector<fs::path> replays = ReplaysIn(data);
    ASSERT_EQ(replays.size(), 1u);
    const std::string good = ReadText(replays[0]);
    auto replaceLine = [&](const std::string& prefix, const std::string& with) {
        std::string t = good;
        const size_t at = t.find(prefix);
        EXPECT_NE(at, std::string::npos) << prefix;
        if (at == std::string::npos) return t;
        return t.replace(at, t.find('\n', at) - at, with);
    };
    const size_t endAt = good.rfind("end ");
    const int endLine = int(std::count(good.begin(), good.begin() + std::ptrdiff_t(endAt), '\n')) + 1;
    const int frameLine = int(std::count(good.begin(), good.begin() + std::ptrdiff_t(good.find("0 dt")), '\n')) + 1;
    const int framesLine = int(std::count(good.begin(), good.begin() + std::ptrdiff_t(good.find("frames\n")), '\n')) + 1;
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"another version", replaceLine("version ", "version 0.0.1"), 2, "recorded by version 0.0.1 of the game"},
        {"a level not there", replaceLine("level ", "level levels/99-gone"), 3, "its level 'levels/99-gone' is not in this game"},
        {"truncated", good.substr(0, endAt), endLine - 1, "the replay is cut short"},
        {"cut inside the header", good.substr(0, good.find("frames\n")), framesLine - 1, "the replay is cut short: it ends inside its header"},
        {"a bad line", replaceLine("0 dt", "0 dt fast"), frameLine, "dt 'fast' is not a frame time"},
        {"an unknown key", replaceLine("0 dt", "0 key Nope 1"), frameLine, "a key line needs a key's name"},
        {"frames going back", replaceLine("end ", "3 pointer 1 2\nend 30"), endLine, "frame 3 comes after frame 20: frames must not decrease"},
        {"not a replay", "0 Horizontal=1\n", 1, "not a replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "bad.replay";
        WriteText(file, c.text);
        BinaryRun r = RunBinary({"--headless", "--replay", file.string()}, dir.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(file.string() + ":" + std::to_string(c.line) + ": " + c.message), std::string::npos)
            << "expected line " << c.line << ": " << r.err;
    }
    BinaryRun both = RunBinary({"--headless", "--replay", replays[0].string(), "--level", "levels/01-walk"}, dir.path());
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.err.find("cannot be given with --level"), std::string::npos) << both.err;
}

}  // namespace
}  // namespace pel::test
