#include "progress/settings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "core/log.h"
#include "core/storage.h"

namespace pel {
namespace {
namespace fs = std::filesystem;

// The last problem reported, so that the world map, which reads the settings every frame, says it once;
// a good read forgets it, so that the same damage coming back later is reported (and kept) again.
std::string& LastReported() {
    static std::string fingerprint;
    return fingerprint;
}

// Keeps a broken settings file for the player to inspect and says so.
void ReportUnusable(const std::string& path, const std::string& text, bool readable, const std::string& why,
                    bool keepAside) {
    std::string fingerprint = path + (readable ? "\ncontent:" + text : "\nunreadable:" + why);
    if (fingerprint == LastReported()) return;
    LastReported() = std::move(fingerprint);
    const std::string aside = path + ".corrupt";
    if (!readable) {
        // A file that cannot even be read cannot be copied, and the next write would replace it: move it
        // aside instead, so that whatever it holds survives. Something that is not a file at all (a
        // folder) is left alone; writes then fail and say so.
        std::error_code ec;
        if (keepAside && fs::is_regular_file(path, ec)) {
            fs::rename(path, aside, ec);
            if (!ec) {
                Log::Warning("Settings file " + path + " cannot be read (" + why + "); moved it to " + aside +
                             " and using the default settings");
                return;
            }
        }
        Log::Warning("Settings file " + path + " cannot be read (" + why + "); it is left as it is and the default settings are used");
        return;
    }
    std::string kept, error;
    if ((Storage::ReadAllText(aside, kept) && kept == text) || Storage::Copy(path, aside, &error))
        Log::Warning("Settings file " + path + " is corrupt (" + why + "); kept it as " + aside +
                     " and using the default settings");
    else
        Log::Warning("Settings file " + path + " is corrupt (" + why + ") and could not be kept aside (" + error +
                     "); using the default settings");
}

}  // namespace

std::string Settings::GetPath() { return Storage::PathInData(saveFileName); }

bool Settings::SaveFileExists() { return Storage::Exists(GetPath()); }

// The nested braces turn each pair into an object such as {"key": "zoom", "value": 2}. Starting
// from Json::array() makes an empty list come out as [] rather than null.
Json Settings::ToJson(const SettingsSaveObject& data) {
    Json list = Json::array();
    for (auto& k : data.settingsInt) list.push_back({{"key", k.key}, {"value", k.value}});
    Json j = Json::object();
    j["settingsInt"] = list;
    return j;
}

const SettingRange* Settings::RangeOf(const std::string& key) {
    // The values each option's control can take. "DebugMode" is not among them: only exactly 1 turns the
    // debug keys on, so any other number must stay off rather than be moved to the nearest valid one.
    // The volume sliders end at the options menu's volumeSliderMax (10); the zoom slider's end is the
    // camera's number of resolutions, which the camera checks itself.
    static const SettingRange ranges[] = {
        {"UseFullScreen", 0, 1},       {"UseOnScreenControls", 0, 1}, {"TransitionFXEnabled", 0, 1},
        {"DecorationsEnabled", 0, 1},  {"BackgroundEnabled", 0, 1},   {"WeatherEnabled", 0, 1},
        {"WaterEnabled", 0, 1},        {"ColorBlindCues", 0, 1},      {"ReducedMotion", 0, 1},
        {"MuteWhenUnfocused", 0, 1},   {"ShowDebugInfo", 0, 1},       {"TextSize", 0, 2},
        {"walkSpeed", 0, 8},           {"zoom", 0, std::numeric_limits<int32_t>::max()},
        {"SFXVolume", 0, 10},          {"MusicVolume", 0, 10},        {"PixelPerfect", 0, 1},
        {"UnfocusedFrameRate", 1, 240},
    };
    for (const SettingRange& r : ranges)
        if (key == r.key) return &r;
    return nullptr;
}

namespace {

// Where an entry stands in the file, "line 4, column 13", found by its key; empty when it cannot be found.
std::string EntryPlace(std::string_view text, const std::string& key) {
    const std::string quoted = Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
    for (size_t at = text.find("\"key\""); at != std::string_view::npos; at = text.find("\"key\"", at + 1)) {
        size_t i = text.find_first_not_of(" \t\r\n", at + 5);
        if (i == std::string_view::npos || text[i] != ':') continue;
        i = text.find_first_not_of(" \t\r\n", i + 1);
        if (i != std::string_view::npos && text.substr(i, quoted.size()) == quoted) {
            const TextPlace p = PlaceOf(text, at);
            return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
        }
    }
    return {};
}

// Reads one entry's value as the nearest whole number a 32-bit setting can hold; none when it is no number
// at all. `note` says what was changed.
std::optional<int32_t> NearestInt(const Json& v, std::string& note) {
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (v.is_number_integer()) {
        if (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(hi) : (v.get<int64_t>() >= lo && v.get<int64_t>() <= hi))
            return int32_t(v.get<int64_t>());
        note = "is " + v.dump() + ", beyond a 32-bit whole number";
        return v.is_number_unsigned() || v.get<int64_t>() > 0 ? int32_t(hi) : int32_t(lo);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        // Halves go to the even neighbour, as the sliders store them.
        const double r = std::nearbyint(std::clamp(d, lo, hi));
        note = "is " + v.dump() + ", not a whole number";
        return int32_t(r);
    }
    if (v.is_boolean()) {
        note = std::string("is ") + (v.get<bool>() ? "true" : "false") + ", not a number";
        return v.get<bool>() ? 1 : 0;
    }
    return std::nullopt;
}

}  // namespace

bool Settings::FromJson(const Json& j, SettingsSaveObject& out, std::string& error, std::vector<std::string>* notes,
                        std::string_view text) {
    if (!j.is_object()) {
        error = "the document is not an object";
        return false;
    }
    SettingsSaveObject result;
    // A bad entry costs that setting alone: it is dropped or read as its nearest valid value, and the
    // other settings keep theirs.
    auto note = [&](const std::string& where, const std::string& what) {
        if (notes) notes->push_back(where + ": " + what);
    };
    auto it = j.find("settingsInt");
    if (it != j.end() && !it->is_null()) {
        if (!it->is_array()) {
            error = "settingsInt is not a list";
            return false;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            std::string where = "settingsInt[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                note(where, "the entry is not an object; it is skipped");
                continue;
            }
            KeyInt k;
            if (auto key = e.find("key"); key != e.end() && !key->is_null()) {
                if (!key->is_string()) {
                    note(where, "the key is not text; the entry is skipped");
                    continue;
                }
                k.key = key->get<std::string>();
            }
            // Only the first entry of a key is ever read, so only its problems are worth a word.
            const bool first = !GetKeyValueInt(result, k.key);
            const std::string place = EntryPlace(text, k.key);
            const std::string name = "\"" + PrintableText(k.key) + "\"";
            where = place.empty() ? name : place + ", " + name;
            std::string changed, written;
            if (auto v = e.find("value"); v != e.end() && !v->is_null()) {
                const std::optional<int32_t> n = NearestInt(*v, changed);
                if (!n) {
                    if (first) note(where, "the value is not a number; the setting keeps its default");
                    continue;
                }
                k.value = *n;
                written = v->dump();
            }
            // One word per setting: a value both not whole and out of range is said once, as out of range.
            if (const SettingRange* r = RangeOf(k.key); r && (k.value < r->minValue || k.value > r->maxValue)) {
                const int32_t fixed = std::clamp(k.value, r->minValue, r->maxValue);
                changed = written + " is beyond " + std::to_string(r->minValue) + ".." +
                          (r->maxValue == std::numeric_limits<int32_t>::max() ? std::string() : std::to_string(r->maxValue));
                k.value = fixed;
            }
            if (!changed.empty() && first) note(where, changed + "; read as " + std::to_string(k.value));
            result.settingsInt.push_back(std::move(k));
        }
    }
    out = std::move(result);
    return true;
}

