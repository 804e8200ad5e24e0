#pragma once
// The replay files a run left in its data folder, in name order (oldest first: the names begin with the
// time).
#include <algorithm>
#include <filesystem>
#include <vector>

namespace pel::test {

inline std::vector<std::filesystem::path> ReplaysIn(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(data / "replays", ec)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace pel::test
