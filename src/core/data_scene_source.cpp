/*
 * Turns a scene path into scene content by passing the parsed file from Assets to SceneBuilder,
 * and converts between paths and build indexes by position in the shared build order.
 */
#include "core/data_scene_source.h"

#include "core/assets.h"
#include "core/log.h"
#include "core/scene.h"
#include "core/scene_builder.h"

namespace pel {

bool DataSceneSource::Build(const std::string& path, Scene& scene) {
    auto file = Assets::Get().Scene(path);
    if (!file) {
        Log::Error("Scene '" + path + "' could not be loaded");
        return false;
    }
    std::vector<DataError> errors;
    // A failed build can leave objects in the scene; Engine::CompleteLoad clears them when this
    // returns false.
    if (!SceneBuilder::BuildScene(*file, scene, errors)) {
        for (auto& e : errors) Log::Error(e.ToString());
        Log::Error("Scene '" + path + "' could not be loaded");
        return false;
    }
    return true;
}

std::string DataSceneSource::PathForBuildIndex(int index) const {
    auto& order = Assets::Get().buildOrder();
    // Testing the sign first matters, since a negative index cast to size_t becomes huge.
    return index >= 0 && size_t(index) < order.size() ? order[size_t(index)] : std::string();
}

int DataSceneSource::BuildIndexForPath(const std::string& path) const {
    auto& order = Assets::Get().buildOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == path) return int(i);
    return -1;
}

}  // namespace pel
