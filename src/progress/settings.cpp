#include "progress/settings.h"

#include <limits>

#include "core/log.h"
#include "core/storage.h"

namespace pel {
namespace {

// Keeps a broken settings file for the player to inspect and says so, once per distinct problem: the
// world map reads the settings every frame.
void ReportUnusable(const std::string& path, const std::string& text, bool readable, const std::string& why) {
    static std::string lastReported;
    std::string fingerprint = path + (readable ? "\ncontent:" + text : "\nunreadable:" + why);
    if (fingerprint == lastReported) return;
    lastReported = std::move(fingerprint);
    if (!readable) {
        Log::Warning("Settings file " + path + " cannot be read (" + why + "); using the default settings");
        return;
    }
    const std::string aside = path + ".corrupt";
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

Json Settings::ToJson(const SettingsSaveObject& data) {
    Json list = Json::array();
    for (auto& k : data.settingsInt) list.push_back({{"key", k.key}, {"value", k.value}});
    Json j = Json::object();
    j["settingsInt"] = list;
    return j;
}

bool Settings::FromJson(const Json& j, SettingsSaveObject& out, std::string& error) {
    if (!j.is_object()) {
        error = "the document is not an object";
        return false;
    }
    SettingsSaveObject result;
    auto it = j.find("settingsInt");
    if (it != j.end() && !it->is_null()) {
        if (!it->is_array()) {
            error = "settingsInt is not a list";
            return false;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            const std::string where = "settingsInt[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                error = where + " is not an object";
                return false;
            }
            KeyInt k;
            if (auto key = e.find("key"); key != e.end() && !key->is_null()) {
                if (!key->is_string()) {
                    error = where + ".key is not a string";
                    return false;
                }
                k.key = key->get<std::string>();
            }
            if (auto v = e.find("value"); v != e.end() && !v->is_null()) {
                bool fits = false;
                if (v->is_number_integer()) {
                    auto n = v->get<int64_t>();
                    fits = (v->is_number_unsigned() ? v->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                                    : n >= std::numeric_limits<int32_t>::min() &&
                                                          n <= std::numeric_limits<int32_t>::max());
                }
                if (!fits) {
                    error = where + ".value is not a 32-bit integer";
                    return false;
                }
                k.value = int32_t(v->get<int64_t>());
            }
            result.settingsInt.push_back(std::move(k));
        }
    }
    out = std::move(result);
    return true;
}

std::optional<SettingsSaveObject> Settings::ReadExisting() {
    const std::string path = GetPath();
    if (!Storage::Exists(path)) return std::nullopt;
    std::string text;
    if (!Storage::ReadAllText(path, text)) {
        ReportUnusable(path, text, false, "the file cannot be opened");
        return std::nullopt;
    }
    Json j;
    std::string error;
    SettingsSaveObject data;
    if (!ParseJson(text, j, error) || !FromJson(j, data, error)) {
        ReportUnusable(path, text, true, error);
        return std::nullopt;
    }
    return data;
}

SettingsSaveObject Settings::ReadFile() {
    if (auto data = ReadExisting()) return std::move(*data);
    SettingsSaveObject fresh;
    fresh.settingsInt.push_back({settings_keys::DebugMode.key, 0});
    return fresh;
}

bool Settings::WriteFile(const SettingsSaveObject& data) {
    std::string error;
    if (Storage::WriteAllText(GetPath(), DumpJson(ToJson(data)), &error)) return true;
    Log::Error("Could not write the settings file " + GetPath() + ": " + error);
    return false;
}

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

int32_t Settings::GetInt(const std::string& key, int32_t defaultValue) {
    auto data = ReadExisting();
    if (!data) return defaultValue;
    const KeyInt* k = GetKeyValueInt(*data, key);
    return k ? k->value : defaultValue;
}

void Settings::SetInt(const std::string& key, int32_t value) {
    SettingsSaveObject data = ReadFile();
    if (KeyInt* k = GetKeyValueInt(data, key))
        k->value = value;
    else
        data.settingsInt.push_back({key, value});
    WriteFile(data);
}

bool Settings::CheatsEnabled() { return GetInt(settings_keys::DebugMode) == 1; }

}  // namespace pel
