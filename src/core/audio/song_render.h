#pragma once
// A song for the music player. A tune is read and checked at once (so its length is known and a broken
// file is reported at load), but its samples are drawn only when the song is wanted. Played through the
// audio device, a worker thread streams it: it draws a piece of a second at a time a couple of seconds
// ahead of where the mixer plays and lets go of the pieces played, so minutes of music never sit in
// memory and the game never waits for them. Waited for (a recording of a run), the whole song is drawn at
// once on the caller's thread, the same samples on every run. Recorded songs (WAV, Ogg) are decoded when
// loaded.
//
// Threads: Request, clip, Wait and Release are called from the game thread; the worker only publishes
// pieces to the stream and the clip under the song's lock. Destroying a song stops its worker.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/audio/audio_clip.h"
#include "core/audio/synth_tune.h"

namespace pel {

class Song {
public:
    // A song from the text of a tune; a broken text gives a song that plays as silence for 0 seconds.
    static std::shared_ptr<Song> FromTune(std::string name, const SynthTune& tune);
    // A song from an already decoded clip (recorded music).
    static std::shared_ptr<Song> FromClip(AudioClipPtr clip);
    // A song that cannot play (missing or broken file): silent, of length 0.
    static std::shared_ptr<Song> Silent(std::string name);
    ~Song();
    Song(const Song&) = delete;
    Song& operator=(const Song&) = delete;

    const std::string& name() const { return name_; }
    // Seconds at normal pitch; 0 for a song that cannot play.
    double length() const { return length_; }
    bool playable() const { return length_ > 0; }

    // Starts streaming on a worker unless the song is streaming or drawn already.
    void Request();
    // The clip once it can play (a streamed clip once its first piece is drawn), else null (without waiting).
    AudioClipPtr clip();
    // The whole song drawn at once on this thread (a streamed clip gives way to it).
    AudioClipPtr Wait();
    // Stops the stream and drops the samples; the next Request starts again.
    void Release();
    // True while a worker streams the song.
    bool IsRendering();

    // Frames of a streamed piece, and how many pieces are drawn ahead of the one that plays.
    static constexpr int kPieceFrames = 48000;
    static constexpr int kPiecesAhead = 2;

    // While set, workers asked for start only once it is cleared (or someone waits for the song): the
    // window holds them until its first picture is on screen, so start-up does not share the CPU with
    // minutes of music.
    static inline std::atomic<bool> renderingHeld{false};

private:
    explicit Song(std::string name) : name_(std::move(name)) {}
    void StopWorker();
    void Stream(std::shared_ptr<ClipStream> stream, AudioClipPtr streamed);

    std::string name_;
    double length_ = 0;
    std::optional<SynthTune> tune_;  // none for recorded songs
    std::mutex mutex_;
    AudioClipPtr clip_;
    bool rendering_ = false;
    std::atomic<bool> cancel_{false};
    std::shared_ptr<ClipStream> stream_;
    std::thread worker_;
};

using SongPtr = std::shared_ptr<Song>;

// Reads a song file by path under the content folder without its extension ("music/calm": .tune.json,
// .wav or .ogg), cached by path. A missing or broken file is logged once (with the file and line) and
// gives a silent song.
SongPtr LoadSongByName(const std::string& path);
bool SongFileExists(const std::string& path);

}  // namespace pel
