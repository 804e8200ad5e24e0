/*
 * Stores the binding lists per player and action, and converts the whole set to and from JSON.
 * Parsing edits a copy of the caller's set and hands it back only at the end, so a fatal error
 * leaves the caller's set alone, while an unusable entry is reported and passed over. Writing
 * walks both players and the full action range, so its output can be parsed over any other set and
 * replaces each list there. Both directions share one pair of player tables.
 */
#include "core/input/binding_set.h"

#include <charconv>
#include <cmath>
#include <string>
#include <nlohmann/json.hpp>

#include "core/json.h"
#include "core/math.h"

namespace pel {
namespace {
// Parallel to kPlayerIds: the same index gives the JSON member name and the player id, so both
// tables must change together.
constexpr std::array<std::string_view, 2> kPlayerKeys = {"player0", "system"};
constexpr int kPlayerIds[2] = {kPlayerZero, kSystemPlayer};

// Get returns a reference, so a lookup outside the table needs an empty list that outlives the
// call.
const std::vector<Binding>& NoBindings() {
    static const std::vector<Binding> none;
    return none;
}
}  // namespace

const std::vector<Binding>& BindingSet::Get(int player, Action a) const {
    int i = int(a);
    if (!IsInputPlayer(player) || i < 0 || i >= kActionCount) return NoBindings();
    return players_[size_t(InputPlayerIndex(player))][size_t(i)];
}

void BindingSet::Set(int player, Action a, std::vector<Binding> bindings) {
    int i = int(a);
    if (!IsInputPlayer(player) || i < 0 || i >= kActionCount) return;
    players_[size_t(InputPlayerIndex(player))][size_t(i)] = std::move(bindings);
}

void BindingSet::SetStickDeadZone(float dz) {
    // NaN and both infinities fall back to 0.2, the member's initial value; finite input is
    // clamped, so 1.5 becomes 0.95 and -1 becomes 0.
    stickDeadZone_ = std::isfinite(dz) ? Clamp(dz, 0.f, kMaxDeadZone) : 0.2f;
}

BindingSet BindingSet::BuiltInDefaults() {
    using B = Binding;
    using K = Key;
    using G = GamepadButton;
    BindingSet s;
    // Keys and d-pad buttons come in pairs, with scale -1 for the negative side; the stick needs a
    // single entry because its own sign gives the direction.
    s.Set(kPlayerZero, Action::Horizontal,
          {B::OfKey(K::Right), B::OfKey(K::Left, -1), B::OfKey(K::D), B::OfKey(K::A, -1),
           B::OfAxis(GamepadAxis::LeftX), B::OfButton(G::DpadRight), B::OfButton(G::DpadLeft, -1)});
    s.Set(kPlayerZero, Action::Vertical,
          {B::OfKey(K::Up), B::OfKey(K::Down, -1), B::OfKey(K::W), B::OfKey(K::S, -1),
           B::OfAxis(GamepadAxis::LeftY), B::OfButton(G::DpadUp), B::OfButton(G::DpadDown, -1)});
    s.Set(kPlayerZero, Action::Use, {B::OfKey(K::Space), B::OfKey(K::E), B::OfKey(K::Return), B::OfButton(G::A)});
    s.Set(kPlayerZero, Action::Undo, {B::OfKey(K::Z), B::OfKey(K::Backspace), B::OfButton(G::B)});
    s.Set(kPlayerZero, Action::Redo, {B::OfKey(K::Y), B::OfButton(G::X)});
    s.Set(kPlayerZero, Action::Restart, {B::OfKey(K::R), B::OfButton(G::Y)});
    s.Set(kPlayerZero, Action::OpenMenu, {B::OfButton(G::Start)});
    s.Set(kPlayerZero, Action::Hint, {B::OfKey(K::H), B::OfButton(G::LeftShoulder)});
    s.Set(kSystemPlayer, Action::OpenMenu, {B::OfKey(K::Escape)});
    // Quit gets no binding for either player, so its lists stay empty until a file fills them.
    return s;
}

bool ParseBindings(std::string_view text, const std::string& fileName, BindingSet& inOut, std::string& error,
                   std::vector<std::string>* skipped) {
    using nlohmann::json;
    // An empty place drops the middle part: "f.json: MESSAGE" instead of "f.json: players:
    // MESSAGE".
    auto where = [&](const std::string& place, const std::string& msg) {
        return fileName + ": " + (place.empty() ? "" : place + ": ") + msg;
    };
    auto fail = [&](const std::string& place, const std::string& msg) {
        error = where(place, msg);
        return false;
    };
    // An entry that cannot be used is left out alone: what it would have set keeps its earlier binding.
    auto skip = [&](const std::string& place, const std::string& msg) {
        if (skipped) skipped->push_back(where(place, msg));
    };

    json doc;
    {
        Json ordered;
        std::string why;
        if (!ParseJson(text, ordered, why)) return fail("", "not valid JSON (" + why + ")");
        // json sorts object members by key, so the loops below visit and report entries in key
        // order, not in file order.
        doc = json(ordered);
    }
    if (!doc.is_object()) return fail("", "the top level must be an object");

    auto format = doc.find("format");
    if (format == doc.end()) return fail("", "no \"format\" member");
    // The type test has to come first, since get would throw on a string. It also turns down 1.0,
    // which JSON parsing stores as a float.
    if (!format->is_number_integer() || format->get<int64_t>() != BindingSet::kFormat)
        return fail("format", "unsupported format " + format->dump() + " (expected 1)");

    // Later checks can still fail after the dead zone was applied, for instance when "players" is
    // a list; changes made so far then vanish with this copy.
    BindingSet out = inOut;
    if (auto dz = doc.find("stickDeadZone"); dz != doc.end()) {
        if (!dz->is_number())
            skip("stickDeadZone", "must be a number");
        else if (double v = dz->get<double>(); !(v >= 0 && v <= BindingSet::kMaxDeadZone))
            skip("stickDeadZone", "must lie in 0..0.95");
        else
            out.SetStickDeadZone(float(v));
    }

    // The member is optional: a file holding only "format" parses successfully and changes
    // nothing.
    auto players = doc.find("players");
    if (players != doc.end()) {
        if (!players->is_object()) return fail("players", "must be an object");
        for (auto& [playerKey, actions] : players->items()) {
            std::string place = "players." + playerKey;
            // -2 stands for "no match", because -1 is already the system player's id.
            int player = -2;
            for (size_t i = 0; i < kPlayerKeys.size(); ++i)
                if (playerKey == kPlayerKeys[i]) player = kPlayerIds[i];
            if (player == -2) {
                skip(place, "unknown input player (player0 or system)");
                continue;
            }
            if (!actions.is_object()) {
                skip(place, "must be an object of actions");
                continue;
            }
            for (auto& [actionName, list] : actions.items()) {
                std::string actionPlace = place + "." + actionName;
                auto action = ActionFromName(actionName);
                if (!action) {
                    skip(actionPlace, "unknown action '" + actionName + "'");
                    continue;
                }
                if (!list.is_array()) {
                    skip(actionPlace, "must be a list of bindings");
                    continue;
                }
                // One bad element spoils its action's list: half of a remap is not what the player chose.
                std::vector<Binding> bindings;
                bool usable = true;
                // Stops at the first bad element, so an action adds at most one report: with a
                // number at [1], [2] is never looked at.
                for (size_t i = 0; i < list.size() && usable; ++i) {
                    std::string itemPlace = actionPlace + "[" + std::to_string(i) + "]";
                    if (!list[i].is_string()) {
                        skip(itemPlace, "must be a string such as \"key:Space\"");
                        usable = false;
                        continue;
                    }
                    std::string why;
                    auto b = BindingFromText(list[i].get<std::string>(), why);
                    if (!b) {
                        skip(itemPlace, why);
                        usable = false;
                        continue;
                    }
                    bindings.push_back(*b);
                }
                // An empty array never clears `usable`, so it arrives here and stores an empty
                // list, which is how a file unbinds an action.
                if (usable) out.Set(player, *action, std::move(bindings));
            }
        }
    }
    // Reached even when entries were skipped, so a true result does not mean that every entry was
    // applied.
    inOut = std::move(out);
    return true;
}

std::string BindingsToJson(const BindingSet& set) {
    using nlohmann::ordered_json;
    // ordered_json keeps insertion order, so the actions appear in enum order.
    ordered_json doc;
    doc["format"] = BindingSet::kFormat;
    // Through the shortest float text, so 0.2 is written as 0.2 and still reads back as the same float.
    char buf[32];
    // to_chars adds no terminator, hence the string built from both ends. Storing the float
    // directly would widen it to double and print 0.20000000298023224.
    auto end = std::to_chars(buf, buf + sizeof buf, set.stickDeadZone()).ptr;
    doc["stickDeadZone"] = std::stod(std::string(buf, end));
    ordered_json players = ordered_json::object();
    for (size_t p = 0; p < kPlayerKeys.size(); ++p) {
        ordered_json actions = ordered_json::object();
        for (int a = 0; a < kActionCount; ++a) {
            // Unbound actions are written as empty lists on purpose: if they were left out, the
            // next load would give them back their default bindings.
            ordered_json list = ordered_json::array();
            for (const Binding& b : set.Get(kPlayerIds[p], Action(a))) list.push_back(BindingToText(b));
            actions[std::string(ActionName(Action(a)))] = std::move(list);
        }
        players[std::string(kPlayerKeys[p])] = std::move(actions);
    }
    doc["players"] = std::move(players);
    return doc.dump(2) + "\n";
}

}  // namespace pel
