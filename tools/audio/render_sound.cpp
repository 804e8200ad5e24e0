// Renders the game's sound descriptions (*.sfx.json, *.tune.json) to WAV files, to listen to them or to
// measure them with sox:   pellimor_render_sound OUT_DIR assets/sounds/*.sfx.json
// Each input becomes OUT_DIR/<clip name>.wav (16-bit PCM). A file that does not render is reported and
// makes the exit code 1; the others are still written.
#include <cstdio>
#include <fstream>
#include <string>

#include "core/audio/clip_loader.h"
#include "core/audio/wav.h"
#include "core/log.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR SOUND_FILE...\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[1];
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        pel::AudioClipPtr clip = pel::LoadAudioClip(argv[i]);  // logs the fault with the file
        if (!clip) {
            ++failures;
            continue;
        }
        const auto bytes = pel::EncodeWav(*clip, pel::WavSampleFormat::Pcm16);
        const std::string out = outDir + "/" + clip->name() + ".wav";
        std::ofstream f(out, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) {
            std::fprintf(stderr, "%s: cannot write\n", out.c_str());
            ++failures;
            continue;
        }
        std::printf("%s  %.3f s\n", out.c_str(), clip->length());
    }
    return failures ? 1 : 0;
}
