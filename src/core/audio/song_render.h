#pragma once
// A song for the music player. A tune is read and checked at once (so its length is known and a broken
// file is reported at load), but its samples are rendered on a worker thread only when the song is wanted:
// minutes of synthesized music take far longer to draw than a frame, and the game must not wait for them.
// Recorded songs (WAV, Ogg) are decoded when loaded.
//
// Threads: Request, clip, Wait and Release are called from the game thread; the worker only fills the
// result under the song's lock. Destroying a song cancels a render under way and waits for the worker.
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

    // Starts rendering on a worker unless the samples are ready or on their way.
    void Request();
    // The samples when they are ready, else null (without waiting).
    AudioClipPtr clip();
    // The samples, rendering them on this thread's behalf when needed (waits for the worker).
    AudioClipPtr Wait();
    // Drops the samples to save memory; the next Request renders them again.
    void Release();
    bool IsRendering();

    // While set, workers asked for start only once it is cleared (or someone waits for the song): the
    // window holds them until its first picture is on screen, so start-up does not share the CPU with
    // minutes of music.
    static inline std::atomic<bool> renderingHeld{false};

private:
    explicit Song(std::string name) : name_(std::move(name)) {}
    void Join();

    std::string name_;
    double length_ = 0;
    std::optional<SynthTune> tune_;  // none for recorded songs
    std::mutex mutex_;
    std::condition_variable done_;
    AudioClipPtr clip_;
    bool rendering_ = false;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> waited_{false};
    std::thread worker_;
};

using SongPtr = std::shared_ptr<Song>;

// Reads a song file by path under the content folder without its extension ("music/calm": .tune.json,
// .wav or .ogg), cached by path. A missing or broken file is logged once (with the file and line) and
// gives a silent song.
SongPtr LoadSongByName(const std::string& path);
bool SongFileExists(const std::string& path);

}  // namespace pel
