/*
 * Finds song files, caches them as Song objects and turns tunes into clips, either streamed piece
 * by piece from a worker or drawn whole by Wait. The game thread and the worker share clip_ under
 * mutex_, while cancel_ tells the worker to leave. Request, Wait and Release each stop an earlier
 * worker before they replace what it was using.
 */
#include "core/audio/song_render.h"

#include <chrono>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "core/assets.h"
#include "core/audio/clip_loader.h"
#include "core/audio/tune_renderer.h"
#include "core/log.h"

namespace pel {

SongPtr Song::FromTune(std::string name, const SynthTune& tune) {
    SongPtr s(new Song(std::move(name)));
    s->tune_ = tune;
    // Rounded to whole frames: 1.00001 s at 48000 Hz is 48000.48 frames, kept as 48000, so the
    // length is exactly 1 s.
    s->length_ = double(std::llround(tune.LengthSeconds() * tune.sampleRate)) / tune.sampleRate;
    return s;
}

SongPtr Song::FromClip(AudioClipPtr clip) {
    if (!clip) return Silent("");
    SongPtr s(new Song(clip->name()));
    s->length_ = clip->length();
    s->clip_ = std::move(clip);
    return s;
}

SongPtr Song::Silent(std::string name) { return SongPtr(new Song(std::move(name))); }

Song::~Song() { StopWorker(); }

// Call without mutex_ held: the worker takes that lock to hand over its clip, so joining it under
// the lock could deadlock. The flag is set before Wake, so a worker roused from its wait finds it
// and leaves. It stays set until Request clears it.
void Song::StopWorker() {
    cancel_ = true;
    if (std::shared_ptr<ClipStream> stream = stream_) stream->Wake();
    if (worker_.joinable()) worker_.join();
}

void Song::Request() {
    std::unique_lock lock(mutex_);
    if (clip_ || rendering_ || !tune_) return;
    lock.unlock();
    StopWorker();  // a worker of an earlier stream
    lock.lock();
    rendering_ = true;
    // StopWorker left this set; the new worker would quit at once if it were not cleared before
    // the thread starts.
    cancel_ = false;
    stream_ = std::make_shared<ClipStream>(kPieceFrames);
    TuneRenderer probe(*tune_);
    AudioClipPtr streamed = AudioClip::CreateStreamed(name_, tune_->sampleRate, 1, int64_t(probe.totalFrames()), stream_);
    if (!streamed) {
        rendering_ = false;
        return;
    }
    // The worker holds its own pointers to the stream and clip, so it does not depend on members
    // that are guarded or replaced.
    worker_ = std::thread([this, stream = stream_, streamed] { Stream(stream, streamed); });
}

void Song::Stream(std::shared_ptr<ClipStream> stream, AudioClipPtr streamed) {
    // Held back while the game's first picture is being made (a short wait, so polling will do).
    while (renderingHeld && !cancel_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::optional<TuneRenderer> renderer;
    renderer.emplace(*tune_);
    const int64_t total = int64_t(renderer->totalFrames());
    while (!cancel_) {
        // Piece under the mixer's read position: frame 100000 lies in piece 2.
        const int64_t want = stream->readFrame() / kPieceFrames;
        // What was played, and after a jump back what lay ahead of the old place.
        stream->KeepOnly(want - 1, want + kPiecesAhead);
        int64_t next = int64_t(renderer->position()) / kPieceFrames;
        if (next > want && !stream->Has(want)) {
            // Played again from an earlier place: the tune is drawn from its start up to there.
            renderer.emplace(*tune_);
            next = 0;
        }
        if (!renderer->finished() && next <= want + kPiecesAhead) {
            // The last piece may be short: with 100000 frames in total, piece 2 holds 4000.
            auto piece = std::make_shared<std::vector<float>>(size_t(std::min<int64_t>(kPieceFrames, total - next * kPieceFrames)));
            renderer->Render(*piece);
            // The renderer draws in order, so skipped pieces must still be drawn. With want at 10,
            // pieces 0 to 8 are dropped and 9 is the first published.
            if (next + 1 < want) continue;  // long played, on the way to where the mixer is
            stream->Publish(next, std::move(piece));
            if (next >= want) {
                std::lock_guard lock(mutex_);
                if (!clip_ && !cancel_) clip_ = streamed;
            }
            continue;
        }
        // The mixer wakes the worker each time it plays into another piece; the timeout only keeps a
        // lost wake-up from stalling the song.
        stream->WaitForReader(1000);
    }
}

AudioClipPtr Song::clip() {
    std::lock_guard lock(mutex_);
    return clip_;
}

// A clip without a stream is already complete and is returned as it is. Otherwise the worker is
// joined first, so it cannot publish its streamed clip over the whole one.
AudioClipPtr Song::Wait() {
    if (!tune_) return clip();
    {
        std::lock_guard lock(mutex_);
        if (clip_ && !clip_->stream()) return clip_;
    }
    StopWorker();
    AudioClipPtr whole = RenderSynthTune(*tune_, name_);
    std::lock_guard lock(mutex_);
    stream_.reset();
    rendering_ = false;
    clip_ = std::move(whole);
    return clip_;
}

void Song::Release() {
    if (!tune_) return;  // a recorded song cannot be made again
    StopWorker();
    std::lock_guard lock(mutex_);
    clip_.reset();
    stream_.reset();
    rendering_ = false;
}

bool Song::IsRendering() {
    std::lock_guard lock(mutex_);
    return rendering_;
}

namespace {

// Tried in this order, so a tune wins over a recording of the same name.
const char* const kSongExtensions[] = {".tune.json", ".wav", ".ogg"};

std::map<std::string, SongPtr>& Cache() {
    static std::map<std::string, SongPtr> c;
    return c;
}

SongPtr ReadSong(const std::string& path) {
    const std::string name = ClipNameFromPath(path);
    for (const char* ext : kSongExtensions) {
        if (!Assets::Get().FileExists(path + ext)) continue;
        const std::string file = Assets::Get().FullPath(path + ext);
        // Compared as a string_view because ext is a plain pointer, and == on it would compare
        // addresses.
        if (std::string_view(ext) != ".tune.json") return Song::FromClip(LoadAudioClip(file));
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            Log::Error(file + ": cannot open the song; the music is silent for it");
            return Song::Silent(name);
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        std::optional<SynthTune> tune = ParseSynthTune(text, file, &error);
        if (!tune) {
            Log::Error(error + " (the song plays as silence)");
            return Song::Silent(name);
        }
        return Song::FromTune(name, *tune);
    }
    Log::Error("Song '" + path + "' not found under " + Assets::Get().root() + " (looked for .tune.json, .wav and .ogg)");
    return Song::Silent(name);
}

}  // namespace

bool SongFileExists(const std::string& path) {
    for (const char* ext : kSongExtensions)
        if (Assets::Get().FileExists(path + ext)) return true;
    return false;
}

SongPtr LoadSongByName(const std::string& path) {
    // The root is part of the key, so the same path under another content folder is a separate
    // song.
    const std::string key = Assets::Get().root() + "|" + path;
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    SongPtr s = ReadSong(path);
    // Silent songs from failed reads are cached too, so asking again neither reads the disk nor
    // repeats the error.
    cache[key] = s;
    return s;
}

}  // namespace pel