std::optional<SettingsSaveObject> Settings::ReadExisting() {
    const std::string path = GetPath();
    std::string text, reason;
    switch (Storage::ReadFile(path, text, &reason)) {
        case Storage::Read::Missing: return std::nullopt;
        case Storage::Read::NotAFile:
        case Storage::Read::TooLarge:
            // Not something the game wrote: it is reported and left where it is, never read into memory.
            ReportUnusable(path, {}, false, reason, false);
            return std::nullopt;
        case Storage::Read::Unreadable: ReportUnusable(path, text, false, reason, true); return std::nullopt;
        case Storage::Read::Ok: break;
    }
    Json j;
    std::string error;
    SettingsSaveObject data;
    std::vector<std::string> notes;
    if (!ParseJson(text, j, error) || !FromJson(j, data, error, &notes, text)) {
        ReportUnusable(path, text, true, error, true);
        return std::nullopt;
    }
    // Each fixed value is said once, however often the file is read while it stays the same.
    if (std::string fingerprint = path + "\nnotes:" + text; !notes.empty() && fingerprint != LastReported()) {
        LastReported() = std::move(fingerprint);
        for (const std::string& n : notes) Log::Warning("Settings file " + path + ", " + n);
    } else if (notes.empty()) {
        LastReported().clear();
    }
    return data;
}

