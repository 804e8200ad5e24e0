#pragma once
// A scratch folder under the system temp directory with a name no other run shares, removed with
// everything in it when it goes out of scope.
#include <filesystem>
#include <string>

namespace pel::test {

class TempDir {
public:
    // `prefix` names the folder after its user ("pellimor-app-...") so a leftover one says whose it is.
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// A whole file as text (empty when it cannot be read).
std::string ReadText(const std::filesystem::path& file);
// Writes a whole file, making its folder first.
void WriteText(const std::filesystem::path& file, const std::string& text);

}  // namespace pel::test
