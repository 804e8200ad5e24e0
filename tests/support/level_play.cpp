/*
 * Plays a level by starting a GameSession and stepping it under the eye of an optional watch, and
 * prepares input scripts by rewriting their frame numbers as text.
 */
#include "support/level_play.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace pel::test {

Json PlayLevel(const LevelPlay& play, const FrameWatch& watch) {
    AppOptions options;
    options.headless = true;
    options.level = play.level;
    options.frames = play.frames;
    if (!play.inputFile.empty()) options.inputFile = play.inputFile;
    options.assetsDir = play.assetsDir;
    options.dataDir = play.dataDir;
    GameSession session(options);
    std::string error;
    if (!session.Start(error)) {
        ADD_FAILURE() << play.level << ": " << error;
        return nullptr;
    }
    session.engine().SetReverseUpdateOrder(play.reverseUpdateOrder);
    for (int f = 0; f < play.frames; ++f) {
        session.StepFrame(options.dt);
        // Stopping early skips only the remaining frames; the dump below is still taken, from the
        // frame the watch stopped on.
        if (watch && !watch(session, f)) break;
    }
    return play.dump ? session.Dump() : Json::object();
}

std::filesystem::path ShippedScripts() {
    // The scripts lie beside the assets folder, so its path must not end in a slash: parent_path()
    // would then take off only the slash.
    return std::filesystem::path(PELLIMOR_SOURCE_ASSETS).parent_path() / "tests/content/scripts";
}

std::string ShiftScriptFrames(const std::string& text, int64_t by) {
    std::string shifted;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \t");
        // Lines that start otherwise pass unchanged. A numbered one loses its indentation: with
        // `by` = 100, "  12 x" becomes "112 x".
        if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first]))) {
            size_t digits = first;
            while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
            const long long f = std::stoll(line.substr(first, digits - first)) + by;
            line = std::to_string(f) + line.substr(digits);
        }
        shifted += line + "\n";
        start = end + 1;
    }
    return shifted;
}

}  // namespace pel::test
