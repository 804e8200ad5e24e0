#pragma once
// Dresses the shared environment of the level-common scene for one level: rain or not, sun shafts or
// not (each at its slant and sway), wind-blown debris or not, and which backdrop: the three background
// layers and the colours of the background particles. It sits in each level scene and keeps trying
// every frame until the shared objects are there, so a level that comes up before the shared scene is
// dressed on the first frame both exist.
//
// The shared objects are found by their tags ("WeatherRain", "WeatherSun", "WeatherWindDebris",
// "Background") and the background's children by name ("Particles Front", "Background Middle", and
// under the middle layer "Particles Back" and "Background Back"). A missing backdrop or missing shared
// objects are reported once; the level then shows without them.
#include <memory>

#include "core/object.h"

namespace pel {

class BackgroundData;
class OcclusionMeshGenerator;
class ParticleEmitter;
class SpriteRenderer;

class WeatherConfig : public Component {
public:
    static constexpr const char* notFoundMessage = "Weather objects or backgrounds not found!";
    // Slants beyond these would lay the rays on their side.
    static constexpr float maxAngle = 60;
    static constexpr float maxSwayAmount = 30;
    static constexpr float maxSwaySpeed = 10;

    // ---- set on the scene object ----
    std::shared_ptr<BackgroundData> background;
    bool isWide = false;
    bool rainEnabled = false;
    float rainAngle = 20;       // degrees
    float rainSwayAmount = 15;  // degrees
    float rainSwaySpeed = 0.1f;
    bool sunEnabled = true;
    float sunAngle = 20;
    float sunSwayAmount = 15;
    float sunSwaySpeed = 0.1f;
    bool windDebrisEnabled = true;

    // ---- looked up ----
    Ref<OcclusionMeshGenerator> rain, sun;  // the rain and the sun shafts
    Ref<GameObject> windDebris;
    Ref<SpriteRenderer> bgBack, bgMiddle, bgFront;
    Ref<ParticleEmitter> bgParticlesFront, bgParticlesBack;

    // ---- run-time state ----
    bool updateWeather = false;  // the weather still has to be applied

    // Applies the weather to the shared objects; false while they are not all there.
    bool SetWeather();

    void OnStart() override;
    void OnUpdate() override;

private:
    bool FindSharedObjects();
    static void ApplyRays(OcclusionMeshGenerator& rays, bool enabled, float angle, float swayAmount, float swaySpeed);
    void ApplyBackground();
    void ReportMissingOnce();
    bool hasReported_ = false;
};

// The first object in any loaded scene with the tag, switched on or not: the weather and the options
// switch these objects off and must still find them again.
GameObject* FindWithTagIncludingInactive(std::string_view tag);

}  // namespace pel
