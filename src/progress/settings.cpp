#include "progress/settings.h"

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
void ReportUnusable(const std::string& path, const std::string& text, bool readable, const std::string& why) {
    std::string fingerprint = path + (readable ? "\ncontent:" + text : "\nunreadable:" + why);
    if (fingerprint == LastReported()) return;
    LastReported() = std::move(fingerprint);
    const std::string aside = path + ".corrupt";
    if (!readable) {
        // A file that cannot even be read cannot be copied, and the next write would replace it: move it
        // aside instead, so that whatever it holds survives. Something that is not a file at all (a
        // folder) is left alone; writes then fail and say so.
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            fs::rename(path, aside, ec);
            if (!ec) {
                Log::Warning("Settings file " + path + " cannot be read (" + why + "); moved it to " + aside +
                             " and using the default settings");
                return;
            }
        }
        Log::Warning("Settings file " + path + " cannot be read (" + why + "); using the default settings");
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
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        if (ec && ec != std::errc::no_such_file_or_directory)
            ReportUnusable(path, {}, false, "its folder cannot be searched: " + ec.message());
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        ReportUnusable(path, {}, false, fs::is_directory(status) ? "it is a folder" : "it is not a file");
        return std::nullopt;
    }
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
    LastReported().clear();
    return data;
}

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
