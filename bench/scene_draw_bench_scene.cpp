// A crowded scene built in code for the scene-drawing benchmark (the sprite renderer's header cannot
// share a file with the renderer's).
#include "core/engine.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/scene2d/text_label.h"

namespace pel::bench {

// The new scene is made active before the first object is created, and the caller needs a live
// Engine for Engine::Get().
void BuildCrowdedScene(int sprites, int labels, int particles) {
    Engine& e = Engine::Get();
    e.SetActiveScene(e.CreateEmptyScene("bench/crowd"));
    static const char* kFrames[] = {"robot/idle/0", "robot/walk/1", "blocks/basic", "selector/blue/0"};
    for (int i = 0; i < sprites; ++i) {
        GameObject* o = e.CreateObject("sprite " + std::to_string(i));
        // The grid is 40 columns by 22 rows, so positions repeat after 880 sprites: sprite 880
        // gets the x and y of sprite 0, but depth 0.5 instead of 0 because 880 % 7 is 5.
        o->SetPosition({float(i % 40) * 0.5f - 10, float(i / 40 % 22) * 0.5f - 5.5f, float(i % 7) * 0.1f});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite.name = kFrames[i % 4];
        r->flipX = i % 3 == 0;
        if (i % 10 == 0) r->SetColor("_Color", {1, 1, 1, 0.5f});  // own, dithered material
    }
    for (int i = 0; i < labels; ++i) {
        GameObject* o = e.CreateObject("label " + std::to_string(i));
        o->SetPosition({float(i % 8) * 2 - 8, float(i / 8) - 4, -1});
        o->AddComponent<TextLabel>()->text = "level " + std::to_string(i + 1) + " <color=#ffd35c>done</color>";
    }
    if (particles > 0) {
        auto* em = e.CreateObject("sparks")->AddComponent<ParticleEmitter>();
        // The limit is set to the requested count before the loop makes that many Emit calls.
        em->maxParticles = particles;
        for (int i = 0; i < particles; ++i)
            em->Emit({float(i % 50) * 0.4f - 10, float(i / 50) * 0.4f - 5, 0}, {}, 0.2f, 2, {1, 0.8f, 0.3f, 1});
    }
}

}  // namespace pel::bench
