#pragma once
// One key or button as events leave it and as the game sees it this frame.
//
// Events only touch the live side. Latch() at the start of a frame fixes what every reader sees until
// the next latch, so a press can never be seen by one component and missed by the next. A press that
// is released again before the frame starts still counts as held for that one frame, so quick taps
// between two frames are not lost.
namespace pel {

struct ButtonLatch {
    bool live = false;          // as the last event left it
    bool pressedSince = false;  // a press arrived since the last latch

    bool held = false;  // latched: pressed this frame
    bool down = false;  // latched: went down this frame
    bool up = false;    // latched: went up this frame

    void Press() {
        if (!live) pressedSince = true;  // key repeat is not a new press
        live = true;
    }
    void Release() { live = false; }
    void Latch() {
        bool was = held;
        held = live || pressedSince;
        down = pressedSince;
        up = was && !held;
        pressedSince = false;
    }
    void Clear() { *this = ButtonLatch(); }
};

}  // namespace pel
