#pragma once
// The test worlds' "play until" loop: frames run one at a time until a condition holds.

namespace pel::test {

// Runs `frame` until `cond` holds, at most `maxFrames` times; whether it held in the end. A condition
// that already holds runs no frame.
template <class Frame, class Cond>
bool FramesUntil(Frame&& frame, Cond&& cond, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (cond()) return true;
        frame();
    }
    return cond();
}

}  // namespace pel::test
