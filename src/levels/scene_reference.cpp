#include "levels/scene_reference.h"

#include "core/assets.h"

namespace pel {

bool FieldCodec<SceneReference>::Parse(SceneReference& out, const DataValue& v, LoadContext& ctx) {
    if (v.IsNone()) {
        out = {};
        return true;
    }
    if (v.kind != DataValue::Kind::Word && v.kind != DataValue::Kind::String) {
        ctx.Error(v.line, std::string("expected a scene name (scene:PATH) but found a ") + v.KindName());
        return false;
    }
    std::string path = v.text;
    if (path.rfind("scene:", 0) == 0) path = path.substr(6);
    if (path.empty()) {
        ctx.Error(v.line, "empty scene name");
        return false;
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
