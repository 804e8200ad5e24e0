#pragma once
// A scripted player for headless runs and replays ("--input FILE"). One line per change:
//
//   # walk right for a second, then pick up the block
//   0   Horizontal=1
//   50  Horizontal=0      # values hold from their frame on
//   52  Use               # a press: down on frame 52, up on frame 53
//   60  Open Menu
//
// FRAME is a whole frame number (0 to kMaxFrame), ACTION one of "Horizontal", "Vertical", "Use", "Undo",
// "Redo", "Restart", "Quit", "Open Menu", "Hint". Axes take a VALUE in -1..1; buttons take 0 or 1, or a
// bare press.
// "#" starts a comment anywhere; blank lines are fine.
//
// The whole file is checked before any of it is used, and every problem is reported as "FILE:LINE:
// MESSAGE". Rules beyond the syntax, so that a script does what it reads as:
// - frames never decrease from one line to the next;
// - an action is set at most once per frame, and pressed at most once per frame;
// - a press needs its button released on the frame before and the frame after it (and not held on
//   its own frame), otherwise it would merge with a neighbouring press or hold and never be seen.
//
// The script acts for both input players, so an action comes out wherever the game reads it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/input/action.h"

namespace pel {

struct InputScriptError {
    std::string file;
    int line = 0;
    std::string message;
    std::string ToString() const { return file + ":" + std::to_string(line) + ": " + message; }
};

class InputScript {
public:
    // The last frame a line may name: about 500 years at 60 frames a second, and far enough below the
    // top of int64_t that the frames around a press can be worked out without overflowing.
    static constexpr int64_t kMaxFrame = 1'000'000'000'000;

    // On any error `out` is left empty and every error found is in `errors`, in line order.
    static bool Parse(std::string_view text, const std::string& fileName, InputScript& out,
                      std::vector<InputScriptError>& errors);
    // Reads and parses the file; an unreadable file is one error on line 0.
    static bool LoadFile(const std::string& path, InputScript& out, std::vector<InputScriptError>& errors);

    // The action's scripted value on a frame: the last "=" value set on or before it, or 1 for a press.
    float ValueAt(Action a, int64_t frame) const;
    // The highest frame any line names (-1 for an empty script).
    int64_t lastFrame() const { return lastFrame_; }
    bool empty() const { return lastFrame_ < 0; }

private:
    struct Step {
        int64_t frame;
        float value;
    };
    float HeldAt(Action a, int64_t frame) const;
    bool PressedAt(Action a, int64_t frame) const;

    std::array<std::vector<Step>, kActionCount> steps_{};        // by frame
    std::array<std::vector<int64_t>, kActionCount> presses_{};   // sorted frames
    int64_t lastFrame_ = -1;
};

}  // namespace pel
