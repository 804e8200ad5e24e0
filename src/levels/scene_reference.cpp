#include "levels/scene_reference.h"

#include "core/assets.h"

namespace pel {

bool SceneExists(const SceneReference& s) {
    return Assets::Get().root().empty() || (!s.scenePath.empty() && Assets::Get().FileExists(s.scenePath + ".scene"));
}

bool ParseSceneReference(SceneReference& out, const DataValue& v, LoadContext& ctx, bool mustExist) {
    std::string path;
    bool none;
    if (!ParseAssetName(v, ctx, "scene:", "scene", path, none)) return false;
    if (none) {
        out = {};
        return true;
    }
    SceneReference ref(std::move(path));
    // A typo here would only show when the game tries to change scenes, so it is caught at load time.
    if (mustExist && !SceneExists(ref)) {
        ctx.Error(v.line, "no scene '" + ref.scenePath + "'");
        return false;
    }
    out = std::move(ref);
    return true;
}

bool FieldCodec<SceneReference>::Parse(SceneReference& out, const DataValue& v, LoadContext& ctx) {
    return ParseSceneReference(out, v, ctx, true);
}

}  // namespace pel
