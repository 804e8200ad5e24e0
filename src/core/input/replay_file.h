#pragma once
// A recorded play session of one level: everything the game took in, frame by frame, so that playing it
// back gives the same game to the last frame. Written by the game at the end of every level session and
// read by "pellimor --replay FILE".
//
//   pellimor replay 1
//   version 0.1.0                       the game that recorded it; another version refuses it
//   level levels/03-lift                the level scene
//   id 03-lift                          the world-map node it was started from, when there was one
//   name The crate                      its name on the map, likewise
//   seed 1                              the random numbers' seed
//   start level                         "level": the run opened the level at once and was seeded with
//                                       that number before loading it; "map": the level was entered later
//                                       and the game reseeded when its first frame began
//   file settings.json "{...}"          a data file as it stood when the session began (JSON string)
//   frames
//   0 dt 0.0166666675                   the frame's game time, from this frame on
//   0 size 1280 720                     the screen size, from this frame on
//   0 action 0 1 Horizontal             an action's value on player 0 (1: the system player)
//   12 key Space 1                      a key down (1) or up (0) from this frame on
//   30 mouse 0 1                        a mouse button, likewise
//   30 pointer 412.5 220                the pointer, in pixels
//   end 300                             the number of frames; a replay without it was cut short
//
// Frames count from the session's first frame and never decrease. Every value holds until a later line
// changes it. Actions are recorded as the game read them, after the key bindings, so a replay plays the
// same whatever keys the player has chosen since.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/input/action.h"
#include "core/input/devices.h"
#include "core/input/key.h"
#include "core/math.h"

namespace pel {

// What one frame took in.
struct ReplayFrame {
    float dt = 0;
    Vec2i screen{0, 0};
    std::array<std::array<float, kActionCount>, 2> actions{};  // by input player index, then action
    std::array<bool, kKeyCount> keys{};
    std::array<bool, kMouseButtonCount> mouse{};
    Vec2 pointer;
};

struct ReplayHeader {
    std::string version;
    std::string level;
    std::optional<std::string> levelId, levelName;
    uint64_t seed = 1;
    bool reseedAtStart = false;  // "start map"
    std::vector<std::pair<std::string, std::string>> files;  // name, content
};

// Builds the text of a replay frame by frame, writing only what changed.
class ReplayWriter {
public:
    explicit ReplayWriter(const ReplayHeader& header);
    void AddFrame(const ReplayFrame& f);
    int64_t frames() const { return frames_; }
    // The whole text, with its "end" line.
    std::string Text() const;

private:
    std::string text_;
    ReplayFrame last_;
    int64_t frames_ = 0;
};

struct ReplayError {
    std::string file;
    int line = 0;
    std::string message;
    std::string ToString() const { return file + ":" + std::to_string(line) + ": " + message; }
};

class Replay {
public:
    static constexpr const char* kFirstLine = "pellimor replay 1";
    // Far beyond any session a player sits through (a window's frame time changes every frame, one line
    // each: some 20 bytes a frame), yet never read whole into memory when a stray file is named.
    static constexpr uint64_t kMaxFileBytes = uint64_t(512) << 20;

    // False with the first problem found; nothing is used of a replay with any problem.
    static bool Parse(std::string_view text, const std::string& fileName, Replay& out, ReplayError& error);
    static bool LoadFile(const std::string& path, Replay& out, ReplayError& error);

    const ReplayHeader& header() const { return header_; }
    int versionLine() const { return versionLine_; }
    int levelLine() const { return levelLine_; }
    int64_t frames() const { return frames_; }

    // Plays the recording forward: the state of frame `f`, which must come after the frame asked for
    // before (frames are asked for in order, from 0).
    const ReplayFrame& FrameAt(int64_t f);

    struct Change {
        int64_t frame;
        enum class Kind { Dt, Size, Action, Key, Mouse, Pointer } kind;
        int a = 0, b = 0;  // action: player index, action; key / mouse: which; size: width, height
        float x = 0, y = 0;
    };

private:
    ReplayHeader header_;
    int versionLine_ = 0, levelLine_ = 0;
    std::vector<Change> changes_;  // in frame order
    int64_t frames_ = 0;
    size_t next_ = 0;
    ReplayFrame now_;
};

}  // namespace pel
