#pragma once
// The player's options: named integers in "settings.json" in the per-user data directory.
//
// There is no cached state: every read parses the file again and every write reads, changes and
// rewrites the whole file (atomically), so a value set anywhere is seen everywhere at once. A key the
// file lacks reads as the default its reader passes; the defaults of the keys in use are listed below.
// Reading never creates the file; the first SetInt does.
//
// A settings file that cannot be parsed is copied aside to "settings.json.corrupt", one that cannot be
// read at all is moved there, each with one warning until the file reads well again; reads then give
// the defaults, and the next SetInt starts a fresh file. Something other than a file under that name (a
// folder, a FIFO) or a file far larger than any settings (over 16 MiB) is reported and left alone: reads
// give the defaults and writes fail with an error.
//
// One bad value costs only its own setting: a value beyond its slider's ends or a toggle's 0/1 is read
// as the nearer end, a float as the nearest whole number, and a value that is no number as the key's
// default, each with one warning naming the line; the other settings keep their values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace pel {

struct KeyInt {
    std::string key;
    int32_t value = 0;
    bool operator==(const KeyInt&) const = default;
};

struct SettingsSaveObject {
    std::vector<KeyInt> settingsInt;
};

// The values a key's control can take; a stored value beyond them is read as the nearer end.
struct SettingRange {
    const char* key;
    int32_t minValue, maxValue;
};

// A key in use and the default its readers pass.
struct SettingKey {
    const char* key;
    int32_t defaultValue;
};

namespace settings_keys {
inline constexpr SettingKey DebugMode{"DebugMode", 0};
inline constexpr SettingKey UseFullScreen{"UseFullScreen", 0};
inline constexpr SettingKey UseOnScreenControls{"UseOnScreenControls", 0};
inline constexpr SettingKey TransitionFXEnabled{"TransitionFXEnabled", 1};
inline constexpr SettingKey DecorationsEnabled{"DecorationsEnabled", 1};
inline constexpr SettingKey BackgroundEnabled{"BackgroundEnabled", 1};
inline constexpr SettingKey WeatherEnabled{"WeatherEnabled", 1};
inline constexpr SettingKey WaterEnabled{"WaterEnabled", 1};
inline constexpr SettingKey walkSpeed{"walkSpeed", 2};  // slider position 0..8
inline constexpr SettingKey zoom{"zoom", 2};            // index into the camera's reference resolutions
inline constexpr SettingKey SFXVolume{"SFXVolume", 6};
inline constexpr SettingKey MusicVolume{"MusicVolume", 4};
inline constexpr SettingKey ColorBlindCues{"ColorBlindCues", 0};    // 0/1: a shape on every red or blue thing
inline constexpr SettingKey ReducedMotion{"ReducedMotion", 0};      // 0/1: no shakes, punches or transitions
inline constexpr SettingKey TextSize{"TextSize", 1};                // 0 small, 1 normal, 2 large
inline constexpr SettingKey WindowWidth{"WindowWidth", 1280};       // the last windowed size
inline constexpr SettingKey WindowHeight{"WindowHeight", 720};
inline constexpr SettingKey TargetFrameRate{"TargetFrameRate", 60}; // frames a second; 0 no cap
inline constexpr SettingKey MuteWhenUnfocused{"MuteWhenUnfocused", 1};  // 1: silent while another window has the focus
inline constexpr SettingKey PixelPerfect{"PixelPerfect", 1};  // 1: the view scaled by whole numbers; 0: smoothly to fit
inline constexpr SettingKey UnfocusedFrameRate{"UnfocusedFrameRate", 10};  // frames a second while unfocused
}  // namespace settings_keys

class Settings {
public:
    static constexpr const char* saveFileName = "settings.json";

    static std::string GetPath();
    static bool SaveFileExists();
    // The file's content; a new document holding only "DebugMode" 0 when there is no usable file.
    static SettingsSaveObject ReadFile();
    // Replaces the file with `data`; false (with an error logged) when the write fails, the old file
    // then being left as it was.
    static bool WriteFile(const SettingsSaveObject& data);
    static KeyInt* GetKeyValueInt(SettingsSaveObject& settings, const std::string& key);
    static const KeyInt* GetKeyValueInt(const SettingsSaveObject& settings, const std::string& key);

    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    static int32_t GetInt(const SettingKey& k) { return GetInt(k.key, k.defaultValue); }
    static void SetInt(const std::string& key, int32_t value);
    // Grows with every write of the file (and change of data directory), so a reader that keeps a value can
    // tell cheaply when to read the file again.
    static uint64_t changeCount();
    // True only when "DebugMode" is exactly 1.
    static bool CheatsEnabled();

    // The JSON form, for tests and tools.
    static Json ToJson(const SettingsSaveObject& data);
    // Reads a document; false with a reason when its shape is wrong. Unknown members are ignored. An entry
    // that is wrong on its own (no text key, a value that is no number, a value beyond its key's range or
    // not whole) costs only that setting: it is dropped or read as the nearest valid value, and `notes`
    // says so, with the entry's line and column when `text` (the file's text) is given.
    static bool FromJson(const Json& j, SettingsSaveObject& out, std::string& error,
                         std::vector<std::string>* notes = nullptr, std::string_view text = {});
    // The range of a key whose control bounds it; none for keys of any value ("DebugMode", unknown keys).
    static const SettingRange* RangeOf(const std::string& key);

private:
    // The parsed file, none when it is missing or unusable (reported and kept aside).
    static std::optional<SettingsSaveObject> ReadExisting();
};

}  // namespace pel
