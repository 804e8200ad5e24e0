#pragma once
// A scene named by its path under assets/ ("levels/test-level"). Scenes are loaded, unloaded, looked up
// and made active by this path. In data: `scene:levels/test-level`, "levels/test-level" or none.
#include <string>

#include "core/registry.h"

namespace pel {

struct SceneReference {
    std::string scenePath;

    SceneReference() = default;
    explicit SceneReference(std::string path) : scenePath(std::move(path)) {}

    const std::string& ScenePath() const { return scenePath; }
    void SetScenePath(std::string path) { scenePath = std::move(path); }
    explicit operator std::string() const { return scenePath; }
    const std::string& ToString() const { return scenePath; }

    bool operator==(const SceneReference&) const = default;
};

// Reads a scene name. With `mustExist` a scene that is not in the content is an error naming the line;
// without it the name is taken as it is, for a user that copes with a missing scene itself.
bool ParseSceneReference(SceneReference& out, const DataValue& v, LoadContext& ctx, bool mustExist);
// Whether the scene is in the content (always true when no content folder is set).
bool SceneExists(const SceneReference& s);

template <>
struct FieldCodec<SceneReference> {
    static bool Parse(SceneReference& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const SceneReference& s) { return s.scenePath; }
};

}  // namespace pel
