/*
 * Validates and builds clips, and runs the exchange between the producer of a streamed clip and
 * the mixer. The mixer reports its place with NoteRead, which wakes the producer in WaitForReader;
 * the producer then publishes pieces and drops old ones, and Read hands the mixer shared pointers
 * to them. One mutex guards the pieces and another the wake flag, and no method holds both.
 */
#include "core/audio/audio_clip.h"

#include <algorithm>
#include <chrono>

namespace pel {

// Divides by channels, so the factories must check it first. frames_ is declared before samples_
// and so is computed before the vector is moved from: 6 stereo samples give 3 frames.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(int(samples.size() / size_t(channels))),
      samples_(std::move(samples)) {}

AudioClipPtr AudioClip::Create(std::string name, int sampleRate, int channels, std::vector<float> interleaved) {
    if (channels < 1 || channels > 2 || sampleRate < 1 || sampleRate > 384000) return nullptr;
    if (interleaved.empty() || interleaved.size() % size_t(channels) != 0) return nullptr;
    // Frame indices are ints throughout the mixer; more than ~12 hours at 48 kHz is a broken file anyway.
    if (interleaved.size() / size_t(channels) > size_t(0x7fffffff)) return nullptr;
    return AudioClipPtr(new AudioClip(std::move(name), sampleRate, channels, std::move(interleaved)));
}

AudioClipPtr AudioClip::CreateStreamed(std::string name, int sampleRate, int channels, int64_t frames,
                                       std::shared_ptr<ClipStream> stream) {
    if (channels < 1 || channels > 2 || sampleRate < 1 || sampleRate > 384000) return nullptr;
    if (!stream || frames <= 0 || frames > int64_t(0x7fffffff)) return nullptr;
    auto* clip = new AudioClip(std::move(name), sampleRate, channels, {});
    // The empty sample vector made this 0; the real length is set before the clip is shared as
    // const.
    clip->frames_ = int(frames);
    clip->stream_ = std::move(stream);
    return AudioClipPtr(clip);
}

void ClipStream::Publish(int64_t index, Piece samples) {
    std::lock_guard lock(mutex_);
    for (auto& [i, p] : pieces_)
        if (i == index) {
            // A window that already holds the replaced piece keeps the old samples alive.
            p = std::move(samples);
            return;
        }
    pieces_.emplace_back(index, std::move(samples));
}

void ClipStream::KeepOnly(int64_t first, int64_t last) {
    std::vector<Piece> gone;  // freed outside the lock, so the mixer never waits on a free
    {
        std::lock_guard lock(mutex_);
        for (size_t k = 0; k < pieces_.size();) {
            if (pieces_[k].first < first || pieces_[k].first > last) {
                gone.push_back(std::move(pieces_[k].second));
                // The next entry slides into slot k, so k stays put. KeepOnly(2, 4) on pieces 0,
                // 2, 3, 5 leaves 2 and 3.
                pieces_.erase(pieces_.begin() + std::ptrdiff_t(k));
            } else {
                ++k;
            }
        }
    }
}

bool ClipStream::Has(int64_t index) const {
    std::lock_guard lock(mutex_);
    for (const auto& [i, p] : pieces_)
        if (i == index) return true;
    return false;
}

size_t ClipStream::PieceCount() const {
    std::lock_guard lock(mutex_);
    return pieces_.size();
}

ClipStream::Window ClipStream::Read(int64_t first, int64_t last) const {
    Window w;
    w.pieceFrames = pieceFrames_;
    // With 1000 frames a piece, frames 2500 to 3100 need pieces 2 and 3. Negative frames count as
    // 0.
    const int64_t a = std::max<int64_t>(0, first) / pieceFrames_, b = std::max<int64_t>(0, last) / pieceFrames_;
    std::lock_guard lock(mutex_);
    int n = 0;
    auto take = [&](int64_t index) {
        if (n >= Window::kPieces || w.Find(index)) return;
        for (const auto& [i, p] : pieces_)
            if (i == index) {
                w.index[n] = i;
                w.piece[n++] = p;
                return;
            }
    };
    // Piece 0 goes first so that a long range cannot crowd it out. A piece not held takes no slot,
    // and Find returns null for it.
    take(0);
    for (int64_t i = a; i <= b && n < Window::kPieces; ++i) take(i);
    return w;
}

void ClipStream::NoteRead(int64_t frame) {
    // Relaxed order is enough because the frame is only a position; the samples themselves pass
    // under mutex_. With 1000 frames a piece, going from 999 to 1000 wakes the producer, from 1000
    // to 1999 does not.
    const int64_t before = readFrame_.exchange(frame, std::memory_order_relaxed);
    if (before / pieceFrames_ != frame / pieceFrames_) Wake();
}

void ClipStream::Wake() {
    {
        // Setting the flag under the lock keeps a wake from slipping in between the waiter's check
        // and its sleep.
        std::lock_guard lock(waitMutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void ClipStream::WaitForReader(int milliseconds) {
    std::unique_lock lock(waitMutex_);
    // A wake that came before the wait ends it at once, and several wakes in a row count as one.
    wake_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return woken_; });
    woken_ = false;
}

}  // namespace pel
