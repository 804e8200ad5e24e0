/*
 * Reads and writes the touch layout as one JSON file and holds no copy of it between calls: each
 * Load and each Save parses the file again through ReadLayout. Load picks out one group's entry,
 * checks its shape, clamps its numbers and hands it back, or returns none when there is nothing
 * usable. Save puts one entry into the parsed layout and writes the whole layout back. Faults met
 * while reading go through WarnOnce, whereas a failed write is logged each time.
 */
#include "ui/touch_layout_store.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/json.h"
#include "core/log.h"
#include "core/storage.h"
#include "ui/touch_control_customizer.h"

namespace pel {
namespace {

// Every group reads the file when it starts, so the same fault would be told once per group: each
// message is told once a run.
void WarnOnce(const std::string& message) {
    // Keyed by the full text, so a message with another path, group or reason is still told.
    static std::set<std::string> told;
    if (told.insert(message).second) Log::Warning(message);
}

// The file as read, or an empty object when it is missing; none (reported) when it is unusable as a
// whole. A broken file is left in place for the player and replaced by the next save.
std::optional<Json> ReadLayout() {
    const std::string path = TouchLayoutStore::Path();
    if (!Storage::Exists(path)) return Json::object();
    std::string text, reason, error;
    if (Storage::ReadFile(path, text, &reason) != Storage::Read::Ok) {
        WarnOnce(path + ": cannot read the touch layout (" + reason + "); the buttons keep their places");
        return std::nullopt;
    }
    Json j;
    if (!ParseJson(text, j, error, 64, path)) {
        WarnOnce(error + "; the touch buttons keep their places");
        return std::nullopt;
    }
    // A file without "groups" is accepted here, so Load and Save each test for the key before they
    // use it.
    if (!j.is_object() || (j.contains("groups") && !j["groups"].is_object())) {
        WarnOnce(path + ": expected {\"groups\": {...}}; the touch buttons keep their places");
        return std::nullopt;
    }
    return j;
}

// Refuses NaN before Load clamps: it compares false with both bounds, so clamping would not bring
// it into range.
bool FiniteNumber(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

}  // namespace

std::string TouchLayoutStore::Path() { return Storage::PathInData(kTouchLayoutFileName); }

std::optional<TouchGroupPlace> TouchLayoutStore::Load(const std::string& group) {
    const std::optional<Json> layout = ReadLayout();
    if (!layout || !layout->contains("groups") || !(*layout)["groups"].contains(group)) return std::nullopt;
    const Json& e = (*layout)["groups"][group];
    const std::string where = Path() + ": groups.\"" + PrintableText(group) + "\"";
    // The order matters: each && stops at the first failure, so the two elements are read only
    // once the array is known to hold exactly two.
    const bool positionOk = e.is_object() && e.contains("position") && e["position"].is_array() &&
                            e["position"].size() == 2 && FiniteNumber(e["position"][0]) && FiniteNumber(e["position"][1]);
    const bool scaleOk = e.is_object() && e.contains("scale") && FiniteNumber(e["scale"]);
    if (!positionOk || !scaleOk) {
        WarnOnce(where + ": expected {\"position\": [x, y], \"scale\": s}; this group keeps its place");
        return std::nullopt;
    }
    // A stored x of 5000 becomes 4096, which differs from x and so sets off the warning. The file
    // itself is not corrected here.
    const double x = e["position"][0].get<double>(), y = e["position"][1].get<double>(), s = e["scale"].get<double>();
    const double m = kMaxOffset;
    const double cx = std::clamp(x, -m, m), cy = std::clamp(y, -m, m);
    const double cs = std::clamp(s, double(TouchControlCustomizer::minScale), double(TouchControlCustomizer::maxScale));
    if (cx != x || cy != y)
        WarnOnce(where + ": the position lies beyond " + std::to_string(int(kMaxOffset)) +
                     " either way; the group is put at the nearest place within it");
    if (cs != s) WarnOnce(where + ": the scale is outside 0.5..5; the group takes the nearest end");
    TouchGroupPlace place;
    place.position = {float(cx), float(cy)};
    place.scale = float(cs);
    return place;
}

bool TouchLayoutStore::Save(const std::string& group, const TouchGroupPlace& place) {
    // A file that ReadLayout refuses counts as empty, so what is written then holds this group
    // alone.
    Json layout = ReadLayout().value_or(Json::object());
    if (!layout.contains("groups")) layout["groups"] = Json::object();
    // Stored as given: the limits on position and scale are applied by Load.
    layout["groups"][group] = {{"position", {place.position.x, place.position.y}}, {"scale", place.scale}};
    std::string error;
    if (Storage::WriteAllText(Path(), DumpJson(layout), &error)) return true;
    Log::Warning("The touch layout could not be saved: " + error);
    return false;
}

}  // namespace pel
