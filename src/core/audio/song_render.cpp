#include "core/audio/song_render.h"

#include <chrono>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "core/assets.h"
#include "core/audio/clip_loader.h"
#include "core/log.h"

namespace pel {

SongPtr Song::FromTune(std::string name, const SynthTune& tune) {
    SongPtr s(new Song(std::move(name)));
    s->tune_ = tune;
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

Song::~Song() {
    cancel_ = true;
    Join();
}

void Song::Join() {
    if (worker_.joinable()) worker_.join();
}

void Song::Request() {
    std::unique_lock lock(mutex_);
    if (clip_ || rendering_ || !tune_) return;
    lock.unlock();
    Join();  // a finished worker of an earlier render
    lock.lock();
    rendering_ = true;
    cancel_ = false;
    worker_ = std::thread([this] {
        // Held back while the game's first picture is being made (a short wait, so polling will do).
        while (renderingHeld && !cancel_ && !waited_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        AudioClipPtr c = RenderSynthTune(*tune_, name_, &cancel_);
        std::lock_guard done(mutex_);
        clip_ = std::move(c);
        rendering_ = false;
        done_.notify_all();
    });
}

AudioClipPtr Song::clip() {
    std::lock_guard lock(mutex_);
    return clip_;
}

AudioClipPtr Song::Wait() {
    waited_ = true;  // someone waits: no holding back
    Request();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !rendering_; });
    return clip_;
}

void Song::Release() {
    if (!tune_) return;  // a recorded song cannot be made again
    cancel_ = true;
    Join();
    std::lock_guard lock(mutex_);
    clip_.reset();
    rendering_ = false;
}

bool Song::IsRendering() {
    std::lock_guard lock(mutex_);
    return rendering_;
}

namespace {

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
    const std::string key = Assets::Get().root() + "|" + path;
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    SongPtr s = ReadSong(path);
    cache[key] = s;
    return s;
}

}  // namespace pel
