// Feeds arbitrary bytes to the readers of the content's text files (scenes, templates, data assets) and
// of headless input scripts and replays. A level designer's typo, a half-saved file or a stray binary must give
// errors with a file and line, never a crash, a hang or undefined behaviour.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_parser.h"
#include "core/input/input_script.h"
#include "core/input/replay_file.h"

namespace {

void CheckDataFile(std::string_view text) {
    pel::DataFile file;
    std::vector<pel::DataError> errors;
    const bool ok = pel::ParseDataFile(text, "fuzz.scene", file, errors);
    // A refusal always says why, and where.
    if (ok != errors.empty()) std::abort();
    for (const auto& e : errors)
        if (e.file != "fuzz.scene" || e.line < 0 || e.message.empty()) std::abort();
}

void CheckDataValue(std::string_view text) {
    pel::DataValue value;
    std::string error;
    if (!pel::ParseDataValue(text, value, error) && error.empty()) std::abort();
}

void CheckInputScript(std::string_view text) {
    pel::InputScript script;
    std::vector<pel::InputScriptError> errors;
    const bool ok = pel::InputScript::Parse(text, "fuzz.input", script, errors);
    if (ok != errors.empty()) std::abort();
    if (!ok && !script.empty()) std::abort();  // a refused script is left empty
}

void CheckReplay(std::string_view text) {
    pel::Replay replay;
    pel::ReplayError error;
    if (!pel::Replay::Parse(text, "fuzz.replay", replay, error)) {
        if (error.file != "fuzz.replay" || error.line < 1 || error.message.empty()) std::abort();
        return;
    }
    // Playing an accepted replay through reads every change it holds.
    for (int64_t f = 0; f < replay.frames() && f < 100000; f += 97) replay.FrameAt(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckDataFile(text);
    CheckDataValue(text);
    CheckInputScript(text);
    CheckReplay(text);
    return 0;
}
