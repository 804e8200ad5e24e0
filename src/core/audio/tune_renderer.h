#pragma once
// Synthesizes a tune from its start, a piece at a time: the music plays minutes of song while only a few
// seconds of it are held as samples. Each note is drawn whole when its start comes up and laid over the
// frames that follow (those of later pieces wait in a buffer as long as the longest note); the echo runs
// through the frames in order with a line as long as its delay.
//
// Rendering every frame in one piece gives exactly the samples the tune had when it was drawn at once;
// smaller pieces add the notes that overlap a frame in another order, a difference far below hearing.
#include <cstddef>
#include <span>
#include <vector>

#include "core/audio/synth_tune.h"

namespace pel {

class TuneRenderer {
public:
    explicit TuneRenderer(const SynthTune& tune);

    // Frames of the whole tune (mono).
    size_t totalFrames() const { return total_; }
    // Frames rendered so far: the next Render starts here.
    size_t position() const { return position_; }
    bool finished() const { return position_ >= total_; }

    // Writes the next out.size() frames (fewer at the end of the tune; returns how many).
    size_t Render(std::span<float> out);

private:
    void AddNote(const TuneNote& n);
    // The buffers hold frames from bufferStart_ on; drops what lies before `keepFrom`.
    void Trim(size_t keepFrom);

    const SynthTune& tune_;
    double stepSeconds_ = 0;
    size_t total_ = 0;
    size_t position_ = 0;
    std::vector<size_t> order_;      // note indices by start frame (equal starts in authored order)
    std::vector<size_t> noteStarts_; // start frame of each note, by note index
    size_t nextNote_ = 0;            // into order_

    bool echo_ = false;
    size_t echoDelay_ = 0;
    float echoK_ = 1;
    float smooth_ = 0;
    size_t bufferStart_ = 0;    // frame of mix_[0], send_[0] and line_[0]
    std::vector<float> mix_;    // notes laid over each other
    std::vector<float> send_;   // what goes to the echo
    std::vector<float> line_;   // the echo's own output, read again a delay later
    std::vector<float> scratch_;
    std::vector<size_t> batch_;
};

}  // namespace pel
