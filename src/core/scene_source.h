#pragma once
// Where the engine gets scene content from. The data loader implements it over the files in assets/;
// tests may implement it with code.
#include <string>

namespace pel {

class Scene;

class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Builds the objects of the scene at `path` into `scene`, all still under construction: the engine
    // runs their creation calls once the whole scene is built. Returns false when the data is broken
    // (the errors are logged, naming the file and line); the scene then stays empty.
    virtual bool Build(const std::string& path, Scene& scene) = 0;
    // The scene path for a build index, or empty.
    virtual std::string PathForBuildIndex(int index) const = 0;
    virtual int BuildIndexForPath(const std::string& path) const = 0;
};

}  // namespace pel
