#include "app/option_files.h"

#include <filesystem>
#include <system_error>

namespace pel {
namespace {
namespace fs = std::filesystem;

// A file the run writes at its end must have somewhere to go: finding that out after thousands of
// frames wastes the run, and a mistyped folder must not be made up on the spot.
bool CheckOutputFile(const char* what, const std::string& file, std::string& error) {
    std::error_code ec;
    const fs::path path(file);
    if (fs::is_directory(path, ec)) {
        error = std::string("cannot write the ") + what + " " + file + ": it is a folder";
        return false;
    }
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status)) {
        error = std::string("cannot write the ") + what + " " + file + ": the folder " + folder.string() +
                " does not exist";
        return false;
    }
    if (!fs::is_directory(status)) {
        error = std::string("cannot write the ") + what + " " + file + ": " + folder.string() + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace

bool CheckOptionFiles(const AppOptions& options, std::string& error) {
    std::error_code ec;
    // A folder opens like an empty file and would play as a script with no input at all.
    if (options.inputFile && fs::is_directory(*options.inputFile, ec)) {
        error = *options.inputFile + ":0: is a folder, not an input script";
        return false;
    }
    if (options.replayFile && fs::is_directory(*options.replayFile, ec)) {
        error = *options.replayFile + ":0: is a folder, not a replay";
        return false;
    }
    if (options.dumpFile && !CheckOutputFile("dump", *options.dumpFile, error)) return false;
    if (options.screenshotFile && !CheckOutputFile("screenshot", *options.screenshotFile, error)) return false;
    if (options.audioOutFile && !CheckOutputFile("audio", *options.audioOutFile, error)) return false;
    return true;
}

}  // namespace pel
