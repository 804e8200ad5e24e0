/*
 * Builds one shell command from quoted words, waits for it in std::system, then turns the status
 * and the two redirected files into a BinaryRun.
 */
#include "support/binary_runner.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace pel::test {

// Nothing can be escaped inside single quotes, so a quote in the text closes the string, adds an
// escaped quote and reopens it: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

BinaryRun RunBinary(const std::vector<std::string>& args, const std::filesystem::path& scratch, const std::string& env) {
    const auto out = scratch / "out.txt", err = scratch / "err.txt";
    // env stays unquoted so that the shell splits it into separate words.
    std::string cmd = env + (env.empty() ? "" : " ") + ShellQuote(PELLIMOR_BINARY);
    for (auto& a : args) cmd += " " + ShellQuote(a);
    cmd += " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
    const int status = std::system(cmd.c_str());
    BinaryRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadText(out);
    r.err = ReadText(err);
    return r;
}

}  // namespace pel::test
