#pragma once
// Turns parsed data into live objects: scenes, template instances, clones of live objects and data
// assets. Every build validates completely before anything is installed: a broken file changes nothing.
#include <memory>
#include <string>
#include <vector>

#include "core/data_parser.h"
#include "core/math.h"
#include "core/object.h"

namespace pel {

class Scene;
struct TemplateRef;

class SceneBuilder {
public:
    // Builds every object of a scene file into `scene`, still under construction (the engine brings them
    // to life). On failure nothing is added and the errors say where.
    static bool BuildScene(const DataFile& file, Scene& scene, std::vector<DataError>& errors);

    // A live instance of a template at a world position, under `parent` or as a root of the active
    // scene. Null (errors logged) when the template is missing or broken.
    static GameObject* Instantiate(const std::string& templatePath, Vec3 position, GameObject* parent = nullptr);

    // A copy of a live object and its children: every authored field at its current value, references
    // inside the copied hierarchy pointing at the copy's own objects. Run-time state starts fresh.
    static GameObject* Clone(GameObject* original, Vec3 position, GameObject* parent = nullptr);
};

GameObject* Instantiate(const TemplateRef& t, Vec3 position, GameObject* parent = nullptr);
inline GameObject* Instantiate(GameObject* original, Vec3 position, GameObject* parent = nullptr) {
    return SceneBuilder::Clone(original, position, parent);
}

// Builds the one data asset a .asset file holds.
std::shared_ptr<Object> BuildDataAsset(const DataFile& file, const std::string& path, std::vector<DataError>& errors);

}  // namespace pel
