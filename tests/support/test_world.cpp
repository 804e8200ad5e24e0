/*
 * Points the process-wide asset root, storage directory and log at a throwaway folder tree and
 * runs an engine over it. The constructor remembers the previous global paths and the destructor
 * puts them back, so worlds must not overlap in time. WriteAsset and WriteProject fill the asset
 * folder before scenes are loaded, Step advances the engine, and the log queries search the
 * history that the constructor cleared.
 */
#include "support/test_world.h"

#include <fstream>
#include <random>

namespace pel::test {
namespace fs = std::filesystem;

TestWorld::TestWorld(bool useShippedAssets) {
    std::random_device rd;
    root_ = (fs::temp_directory_path() / ("pellimor-test-" + std::to_string(rd()) + std::to_string(rd()))).string();
    assets_ = useShippedAssets ? std::string(PELLIMOR_SOURCE_ASSETS) : root_ + "/assets";
    data_ = root_ + "/data";
    fs::create_directories(root_ + "/assets");
    fs::create_directories(data_);
    // Saved before the redirect below; afterwards these getters would return the temporary paths.
    savedAssetsRoot_ = Assets::Get().root();
    savedDataDir_ = Storage::dataDirectory();
    Assets::Get().SetRoot(assets_);
    Storage::SetDataDirectory(data_);
    Log::ClearHistory();
    Log::SetConsoleEnabled(false);
    engine_ = std::make_unique<Engine>();
    engine_->SetSceneSource(std::make_shared<DataSceneSource>());
}

TestWorld::~TestWorld() {
    // The engine goes first, while the globals still point at its own folders.
    engine_.reset();
    Assets::Get().SetRoot(savedAssetsRoot_);
    Storage::SetDataDirectory(savedDataDir_);
    Storage::SetFaultHook(nullptr);
    Log::SetConsoleEnabled(true);
    // With an error code, remove_all reports failure instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void TestWorld::WriteAsset(const std::string& relative, const std::string& text) {
    fs::path p = fs::path(assets_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    Assets::Get().ClearCache();
}

void TestWorld::WriteProject(const std::string& scenesJsonArray, const std::string& version) {
    // The version is quoted here, but the scenes go in verbatim and must already be a JSON array.
    WriteAsset("project.json", "{\"version\": \"" + version + "\", \"scenes\": " + scenesJsonArray + "}");
}

void TestWorld::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine_->Step(dt);
}

bool TestWorld::LogContains(const std::string& text) const { return CountLog(text) > 0; }

int TestWorld::CountLog(const std::string& text) const {
    int n = 0;
    for (auto& m : Log::History())
        if (m.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace pel::test
