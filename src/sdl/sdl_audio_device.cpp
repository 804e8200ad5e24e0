#include "sdl/sdl_audio_device.h"

#include <SDL.h>

#include <string>

#include "core/audio/mixer.h"
#include "core/log.h"

namespace pel {
namespace {

// Runs on SDL's audio thread: render and return, nothing else (no logging, no allocation).
void SDLCALL FillBuffer(void* user, Uint8* stream, int len) {
    static_cast<Mixer*>(user)->Render(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no sound output (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    subsystemStarted_ = true;

    SDL_AudioSpec want{};
    want.freq = mixer_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms at 48 kHz: short enough that effects land on the frame that asks
    want.callback = &FillBuffer;
    want.userdata = &mixer_;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the mixer always renders this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Warning(std::string("audio: cannot open the sound device (") + SDL_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return false;
    }
    sampleRate_ = have.freq;
    bufferFrames_ = have.samples;
    mixer_.SetDeviceDriven(true);
    SDL_PauseAudioDevice(device_, 0);
    Log::Info(std::string("audio: playing on ") + SDL_GetCurrentAudioDriver() + " at " + std::to_string(have.freq) + " Hz");
    return true;
}

void SdlAudioDevice::Close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        mixer_.SetDeviceDriven(false);
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

}  // namespace pel
