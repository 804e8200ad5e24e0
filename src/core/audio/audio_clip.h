#pragma once
// A decoded sound held in memory as float samples. Clips never change once made, so voices and the audio
// thread can share them freely; game code compares clips by identity (the shared pointer), never by content.
//
// A streamed clip (a song of minutes) holds no samples itself: its frames arrive in pieces through a
// ClipStream, drawn by a producer a little ahead of where the mixer reads and let go once played. A piece
// that is not there (yet) plays as silence.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pel {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class ClipStream {
public:
    using Piece = std::shared_ptr<const std::vector<float>>;
    // Pieces of pieceFrames frames each (the last one may be shorter), interleaved like a clip's samples.
    explicit ClipStream(int pieceFrames) : pieceFrames_(pieceFrames) {}

    int pieceFrames() const { return pieceFrames_; }

    // ---- the producer ----
    void Publish(int64_t index, Piece samples);
    // Lets go of every piece outside first..last.
    void KeepOnly(int64_t first, int64_t last);
    bool Has(int64_t index) const;
    // Pieces held now.
    size_t PieceCount() const;
    // The frame the mixer read last; the producer keeps its pieces around it.
    int64_t readFrame() const { return readFrame_.load(std::memory_order_relaxed); }
    // Waits until the mixer reads into another piece, Wake is called, or the time is up.
    void WaitForReader(int milliseconds);
    void Wake();

    // ---- the mixer ----
    // The pieces that hold frames first..last (and the first piece, for a loop's wrap), kept alive for as
    // long as the window lives.
    struct Window {
        static constexpr int kPieces = 4;
        int64_t index[kPieces] = {-1, -1, -1, -1};
        Piece piece[kPieces];
        int pieceFrames = 1;
        const std::vector<float>* Find(int64_t i) const {
            for (int k = 0; k < kPieces; ++k)
                if (index[k] == i) return piece[k].get();
            return nullptr;
        }
    };
    Window Read(int64_t first, int64_t last) const;
    // Where the voice that plays the stream now is.
    void NoteRead(int64_t frame);

private:
    int pieceFrames_;
    mutable std::mutex mutex_;
    std::vector<std::pair<int64_t, Piece>> pieces_;  // by index, few at a time
    std::atomic<int64_t> readFrame_{0};
    std::mutex waitMutex_;
    std::condition_variable wake_;
    bool woken_ = false;
};

class AudioClip {
public:
    // interleaved holds frames × channels samples in [-1, 1]. Returns null for a clip that could not be
    // played: no frames, a sample count that is not a multiple of channels, channels outside 1..2 or a
    // sample rate outside 1..384000.
    static AudioClipPtr Create(std::string name, int sampleRate, int channels, std::vector<float> interleaved);
    // A clip of `frames` frames whose samples come through the stream; null for the same faults as Create.
    static AudioClipPtr CreateStreamed(std::string name, int sampleRate, int channels, int64_t frames,
                                       std::shared_ptr<ClipStream> stream);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    int frames() const { return frames_; }
    // Empty for a streamed clip.
    const std::vector<float>& samples() const { return samples_; }
    // Null unless the clip is streamed.
    ClipStream* stream() const { return stream_.get(); }
    // Length in seconds at normal pitch.
    double length() const { return double(frames_) / sampleRate_; }

    // Sample of one channel at one frame; mono clips return their single channel for either side (not for
    // a streamed clip).
    float At(int frame, int channel) const { return samples_[size_t(frame) * channels_ + (channels_ == 2 ? channel : 0)]; }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    std::string name_;
    int sampleRate_;
    int channels_;
    int frames_;
    std::vector<float> samples_;
    std::shared_ptr<ClipStream> stream_;
};

}  // namespace pel
