/*
 * Copies one level's weather settings onto objects that are shared between scenes. OnStart raises
 * updateWeather, and OnUpdate calls SetWeather each frame while the flag is up; raising it again
 * applies the fields anew. SetWeather resolves the shared references before it writes to them, so
 * a partly loaded environment is left as it was. The field registration at the top checks slants
 * and sways against the class limits.
 */
#include "environment/weather_config.h"

#include <cmath>

#include "core/assets.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene2d/sprite_renderer.h"
#include "environment/background_data.h"
#include "environment/occlusion_mesh_generator.h"
#include "environment/shadow_casters.h"
#include "grid/map.h"

namespace pel {

namespace {

// Gives a message only for a value out of range: -60 and 60 pass, 60.5 does not. NaN and infinity
// get the message too.
std::string CheckAngle(float v) {
    return std::isfinite(v) && std::fabs(v) <= WeatherConfig::maxAngle
               ? std::string()
               : "must be a slant of at most " + std::to_string(int(WeatherConfig::maxAngle)) + " degrees either way";
}
// The sway is a size, not a direction, so a negative value is refused here although a negative
// slant is allowed.
std::string CheckSwayAmount(float v) {
    return std::isfinite(v) && v >= 0 && v <= WeatherConfig::maxSwayAmount
               ? std::string()
               : "must be 0 to " + std::to_string(int(WeatherConfig::maxSwayAmount)) + " degrees";
}
std::string CheckSwaySpeed(float v) {
    return std::isfinite(v) && v >= 0 && v <= WeatherConfig::maxSwaySpeed
               ? std::string()
               : "must be 0 to " + std::to_string(int(WeatherConfig::maxSwaySpeed));
}

}  // namespace

PEL_REGISTER_COMPONENT(WeatherConfig) {
    // Must stay directly before the parse override below, which reaches this field through
    // fields.back(); a field registered between the two would get the override instead.
    type.Field("background", &WeatherConfig::background);
    // A backdrop that does not exist leaves the level without one (reported when the weather is set),
    // instead of refusing the whole level.
    type.info().fields.back().parse = [](void* obj, const DataValue& v, LoadContext& ctx) {
        auto& self = *static_cast<WeatherConfig*>(obj);
        if (v.kind == DataValue::Kind::Word || v.kind == DataValue::Kind::String) {
            // Drops a leading "data:", so "data:sky/dusk" and "sky/dusk" both look for
            // sky/dusk.asset.
            std::string path = v.text.rfind("data:", 0) == 0 ? v.text.substr(5) : v.text;
            if (!Assets::Get().FileExists(path + ".asset")) {
                ctx.Warning(v.line, "no background '" + path + "'; the level shows without one");
                // The null pointer later sends ApplyBackground down its branch without a backdrop.
                self.background.reset();
                return true;
            }
        }
        return FieldCodec<std::shared_ptr<BackgroundData>>::Parse(self.background, v, ctx);
    };
    type.Field("isWide", &WeatherConfig::isWide);
    type.Field("rainEnabled", &WeatherConfig::rainEnabled);
    type.Field("rainAngle", &WeatherConfig::rainAngle, CheckAngle);
    type.Field("rainSwayAmount", &WeatherConfig::rainSwayAmount, CheckSwayAmount);
    type.Field("rainSwaySpeed", &WeatherConfig::rainSwaySpeed, CheckSwaySpeed);
    type.Field("sunEnabled", &WeatherConfig::sunEnabled);
    type.Field("sunAngle", &WeatherConfig::sunAngle, CheckAngle);
    type.Field("sunSwayAmount", &WeatherConfig::sunSwayAmount, CheckSwayAmount);
    type.Field("sunSwaySpeed", &WeatherConfig::sunSwaySpeed, CheckSwaySpeed);
    type.Field("windDebrisEnabled", &WeatherConfig::windDebrisEnabled);
    type.State("updateWeather", [](const WeatherConfig& w) { return w.updateWeather; });
}

// Goes through the scenes by index and skips destroyed objects; when several carry the tag, the
// earliest one wins.
GameObject* FindWithTagIncludingInactive(std::string_view tag) {
    Engine& e = Engine::Get();
    for (int i = 0; i < e.sceneCount(); ++i)
        for (auto& o : e.GetSceneAt(i)->objects())
            if (!o->IsDestroyed() && o->CompareTag(tag)) return o.get();
    return nullptr;
}

void WeatherConfig::OnStart() { updateWeather = true; }

void WeatherConfig::OnUpdate() {
    if (updateWeather) updateWeather = !SetWeather();
}

// Once all eight references are set, the search through every scene is skipped. A false return may
// leave some of them filled in and others null, so they may be used only after true.
bool WeatherConfig::FindSharedObjects() {
    if (rain && sun && windDebris && bgBack && bgMiddle && bgFront && bgParticlesFront && bgParticlesBack) return true;
    GameObject* rainObject = FindWithTagIncludingInactive("WeatherRain");
    GameObject* sunObject = FindWithTagIncludingInactive("WeatherSun");
    windDebris = FindWithTagIncludingInactive("WeatherWindDebris");
    GameObject* front = FindWithTagIncludingInactive("Background");
    if (!rainObject || !sunObject || !windDebris || !front) return false;
    rain = rainObject->GetComponent<OcclusionMeshGenerator>();
    sun = sunObject->GetComponent<OcclusionMeshGenerator>();
    bgFront = front->GetComponent<SpriteRenderer>();
    if (GameObject* p = front->FindChild("Particles Front")) bgParticlesFront = p->GetComponent<ParticleEmitter>();
    // The back layer and its particles hang under the middle layer, so without the middle neither
    // is looked up and the final check decides the result.
    if (GameObject* middle = front->FindChild("Background Middle")) {
        bgMiddle = middle->GetComponent<SpriteRenderer>();
        if (GameObject* p = middle->FindChild("Particles Back")) bgParticlesBack = p->GetComponent<ParticleEmitter>();
        if (GameObject* back = middle->FindChild("Background Back")) bgBack = back->GetComponent<SpriteRenderer>();
    }
    return rain && sun && bgBack && bgMiddle && bgFront && bgParticlesFront && bgParticlesBack;
}

// Both callers share the one flag, so a component warns at most once, whichever cause comes first.
void WeatherConfig::ReportMissingOnce() {
    if (hasReported_) return;
    hasReported_ = true;
    Log::Warning(notFoundMessage);
}

// False keeps updateWeather raised and the next frame tries again. A missing backdrop still ends
// in true, so it is not retried.
bool WeatherConfig::SetWeather() {
    if (!FindSharedObjects()) {
        // Before the shared scene is there, missing objects are only late; once it is, they are missing.
        if (Map::instance) ReportMissingOnce();
        return false;
    }
    // The scan is as wide as the level: a wide level's outer blocks must cast shadows too.
    ShadowCasters::SetLevelAsWide(isWide);
    ApplyRays(*rain, rainEnabled, rainAngle, rainSwayAmount, rainSwaySpeed);
    ApplyRays(*sun, sunEnabled, sunAngle, sunSwayAmount, sunSwaySpeed);
    windDebris->SetActive(windDebrisEnabled);
    ApplyBackground();
    return true;
}

void WeatherConfig::ApplyRays(OcclusionMeshGenerator& rays, bool enabled, float angle, float swayAmount,
                              float swaySpeed) {
    // The slant and sway are written even when the rays are switched off, so an object switched on
    // later already has this level's values.
    rays.gameObject()->SetActive(enabled);
    rays.rayAngle = angle;
    rays.swayAmount = swayAmount;
    rays.swaySpeed = swaySpeed;
}

void WeatherConfig::ApplyBackground() {
    if (!background) {
        // The level still plays, in front of the camera's plain colour.
        ReportMissingOnce();
        // The layers are shared, so without this they would keep whatever sprites they showed
        // before.
        bgFront->sprite = bgMiddle->sprite = bgBack->sprite = SpriteRef{};
        bgParticlesFront->Stop(true);
        bgParticlesBack->Stop(true);
        return;
    }
    bgFront->sprite = background->front;
    bgMiddle->sprite = background->middle;
    bgBack->sprite = background->back;
    // The colours go in before Play, so that the particles start with this backdrop's gradient.
    bgParticlesFront->startColorGradient = background->particleColorsFront;
    bgParticlesBack->startColorGradient = background->particleColorsBack;
    bgParticlesFront->Play();
    bgParticlesBack->Play();
}

}  // namespace pel
