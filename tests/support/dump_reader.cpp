/*
 * Searches a dump's JSON arrays from front to back. Object and both Fields overloads return
 * pointers into the caller's document, valid only while it lives unchanged; Field and ScenePaths
 * return copies.
 */
#include "support/dump_reader.h"

namespace pel::test::dumped {

const Json* Object(const Json& dump, const std::string& name) {
    if (!dump.contains("objects")) return nullptr;
    for (const Json& o : dump["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

const Json* Fields(const Json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const Json& c : object["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

const Json* Fields(const Json& dump, const std::string& object, const std::string& type) {
    // Names may repeat (a template's children keep their names); the first of them with that component.
    if (!dump.contains("objects")) return nullptr;
    // An object of the right name without the component does not end the search: if only the
    // second of two "Lamp" objects has it, the second one's fields come back.
    for (const Json& o : dump["objects"])
        if (o["name"] == object)
            if (const Json* f = Fields(o, type)) return f;
    return nullptr;
}

// A component of the type that lacks the field is passed over, so a later one can still supply it.
// A field stored as null looks the same as a missing one.
Json Field(const Json& object, const std::string& type, const std::string& field) {
    if (!object.contains("components")) return nullptr;
    for (const Json& c : object["components"])
        if (c["type"] == type && c.contains("fields") && c["fields"].contains(field)) return c["fields"][field];
    return nullptr;
}

std::vector<std::string> ScenePaths(const Json& dump) {
    std::vector<std::string> out;
    for (const Json& s : dump["scenes"]) out.push_back(s["path"]);
    return out;
}

}  // namespace pel::test::dumped
