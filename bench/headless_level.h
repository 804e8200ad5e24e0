#pragma once
// What the headless benchmarks share: a scratch data folder per run, and the options of a headless session
// on one shipped level (optionally with an input script from tests/content/scripts).
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "app/app_options.h"
#include "core/log.h"

namespace pel::bench {

// Removed with everything in it when the benchmark ends; the game's console log is off meanwhile.
class ScratchData {
public:
    explicit ScratchData(const std::string& prefix) {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
        Log::SetConsoleEnabled(false);
    }
    ~ScratchData() {
        Log::ClearHistory();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::filesystem::path ShippedScript(const std::string& name) {
    return std::filesystem::path(PELLIMOR_SOURCE_ASSETS).parent_path() / "tests/content/scripts" / name;
}

inline AppOptions HeadlessLevel(const std::string& level, const ScratchData& data, const std::string& script = "") {
    AppOptions options;
    options.headless = true;
    options.level = level;
    options.assetsDir = PELLIMOR_SOURCE_ASSETS;
    options.dataDir = data.path().string();
    if (!script.empty()) options.inputFile = ShippedScript(script).string();
    return options;
}

}  // namespace pel::bench
