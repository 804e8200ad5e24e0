#include "levels/scene_reference.h"

#include "core/assets.h"

namespace pel {

bool FieldCodec<SceneReference>::Parse(SceneReference& out, const DataValue& v, LoadContext& ctx) {
    std::string path;
    bool none;
    if (!ParseAssetName(v, ctx, "scene:", "scene", path, none)) return false;
    if (none) {
        out = {};
        return true;
    }
    // A typo here would only show when the game tries to change scenes, so it is caught at load time.
    if (!Assets::Get().root().empty() && !Assets::Get().FileExists(path + ".scene")) {
        ctx.Error(v.line, "no scene '" + path + "'");
        return false;
    }
    out.scenePath = std::move(path);
    return true;
}

}  // namespace pel
