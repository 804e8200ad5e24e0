#include "worldmap/map_level_name.h"

#include <string_view>
#include <vector>

#include "core/assets.h"
#include "core/data_parser.h"

namespace pel {

namespace {

// The scene a node's "scene" field names: written scene:levels/x or "levels/x".
std::string NamedScene(const DataValue& v) {
    constexpr std::string_view prefix = "scene:";
    if (v.kind == DataValue::Kind::String) return v.text;
    if (v.kind == DataValue::Kind::Word && v.text.compare(0, prefix.size(), prefix) == 0)
        return v.text.substr(prefix.size());
    return {};
}

const ObjectDecl* NodeOpening(const std::vector<ObjectDecl>& objects, const std::string& levelScene) {
    for (const ObjectDecl& o : objects) {
        for (const ComponentDecl& c : o.components) {
            if (c.type != "LevelNode") continue;
            for (const FieldAssign& f : c.fields)
                if (f.name == "scene" && NamedScene(f.value) == levelScene && !o.name.empty()) return &o;
        }
        if (const ObjectDecl* found = NodeOpening(o.children, levelScene)) return found;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> MapLevelName(const std::string& mapScene, const std::string& levelScene) {
    std::string text;
    if (mapScene.empty() || !Assets::Get().ReadText(mapScene + ".scene", text)) return std::nullopt;
    DataFile file;
    std::vector<DataError> errors;
    // A broken map is reported when the map itself is loaded; here the level simply goes unnamed.
    if (!ParseDataFile(text, mapScene + ".scene", file, errors)) return std::nullopt;
    if (const ObjectDecl* node = NodeOpening(file.objects, levelScene)) return node->name;
    return std::nullopt;
}

}  // namespace pel
