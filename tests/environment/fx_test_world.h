#pragma once
// A small world for the presentation tests: one scene standing in for the level-common scene, objects
// made active or (when their components need authored fields at creation) inactive, and stepping by
// frames or by seconds of game time.
#include <string>

#include "core/engine.h"
#include "core/math.h"
#include "core/object.h"
#include "support/test_world.h"

namespace pel::test {

class FxWorld {
public:
    static constexpr float dt = 1.f / 60.f;

    explicit FxWorld(const std::string& scene = "level-common") { world.engine().CreateEmptyScene(scene); }

    GameObject* Object(const std::string& name, Vec3 at = {}, GameObject* parent = nullptr) {
        GameObject* o = world.engine().CreateObject(name, parent);
        o->SetPosition(at);
        return o;
    }
    // An object that has never been active, so the components added to it are created when it is first
    // switched on and their creation calls see the fields set in between, as they would from data. (It is
    // made under a switched-off holder: an object that was once active does not create components that
    // are added while it is inactive.)
    GameObject* Inactive(const std::string& name, Vec3 at = {}, GameObject* parent = nullptr) {
        GameObject* holder = world.engine().CreateObject("Holder");
        holder->SetActive(false);
        GameObject* o = world.engine().CreateObject(name, holder);
        o->SetActive(false);
        o->SetParent(parent, false);
        o->SetPosition(at);
        Engine::Destroy(holder);
        return o;
    }

    void Step(int frames = 1) { world.Step(frames, dt); }
    // Steps whole frames until at least `seconds` of game time have passed.
    void StepSeconds(double seconds) {
        double end = Time::time() + seconds - 1e-9;
        while (Time::time() < end) world.Step(1, dt);
    }

    TestWorld world;
};

}  // namespace pel::test
