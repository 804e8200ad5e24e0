/*
 * Plays a tune in pieces. The constructor turns note times into frame numbers and sorts the
 * playable notes by start. Each Render call draws the notes that start before the piece's end into
 * mix_ and, for echoing instruments, send_. It then runs the echo over the piece in frame order,
 * writes the scaled and clamped result, and lets Trim drop frames no longer needed. Pieces must
 * follow each other, because the buffers, smooth_ and nextNote_ carry over between calls.
 */
#include "core/audio/tune_renderer.h"

#include <algorithm>
#include <cmath>

namespace pel {

namespace {

bool ValidNote(const SynthTune& tune, const TuneNote& n) {
    return n.instrument >= 0 && size_t(n.instrument) < tune.instruments.size();
}

// Indexes the instruments unchecked, so ValidNote must have passed first. A feedback of 0 still
// gives one repeat; a negative one turns the echo off.
bool SendsToEcho(const SynthTune& tune, const TuneNote& n) {
    return tune.instruments[size_t(n.instrument)].echoSend > 0 && tune.echoFeedback >= 0;
}

}  // namespace

TuneRenderer::TuneRenderer(const SynthTune& tune) : tune_(tune) {
    stepSeconds_ = tune.StepSeconds();
    total_ = size_t(std::llround(tune.totalSteps * stepSeconds_ * tune.sampleRate));
    noteStarts_.resize(tune.notes.size());
    for (size_t i = 0; i < tune.notes.size(); ++i) {
        const TuneNote& n = tune.notes[i];
        noteStarts_[i] = size_t(std::llround(n.startStep * stepSeconds_ * tune.sampleRate));
        // A negative start wraps to a huge size_t and is dropped here too. AddNote relies on this
        // check for its instrument index and for total_ - start.
        if (!ValidNote(tune, n) || noteStarts_[i] >= total_) continue;
        order_.push_back(i);
        echo_ = echo_ || SendsToEcho(tune, n);
    }
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return noteStarts_[a] < noteStarts_[b]; });
    // Half a beat at tempo 120 is 0.25 s, or 12000 frames at 48000 Hz.
    echoDelay_ = size_t(std::llround(double(tune.echoBeats) * 60.0 / tune.tempo * tune.sampleRate));
    // An echo that would come back only after the tune's end is no echo at all.
    if (echoDelay_ == 0 || echoDelay_ >= total_) echo_ = false;
    const float lowPass = tune.echoLowPass;
    // One-pole smoothing factor: 3000 Hz at 48000 Hz gives about 0.32, while 1 leaves the echo
    // unfiltered.
    echoK_ = lowPass > 0 ? 1.0f - std::exp(-2.0f * 3.14159265f * lowPass / float(tune.sampleRate)) : 1.0f;
}

void TuneRenderer::AddNote(const TuneNote& n) {
    const SynthInstrument& inst = tune_.instruments[size_t(n.instrument)];
    const bool isPiece = n.piece >= 0 && size_t(n.piece) < inst.kit.size();
    const SynthVoice& base = isPiece ? inst.kit[size_t(n.piece)].voice : inst.voice;
    const bool fixed = isPiece ? inst.kit[size_t(n.piece)].fixedDuration : inst.fixedDuration;
    SynthVoice v = base;
    // The sweep is kept as a ratio: a voice going from 440 to 220 Hz makes a 200 Hz note end at
    // 100 Hz.
    const float bend = base.freq > 0 ? base.freqEnd / base.freq : 1.0f;
    v.freq = n.freq;
    v.freqEnd = n.freq * bend;
    v.volume = base.volume * n.level;
    if (!fixed) v.duration = float(n.steps * stepSeconds_) + v.release;
    v.delay = 0;
    const size_t start = size_t(std::llround(n.startStep * stepSeconds_ * tune_.sampleRate));
    // Release tails past the end are cut, so the tune loops cleanly.
    const size_t len = std::min(VoiceEndFrame(v, tune_.sampleRate), total_ - start);
    if (len == 0) return;
    scratch_.assign(len, 0.0f);
    MixVoice(v, tune_.sampleRate, scratch_, 0);
    // Cannot go below zero: earlier calls drew every note starting before position_, and Trim
    // never moves bufferStart_ past position_.
    const size_t from = start - bufferStart_;
    if (mix_.size() < from + len) mix_.resize(from + len, 0.0f);
    for (size_t i = 0; i < len; ++i) mix_[from + i] += scratch_[i];
    if (!echo_ || !SendsToEcho(tune_, n)) return;
    if (send_.size() < from + len) send_.resize(from + len, 0.0f);
    for (size_t i = 0; i < len; ++i) send_[from + i] += scratch_[i] * inst.echoSend;
}

size_t TuneRenderer::Render(std::span<float> out) {
    const size_t count = std::min(out.size(), total_ - position_);
    const size_t end = position_ + count;
    // Every note that starts before the end of this piece, in the order the tune lists them.
    batch_.clear();
    while (nextNote_ < order_.size() && noteStarts_[order_[nextNote_]] < end) batch_.push_back(order_[nextNote_++]);
    std::sort(batch_.begin(), batch_.end());
    for (size_t i : batch_) AddNote(tune_.notes[i]);

    const size_t need = end - bufferStart_;
    if (mix_.size() < need) mix_.resize(need, 0.0f);
    if (echo_) {
        if (send_.size() < need) send_.resize(need, 0.0f);
        if (line_.size() < need) line_.resize(need, 0.0f);
        // Each repeat comes a delay after the last, feedback times as loud and a little darker.
        for (size_t f = std::max(position_, echoDelay_); f < end; ++f) {
            const size_t back = f - echoDelay_ - bufferStart_;
            // With a delay shorter than the piece, line_[back] was written earlier in this same
            // loop, so frames must run in ascending order.
            const float in = send_[back] + tune_.echoFeedback * line_[back];
            smooth_ += echoK_ * (in - smooth_);
            line_[f - bufferStart_] = smooth_;
            mix_[f - bufferStart_] += smooth_;
        }
    }
    for (size_t i = 0; i < count; ++i) out[i] = std::clamp(mix_[position_ - bufferStart_ + i] * tune_.volume, -1.0f, 1.0f);
    position_ = end;
    // The echo still reads one delay back, so that much history stays.
    Trim(echo_ ? position_ - std::min(position_, echoDelay_) : position_);
    return count;
}

void TuneRenderer::Trim(size_t keepFrom) {
    // In large steps, so rendering a few frames at a time does not move the whole buffer each time.
    constexpr size_t kStep = 16384;
    if (keepFrom < bufferStart_ + kStep) return;
    const size_t drop = keepFrom - bufferStart_;
    // send_ and line_ can be shorter than drop, and are empty without an echo.
    auto cut = [drop](std::vector<float>& b) { b.erase(b.begin(), b.begin() + std::ptrdiff_t(std::min(drop, b.size()))); };
    cut(mix_);
    cut(send_);
    cut(line_);
    bufferStart_ = keepFrom;
}

}  // namespace pel
