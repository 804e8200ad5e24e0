#pragma once
// A sound manager on its own, over a few tiny synthesized clips: "long" (plays for seconds, so a voice
// stays busy until the test moves the audio clock on), "other", "third" and two talk chirps.
#include <memory>
#include <string>

#include "audio/sound_manager.h"
#include "core/audio/mixer.h"
#include "support/test_world.h"

namespace pel::test {

class SoundWorld {
public:
    // In a world of its own, or in one the test already has (which must outlive this).
    explicit SoundWorld(TestWorld* in = nullptr) : own_(in ? nullptr : std::make_unique<TestWorld>()), world(in ? *in : *own_) {
        for (const char* name : {"long", "other", "third"})
            world.WriteAsset(std::string("sounds/") + name + ".sfx.json",
                             R"({ "wave": "sine", "freq": 300, "duration": 5, "volume": 0.2 })");
        world.WriteAsset("sounds/chirp_a.sfx.json", R"({ "freq": 900, "duration": 0.05 })");
        world.WriteAsset("sounds/chirp_b.sfx.json", R"({ "freq": 700, "duration": 0.05 })");
        if (!in) world.engine().CreateEmptyScene("sound-test");
        data = std::make_shared<AudioData>();
        data->blockLift = {{"sounds/long"}, 0.7f, 0.1f};
        data->blockDrop = {{"sounds/other"}, 1, 0};
        // Made under an inactive holder, so its creation call waits until its fields are set.
        GameObject* holder = world.engine().CreateObject("Holder");
        holder->SetActive(false);
        GameObject* o = world.engine().CreateObject("Sound Manager", holder);
        o->SetActive(false);
        o->SetParent(nullptr, false);
        Engine::Destroy(holder);
        sound = o->AddComponent<SoundManager>();
        sound->data = data;
        sound->talkClips = {{"sounds/chirp_a"}, {"sounds/chirp_b"}};
        sound->levelStartCoolDown = 0.3f;
        sound->talkCoolDown = 0.15f;
        o->SetActive(true);
        // Past the quiet window that the start of the game counts as.
        world.Step(30);
    }

    AudioClipRef Clip(const std::string& name) const { return {"sounds/" + name}; }
    int Playing() const {
        int n = 0;
        for (auto& v : sound->sources) n += v->IsPlaying();
        return n;
    }
    int PlayingClip(const std::string& name) const {
        int n = 0;
        for (auto& v : sound->sources) n += v->IsPlaying() && v->clip() == Clip(name).Load();
        return n;
    }
    // Lets every voice play to its end.
    void Silence() { Mixer::Main().AdvanceClock(10); }

private:
    std::unique_ptr<TestWorld> own_;

public:
    TestWorld& world;
    std::shared_ptr<AudioData> data;
    SoundManager* sound = nullptr;
};

}  // namespace pel::test
