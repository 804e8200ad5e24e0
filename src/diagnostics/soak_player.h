#pragma once
// A random player for the soak test: it walks, looks, lifts and drops, undoes, restarts, opens the menu
// and, when the on-screen controls are on, clicks cells, all drawn from its own seeded generator so that
// the same seed plays the same game. It feeds the game through the input system the way a device does
// (on-screen controls for the actions, the pointer for clicks), so every reader of the input sees it.
#include <cstdint>
#include <vector>

#include "core/input/input_system.h"
#include "core/random.h"

namespace pel {

class SoakPlayer {
public:
    struct Counts {
        int64_t uses = 0, undos = 0, restarts = 0, menus = 0, quits = 0, clicks = 0;
    };

    // `clicks`: the pointer clicks at random places of a screen of that many pixels.
    SoakPlayer(InputSystem& input, uint64_t seed, bool clicks, int screenWidth, int screenHeight);
    ~SoakPlayer();
    SoakPlayer(const SoakPlayer&) = delete;
    SoakPlayer& operator=(const SoakPlayer&) = delete;

    // Sets this frame's input; call just before the frame runs.
    void BeforeFrame();

    const Counts& counts() const { return counts_; }

private:
    void Press(int control, int64_t& count);

    InputSystem& input_;
    Random random_;
    bool clicks_;
    int width_, height_;
    int horizontal_ = -1, vertical_ = -1, use_ = -1, undo_ = -1, restart_ = -1, menu_ = -1, quit_ = -1;
    int holdHorizontal_ = 0, holdVertical_ = 0;  // frames left of the present stick push
    bool mouseHeld_ = false;
    std::vector<int> pressed_;  // buttons pressed last frame, let go this frame
    Counts counts_;
};

}  // namespace pel
