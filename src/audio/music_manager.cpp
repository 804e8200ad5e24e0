#include "audio/music_manager.h"

#include <algorithm>
#include <limits>

#include "core/audio/mixer.h"
#include "core/engine.h"
#include "core/input/input_system.h"
#include "core/log.h"
#include "core/registry.h"
#include "progress/save_levels.h"

namespace pel {

bool MusicManager::isEndingSongPlaying = false;

namespace {

std::string NameOf(const SongPtr& s) { return s ? s->name() : std::string("none"); }

Json SongNames(const std::vector<SongPtr>& list) {
    Json names = Json::array();
    for (auto& s : list) names.push_back(NameOf(s));
    return names;
}

}  // namespace

PEL_REGISTER_COMPONENT(MusicManager) {
    type.Field("songs", &MusicManager::songs);
    type.Field("endingSong", &MusicManager::endingSong);
    type.Field("musicSource", &MusicManager::musicSource);
    type.State("isEndingSongPlaying", [](const MusicManager&) { return MusicManager::isEndingSongPlaying; });
    type.State("currentSong", [](const MusicManager& m) { return NameOf(m.currentSong()); });
    type.State("previousSong", [](const MusicManager& m) { return NameOf(m.previousSong); });
    type.State("playlist", [](const MusicManager& m) { return SongNames(m.playlist); });
    type.State("nextSongTime", [](const MusicManager& m) { return m.nextSongTime; });
}

void MusicManager::OnCreate() {
    songList_.clear();
    for (const AudioClipRef& r : songs) songList_.push_back(r.empty() ? Song::Silent("") : LoadSongByName(r.path));
    ending_ = endingSong.empty() ? nullptr : LoadSongByName(endingSong.path);
}

void MusicManager::OnStart() {
    CreatePlaylist();
    // A brand-new game opens with the first authored song: it goes to the end, where songs are taken.
    if (!SaveLevels::SaveFileExists() && !songList_.empty()) {
        auto first = std::find(playlist.begin(), playlist.end(), songList_.front());
        if (first != playlist.end()) {
            playlist.erase(first);
            playlist.push_back(songList_.front());
        }
    }
    NextSong();
}

void MusicManager::OnDestroy() {
    if (musicSource) musicSource->Stop();
}

void MusicManager::CreatePlaylist() {
    playlist = songList_;
    Random& random = Engine::Get().random();
    const int n = int(playlist.size());
    for (int i = 0; i < n; ++i) std::swap(playlist[size_t(i)], playlist[size_t(random.Range(i, n))]);
}

void MusicManager::NextSong() {
    if (playlist.empty()) CreatePlaylist();
    if (playlist.empty()) return;  // no songs at all
    SongPtr candidate = playlist.back();
    // With fewer than two different songs no pass can start otherwise; the same song then plays again.
    const bool canDiffer = std::any_of(songList_.begin(), songList_.end(), [&](const SongPtr& s) { return s != previousSong; });
    while (canDiffer && candidate == previousSong) {
        Log::Info("two same songs in row. reshuffling playlist: " + NameOf(previousSong) + " -> " + NameOf(candidate));
        CreatePlaylist();
        candidate = playlist.back();
    }
    playlist.pop_back();
    PlaySong(candidate);
    previousSong = candidate;
}

void MusicManager::PlaySong(const SongPtr& song) {
    if (musicSource) musicSource->Stop();
    current_ = song;
    waitingForSound_ = false;
    const double now = Mixer::Main().Time();
    nextSongTime = now + (song ? song->length() : 0.0);
    if (!song || !song->playable() || !musicSource) return;
    switch (Mixer::Main().listener()) {
        case AudioListener::Nobody:
            break;  // its time passes in silence
        case AudioListener::Recorder:
            song->Wait();  // the same recording on every run, whatever the machine's speed
            StartSound();
            break;
        case AudioListener::Device:
            song->Request();
            if (song->clip()) StartSound();
            else waitingForSound_ = true;
            break;
    }
    PrepareNext();
}

void MusicManager::StartSound() {
    AudioClipPtr clip = current_ ? current_->clip() : nullptr;
    waitingForSound_ = false;
    if (!clip || !musicSource) return;
    musicSource->SetClip(clip);
    musicSource->loop = false;
    musicSource->Play();
    nextSongTime = Mixer::Main().Time() + current_->length();
}

// Lets go of the samples of every song but the one playing. The next song of the pass starts streaming only
// in the last seconds of this one: its first piece takes milliseconds, and held longer it would only keep
// its pieces in memory.
void MusicManager::PrepareNext() {
    if (Mixer::Main().listener() == AudioListener::Nobody) return;
    for (const SongPtr& s : songList_)
        if (s != current_) s->Release();
    if (ending_ && ending_ != current_ && !isEndingSongPlaying) ending_->Release();
}

void MusicManager::OnUpdate() {
    if (isEndingSongPlaying && ending_ && current_ != ending_) PlaySong(ending_);
    if (waitingForSound_ && current_ && current_->clip()) StartSound();
    if (Mixer::Main().listener() == AudioListener::Device && !playlist.empty() && !waitingForSound_ &&
        Mixer::Main().Time() >= nextSongTime - kPrepareSeconds)
        playlist.back()->Request();
    if (!waitingForSound_ && Mixer::Main().Time() >= nextSongTime) NextSong();
    if (InputSystem::Exists()) {
        const InputSystem& in = InputSystem::Get();
        if (in.IsCtrlHeld() && in.GetKeyDown(Key::N)) NextSong();
    }
}

}  // namespace pel
