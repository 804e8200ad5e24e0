/*
 * Converts the progress document between a Save and JSON text. Writing goes from SaveToText
 * through SaveToJson, and reading from SaveFromText through the parser into SaveFromJson. The Read
 * helpers share one convention: true means carry on, with an absent member leaving its default in
 * place, and false means the whole document is refused, with the reason in `error`.
 */
#include "progress/level_save.h"

#include <cmath>

namespace pel {
namespace {

// The member if present and not null; JSON null reads like a missing member.
const Json* Member(const Json& object, const char* name) {
    // The result points into `object`, so it is good only while that document lives unchanged.
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// Strict about type: 1 or "true" in place of a JSON boolean refuses the document.
bool ReadFlag(const Json& entry, const char* name, bool& out, const std::string& where, std::string& error) {
    const Json* v = Member(entry, name);
    if (!v) return true;
    if (!v->is_boolean()) {
        error = where + "." + name + " is not true or false";
        return false;
    }
    out = v->get<bool>();
    return true;
}

// A count: missing keeps the default; anything but a whole number from 0 up refuses the document.
bool ReadCount(const Json& entry, const char* name, int& out, const std::string& where, std::string& error) {
    const Json* v = Member(entry, name);
    if (!v) return true;
    // The type is tested before any conversion, so 3.0 is refused rather than rounded. An unsigned
    // value too big for int64_t turns negative in the conversion and is refused too. The upper
    // limit keeps the cast to int below in range.
    if (!v->is_number_integer() || v->get<int64_t>() < 0 || v->get<int64_t>() > 1'000'000'000) {
        error = where + "." + name + " is not a whole number from 0 up";
        return false;
    }
    out = int(v->get<int64_t>());
    return true;
}

bool ReadCoordinate(const Json& position, const char* name, float& out, std::string& error) {
    const Json* v = Member(position, name);
    if (!v) return true;
    if (!v->is_number()) {
        error = std::string("worldMapSelectorPosition.") + name + " is not a number";
        return false;
    }
    // Checked as a double, before the narrowing to float. The limit itself passes: 1000000 is
    // accepted, 1000001 is not.
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxSavedCoordinate) {
        error = std::string("worldMapSelectorPosition.") + name + " is out of range";
        return false;
    }
    out = float(d);
    return true;
}

}  // namespace

// Every member is written, even one at its default. A member added here also needs a read in
// SaveFromJson, or it is lost on the next load.
Json SaveToJson(const Save& save) {
    Json doc = Json::object();
    doc["saveTime"] = save.saveTime;
    Json position = Json::object();
    position["x"] = save.worldMapSelectorPosition.x;
    position["y"] = save.worldMapSelectorPosition.y;
    position["z"] = save.worldMapSelectorPosition.z;
    doc["worldMapSelectorPosition"] = std::move(position);
    Json levels = Json::array();
    for (const LevelSave& l : save.levels) {
        Json entry = Json::object();
        entry["id"] = l.id;
        entry["version"] = l.version;
        entry["accessibilityTransitionPlayed"] = l.accessibilityTransitionPlayed;
        entry["isCompleted"] = l.isCompleted;
        entry["isCollectibleCollected"] = l.isCollectibleCollected;
        entry["hintsUsed"] = l.hintsUsed;
        levels.push_back(std::move(entry));
    }
    doc["levels"] = std::move(levels);
    return doc;
}

std::string SaveToText(const Save& save) { return DumpJson(SaveToJson(save)); }

// Everything is read into a local `result`, and `out` is assigned only at the end. If the third
// entry has a bad flag, the two good ones before it are dropped with `result`, and the caller's
// document stays as it was.
bool SaveFromJson(const Json& j, Save& out, std::string& error) {
    if (!j.is_object()) {
        error = "the document is not an object";
        return false;
    }
    Save result;
    // The one lenient read: a time that is not text is passed over and stays empty, without
    // refusing the document.
    if (const Json* time = Member(j, "saveTime"); time && time->is_string()) result.saveTime = time->get<std::string>();
    if (const Json* position = Member(j, "worldMapSelectorPosition")) {
        if (!position->is_object()) {
            error = "worldMapSelectorPosition is not an object";
            return false;
        }
        Vec3& p = result.worldMapSelectorPosition;
        // Stops at the first bad coordinate, so `error` names that one. A position holding only x
        // = 2 reads as (2, 0, 0).
        if (!ReadCoordinate(*position, "x", p.x, error) || !ReadCoordinate(*position, "y", p.y, error) ||
            !ReadCoordinate(*position, "z", p.z, error))
            return false;
    }
    // With no list, or a null one, the document still reads well and has no levels, so even {} is
    // accepted.
    if (const Json* levels = Member(j, "levels")) {
        if (!levels->is_array()) {
            error = "levels is not a list";
            return false;
        }
        result.levels.reserve(levels->size());
        for (size_t i = 0; i < levels->size(); ++i) {
            const Json& e = (*levels)[i];
            // Counted from 0, so a bad flag in the second entry is reported as
            // "levels[1].isCompleted is not true or false".
            const std::string where = "levels[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                error = where + " is not an object";
                return false;
            }
            LevelSave l;
            // The id is the one member an entry must have, and null counts as missing. Its content
            // is not checked: an empty or repeated id is kept as it stands.
            const Json* id = Member(e, "id");
            if (!id || !id->is_string()) {
                error = where + ".id is missing or not text";
                return false;
            }
            l.id = id->get<std::string>();
            // `version` is written for the record and never read back, so its shape does not matter.
            if (!ReadFlag(e, "accessibilityTransitionPlayed", l.accessibilityTransitionPlayed, where, error) ||
                !ReadFlag(e, "isCompleted", l.isCompleted, where, error) ||
                !ReadFlag(e, "isCollectibleCollected", l.isCollectibleCollected, where, error) ||
                !ReadCount(e, "hintsUsed", l.hintsUsed, where, error))
                return false;
            result.levels.push_back(std::move(l));
        }
    }
    out = std::move(result);
    return true;
}

bool SaveFromText(std::string_view text, Save& out, std::string& error, std::string_view file) {
    Json j;
    // The parser is given `file` for its own messages, so the name is put in front below only for
    // errors from SaveFromJson; adding it to both would show it twice.
    if (!ParseJson(text, j, error, 64, file)) return false;
    if (SaveFromJson(j, out, error)) return true;
    if (!file.empty()) error = std::string(file) + ": " + error;
    return false;
}

}  // namespace pel
