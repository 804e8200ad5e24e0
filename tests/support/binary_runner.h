#pragma once
// Runs the game binary as a player's shell would, with its output caught in files of a scratch folder.
#include <filesystem>
#include <string>
#include <vector>

namespace pel::test {

struct BinaryRun {
    int exitCode = -1;  // -1 when the process did not exit normally
    std::string out, err;
};

// `scratch` holds the caught output; `env` goes before the binary ("env -u DISPLAY" and the like).
BinaryRun RunBinary(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                    const std::string& env = "");
// A word for the shell, quoted so that spaces and quotes in it stay one argument.
std::string ShellQuote(const std::string& s);

}  // namespace pel::test
