#pragma once
// Scene content from the .scene files under the assets folder.
#include "core/scene_source.h"

namespace pel {

class DataSceneSource : public SceneSource {
public:
    bool Build(const std::string& path, Scene& scene) override;
    std::string PathForBuildIndex(int index) const override;
    int BuildIndexForPath(const std::string& path) const override;
};

}  // namespace pel