// Gives SetInt something to build on when the file is missing or unusable.
SettingsSaveObject Settings::ReadFile() {
    if (auto data = ReadExisting()) return std::move(*data);
    SettingsSaveObject fresh;
    fresh.settingsInt.push_back({settings_keys::DebugMode.key, 0});
    return fresh;
}

namespace {
uint64_t g_changes = 0;
}  // namespace

bool Settings::WriteFile(const SettingsSaveObject& data) {
    ++g_changes;
    std::string error, reason;
    // Something the game did not write (a folder, a FIFO, a huge file) is left as it is.
    if (const Storage::Read kind = Storage::Probe(GetPath(), &reason);
        kind == Storage::Read::NotAFile || kind == Storage::Read::TooLarge) {
        Log::Error("Could not write the settings file " + GetPath() + ": " + reason + "; it is left as it is");
        return false;
    }
    if (Storage::WriteAllText(GetPath(), DumpJson(ToJson(data)), &error)) return true;
    Log::Error("Could not write the settings file " + GetPath() + ": " + error);
    return false;
}

// The pointer leads into the vector of `settings`, so it is valid only while that document lives
// and its list does not grow. SetInt keeps to this by either writing through the pointer or
// appending, not both.
KeyInt* Settings::GetKeyValueInt(SettingsSaveObject& settings, const std::string& key) {
    for (auto& k : settings.settingsInt)
        if (k.key == key) return &k;
    return nullptr;
}

const KeyInt* Settings::GetKeyValueInt(const SettingsSaveObject& settings, const std::string& key) {
    for (auto& k : settings.settingsInt)
        if (k.key == key) return &k;
    return nullptr;
}

// Uses ReadExisting rather than ReadFile, because the starter document's "DebugMode" 0 would
// otherwise hide the caller's default: with no file, GetInt("DebugMode", 5) gives 5.
int32_t Settings::GetInt(const std::string& key, int32_t defaultValue) {
    auto data = ReadExisting();
    if (!data) return defaultValue;
    const KeyInt* k = GetKeyValueInt(*data, key);
    return k ? k->value : defaultValue;
}

uint64_t Settings::changeCount() {
    // A different data directory (tests, --data-dir) is a different settings file.
    static std::string lastPath;
    const std::string path = GetPath();
    if (path != lastPath) {
        lastPath = path;
        ++g_changes;
    }
    return g_changes;
}

// The other keys survive since the whole list is rewritten, but JSON members that FromJson ignores
// are dropped. With no file, SetInt("zoom", 3) writes "DebugMode" 0 followed by "zoom" 3.
void Settings::SetInt(const std::string& key, int32_t value) {
    SettingsSaveObject data = ReadFile();
    if (KeyInt* k = GetKeyValueInt(data, key))
        k->value = value;
    else
        data.settingsInt.push_back({key, value});
    WriteFile(data);
}

// The default for this key is 0, so a missing or broken settings file means no cheats.
bool Settings::CheatsEnabled() { return GetInt(settings_keys::DebugMode) == 1; }

}  // namespace pel
