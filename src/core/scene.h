#pragma once
// A loaded scene: the objects it owns, in creation order.
#include <memory>
#include <string>
#include <vector>

#include "core/object.h"

namespace pel {

class Scene {
public:
    Scene(std::string path, int buildIndex) : path_(std::move(path)), buildIndex_(buildIndex) {}

    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    // Game time at the most recent load of this scene.
    double loadTime() const { return loadTime_; }

    // Every live object of the scene in creation order (roots and children alike).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class Engine;
    friend class GameObject;
    friend struct SceneBuilderAccess;
    std::string path_;
    int buildIndex_;
    bool loaded_ = false;
    double loadTime_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace pel
