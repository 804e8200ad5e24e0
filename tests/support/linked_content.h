#pragma once
// A content folder that plays like the shipped one without copying it: every entry of the shipped assets
// folder is linked in, and the folders a test adds files to are real folders whose shipped files are
// linked one by one. Writing a file replaces its link, never the shipped file behind it. Removed with
// everything in it when it goes out of scope.
//
// Header-only and free of the test framework, so that the benchmarks can build their levels on it too.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/json.h"

namespace pel::test {

class LinkedContent {
public:
    // `prefix` names the temporary folder; `openFolders` are the shipped folders made real ("levels").
    LinkedContent(const std::string& prefix, const std::vector<std::string>& openFolders) {
        namespace fs = std::filesystem;
        std::random_device rd;
        root_ = fs::temp_directory_path() / (prefix + "-" + std::to_string(rd()) + std::to_string(rd()));
        dir_ = root_ / "assets";
        fs::create_directories(dir_);
        const fs::path shipped(PELLIMOR_SOURCE_ASSETS);
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const fs::path name = entry.path().filename();
            bool open = false;
            for (const std::string& f : openFolders) open = open || name == f;
            if (!open) {
                fs::create_symlink(entry.path(), dir_ / name);
                continue;
            }
            fs::create_directories(dir_ / name);
            for (const auto& inner : fs::directory_iterator(entry.path()))
                fs::create_symlink(inner.path(), dir_ / name / inner.path().filename());
        }
    }
    ~LinkedContent() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    LinkedContent(const LinkedContent&) = delete;
    LinkedContent& operator=(const LinkedContent&) = delete;

    // The temporary folder (the content is its "assets" folder; runs may keep their scratch files here).
    const std::filesystem::path& root() const { return root_; }
    std::string dir() const { return dir_.string(); }

    // Writes a file of the content, in place of the link that stood there, and drops cached parses.
    // Inside a linked folder it would write into the shipped content itself, so it refuses (false, with
    // a message): open that folder instead.
    bool Write(const std::string& relative, const std::string& text) {
        namespace fs = std::filesystem;
        const fs::path p = dir_ / relative;
        fs::path folder = dir_;
        for (const fs::path& part : fs::path(relative).parent_path()) {
            folder /= part;
            if (fs::is_symlink(folder)) {
                std::fprintf(stderr, "linked content: %s is in the linked folder %s\n", relative.c_str(),
                             folder.string().c_str());
                return false;
            }
        }
        if (fs::is_symlink(p)) fs::remove(p);
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        Assets::Get().ClearCache();
        return true;
    }
    // Adds a scene to the content's scene list (at first the shipped one). False, with the reason in
    // `error`, when the shipped list cannot be read.
    bool ListScene(const std::string& path, std::string& error) {
        if (project_.is_null() && !ParseJson(Shipped("project.json"), project_, error)) {
            project_ = nullptr;
            return false;
        }
        bool listed = false;
        for (const Json& sc : project_["scenes"]) listed = listed || sc == path;
        if (!listed) project_["scenes"].push_back(path);
        return Write("project.json", DumpJson(project_));
    }

    // A shipped file's text (empty when it cannot be read).
    static std::string Shipped(const std::string& relative) {
        std::ifstream in(std::string(PELLIMOR_SOURCE_ASSETS) + "/" + relative, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path root_, dir_;
    Json project_;
};

}  // namespace pel::test
