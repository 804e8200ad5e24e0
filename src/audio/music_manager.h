#pragma once
// The background music, in the boot scene so it plays on across level loads, restarts and the world map.
// The authored songs play in shuffled passes, never the same song twice in a row (also across the seam
// between two passes); on a brand-new game the first authored song opens; while the end level is on,
// the ending song replaces the playlist and repeats.
//
// Song changes are timed on the audio clock (the mixer's, seconds as a double), so pausing or slowing the
// game does not disturb the music. Songs are synthesized from their tune files on a worker thread while
// they play, and the next song of the pass starts streaming in the last seconds of the one that plays: a
// song whose sound is not ready yet starts once it is, and its time counts from then. When nobody listens
// (tests, headless runs without --audio-out) songs take their time in silence without being rendered;
// when a recorder listens the song is waited for, so the recording of a run is the same every time.
#include <vector>

#include "core/audio/song_render.h"
#include "core/object.h"
#include "core/scene2d/sound_source.h"

namespace pel {

class MusicManager : public Component {
public:
    // ---- set on the scene object ----
    std::vector<AudioClipRef> songs;  // all playlist songs in authored order; songs[0] opens a new game
    AudioClipRef endingSong;          // played while the ending level is on
    Ref<SoundSource> musicSource;     // the single music voice, routed to the music group

    // ---- state ----
    SongPtr previousSong;        // the last song taken from the playlist
    std::vector<SongPtr> playlist;  // songs still to play in this pass, taken from the end
    double nextSongTime = 0;     // audio-clock time at which the current song ends
    // True while a level whose start position is marked as the end level is on.
    static bool isEndingSongPlaying;

    void CreatePlaylist();
    void NextSong();
    void PlaySong(const SongPtr& song);

    // The song now playing (or waiting for its sound), none before the first.
    const SongPtr& currentSong() const { return current_; }
    const std::vector<SongPtr>& songList() const { return songList_; }
    const SongPtr& ending() const { return ending_; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void StartSound();
    void PrepareNext();
    // How long before the end of a song the next one starts streaming.
    static constexpr double kPrepareSeconds = 3.0;

    std::vector<SongPtr> songList_;
    SongPtr ending_;
    SongPtr current_;
    bool waitingForSound_ = false;
};

}  // namespace pel
