/*
 * Turns the levels of the world map into preview pictures by running each one in an Engine of its
 * own. ReadWorldMapLevels loads the map scene to list the level nodes; PrepareLevel then loads the
 * boot, common and level scenes, steps the engine and spawns the painter, which paints into memory
 * or writes a file. For painting, the temporary data directory and the input system are set up
 * before the engine and, as locals are destroyed in reverse order, outlast it. RunThumbnailPainter
 * wraps this as a command with an exit code.
 */
#include "worldmap/thumbnail_painter.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "core/assets.h"
#include "core/data_scene_source.h"
#include "core/engine.h"
#include "core/input/input_system.h"
#include "core/log.h"
#include "core/scene_builder.h"
#include "core/storage.h"
#include "levels/level_manager.h"
#include "worldmap/level_node_info.h"
#include "worldmap/render_map_to_texture.h"

namespace pel {
namespace {

// Indices into the project's build order, which SceneAt resolves to scene paths.
constexpr int kBootScene = 0, kWorldMapScene = 1, kLevelCommonScene = 2;
constexpr const char* kPainterTemplate = "worldmap/thumbnail-painter";
// Half a second: every creation and first-frame registration has happened, and the robot has settled
// onto the ground below its start position.
constexpr int kSettleFrames = 30;

// An index past the end gives an empty path, which callers report as a scene that cannot be
// loaded.
std::string SceneAt(int index) {
    const auto& order = Assets::Get().buildOrder();
    return index < int(order.size()) ? order[size_t(index)] : std::string();
}

// Levels run for a few frames while they are painted; the progress and settings they might touch stay
// out of the player's own data directory.
class ScratchDataDirectory {
public:
    // The current directory is remembered before the switch so that the destructor can put it
    // back. The random suffix makes it unlikely that two runs share a folder.
    ScratchDataDirectory() : saved_(Storage::dataDirectory()) {
        std::random_device rd;
        dir_ = (std::filesystem::temp_directory_path() / ("pellimor-paint-" + std::to_string(rd()))).string();
        Storage::SetDataDirectory(dir_);
    }
    ~ScratchDataDirectory() {
        Storage::SetDataDirectory(saved_);
        // With an error_code, remove_all reports filesystem errors instead of throwing them out of
        // the destructor. A folder that cannot be removed is simply left behind.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string saved_, dir_;
};

// The painting runs the game's components, some of which read input.
struct InputForPainting {
    std::unique_ptr<InputSystem> own;
    InputForPainting() {
        // An input system that already exists is used as it is; one created here is destroyed
        // together with this object.
        if (!InputSystem::Exists()) own = std::make_unique<InputSystem>();
    }
};

}  // namespace

bool ReadWorldMapLevels(std::vector<WorldMapLevel>& out, std::string& error) {
    const std::string worldMap = SceneAt(kWorldMapScene);
    if (worldMap.empty()) {
        error = Assets::Get().FullPath("project.json") + ": no world-map scene at build index 1";
        return false;
    }
    // This engine and the nodes loaded into it end with the function, so the results are copied
    // out as strings.
    Engine reader;
    reader.SetSceneSource(std::make_shared<DataSceneSource>());
    if (!reader.LoadSceneNow(worldMap)) {
        error = "the world map '" + worldMap + "' could not be loaded";
        return false;
    }
    GameObject* root = reader.FindWithTag("LevelNodes");
    LevelNodeInfo* info = root ? root->GetComponent<LevelNodeInfo>() : nullptr;
    if (!info) {
        error = "the world map '" + worldMap + "' has no \"LevelNodes\" object with a LevelNodeInfo";
        return false;
    }
    // Cleared only once the map has been read, so a failure leaves the caller's list untouched.
    out.clear();
    for (const auto& n : info->GetLevelNodes())
        if (n) out.push_back({n->id, n->scene.scenePath, n->gameObject()->name()});
    return true;
}

namespace {

// Loads the level as in play into `e`, lets it settle and adds the painter; null with `error` set when
// something is missing.
RenderMapToTexture* PrepareLevel(Engine& e, const WorldMapLevel& level, std::string& error) {
    e.SetSceneSource(std::make_shared<DataSceneSource>());
    const std::string boot = SceneAt(kBootScene), common = SceneAt(kLevelCommonScene);
    // The boot scene brings the managers every level expects; with three scenes loaded its game
    // manager stands aside.
    for (const std::string& path : {boot, common, level.scene})
        if (path.empty() || !e.LoadSceneNow(path)) {
            error = "level '" + level.id + "': scene '" + path + "' could not be loaded";
            return nullptr;
        }
    e.SetActiveScene(e.GetSceneByPath(level.scene));
    GameObject* managerObject = e.FindWithTag("LevelManager");
    LevelManager* manager = managerObject ? managerObject->GetComponent<LevelManager>() : nullptr;
    if (!manager) {
        error = "level '" + level.id + "': the level-common scene '" + common + "' has no LevelManager";
        return nullptr;
    }
    manager->SetCurrentLevel(SceneReference(level.scene), level.id);
    // The fixed step makes the settling time independent of the machine's speed: 30 steps of 1/60
    // s are 0.5 s of game time.
    for (int i = 0; i < kSettleFrames; ++i) e.Step(1.f / 60.f);
    GameObject* painterObject = Instantiate(TemplateRef{kPainterTemplate}, {});
    RenderMapToTexture* painter = painterObject ? painterObject->GetComponent<RenderMapToTexture>() : nullptr;
    if (!painter) {
        error = "the template '" + std::string(kPainterTemplate) + "' has no RenderMapToTexture";
        return nullptr;
    }
    painter->levelManager = manager;
    painter->FitToMap();
    return painter;
}

}  // namespace

ThumbnailImage PaintLevelThumbnail(const WorldMapLevel& level, std::string& error) {
    ScratchDataDirectory scratch;
    InputForPainting input;
    Engine e;
    // The painter belongs to an object inside `e`, so the pointer must not be used after `e` is
    // gone.
    RenderMapToTexture* painter = PrepareLevel(e, level, error);
    if (!painter) return {};
    ThumbnailImage img = painter->Paint();
    if (img.empty()) error = "level '" + level.id + "': its grid map is empty";
    return img;
}

bool PaintLevelThumbnails(std::vector<std::string>& written, std::string& error) {
    std::vector<WorldMapLevel> levels;
    if (!ReadWorldMapLevels(levels, error)) return false;
    ScratchDataDirectory scratch;
    InputForPainting input;
    // Used only to build the reported paths. Render() is not given this folder, so its own choice
    // of destination has to agree with this one.
    const std::string folder = RenderMapToTexture::outputFolder.empty() ? Assets::Get().FullPath(LevelThumbnails::kFolder)
                                                                        : RenderMapToTexture::outputFolder;
    bool ok = true;
    for (const WorldMapLevel& level : levels) {
        // Each level gets a fresh engine, so objects of one level cannot show up in the next; the
        // scratch directory and input system serve the whole run.
        Engine e;
        std::string why;
        RenderMapToTexture* painter = PrepareLevel(e, level, why);
        if (painter && !painter->Render()) why = "level '" + level.id + "': the preview was not written";
        if (!why.empty()) {
            // One failing level does not stop the others. With two failures among five levels,
            // `error` gains two lines, `written` gains three paths and the result is false.
            error += (error.empty() ? "" : "\n") + why;
            ok = false;
            continue;
        }
        written.push_back(folder + "/" + level.id + ".png");
    }
    // Cached pictures, and cached failures, may describe files that were just replaced.
    LevelThumbnails::ClearCache();
    return ok;
}

int RunThumbnailPainter(const std::string& assetsRoot) {
    // The root comes first because the project check and the scene lookups after it go through
    // Assets.
    Assets::Get().SetRoot(assetsRoot);
    if (!Assets::Get().FileExists("project.json")) {
        std::fprintf(stderr, "pellimor: no game content in %s (project.json is missing)\n", assetsRoot.c_str());
        return 1;
    }
    std::vector<std::string> written;
    std::string error;
    const bool ok = PaintLevelThumbnails(written, error);
    // Printed even after a failure, so the levels that did succeed are still listed.
    for (const std::string& path : written) std::printf("painted %s\n", path.c_str());
    if (!ok) std::fprintf(stderr, "pellimor: %s\n", error.c_str());
    return ok ? 0 : 1;
}

}  // namespace pel
