#pragma once
// Small world maps written by the tests: a "LevelNodes" root with the registry, the accessibility rule,
// the save component and the reveal effects, the nodes and locks each test lists, and a selector with
// WorldMap, WorldMapSelector and WorldMapInput and its two caption labels.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/input/input_system.h"
#include "core/scene2d/text_label.h"
#include "progress/save_levels.h"
#include "support/test_world.h"
#include "worldmap/level_accessibility.h"
#include "worldmap/level_node_info.h"
#include "worldmap/map_sounds.h"
#include "worldmap/world_map.h"
#include "worldmap/world_map_input.h"
#include "worldmap/world_map_selector.h"

namespace pel::test {

// Points the data directory at /dev/shm while it lives, when there is one: for tests that make many
// flushed writes.
class ScratchInMemory {
public:
    ScratchInMemory() : saved_(Storage::dataDirectory()) {
        std::error_code ec;
        if (!std::filesystem::is_directory("/dev/shm", ec)) return;
        std::random_device rd;
        dir_ = "/dev/shm/pellimor-test-" + std::to_string(rd()) + std::to_string(rd());
        if (std::filesystem::create_directories(dir_, ec)) Storage::SetDataDirectory(dir_);
    }
    ~ScratchInMemory() {
        Storage::SetDataDirectory(saved_);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string saved_, dir_;
};


// One node of a test map, in scene text.
inline std::string NodeText(const std::string& name, const std::string& id, Vec2i pos, const std::string& fields = "") {
    return "  object \"" + name + "\"\n    at (" + std::to_string(pos.x) + ", " + std::to_string(pos.y) +
           ")\n    component SpriteRenderer\n    component LevelNode\n      id = \"" + id +
           "\"\n      scene = scene:levels/" + id +
           "\n      spriteInaccessible = sprite:n/closed\n      spriteAccessible = sprite:n/open\n"
           "      spriteCompleted = sprite:n/done\n      spritePerfected = sprite:n/perfect\n"
           "      spriteInaccessibleNoCollectible = sprite:n/closed-plain\n"
           "      spriteAccessibleNoCollectible = sprite:n/open-plain\n"
           "      spriteCompletedNoCollectible = sprite:n/done-plain\n"
           "      collectible = @\"" + name + "/Atom\"\n" + fields +
           "    object Atom\n      component SpriteRenderer\n";
}

inline std::string LockText(const std::string& name, Vec2i pos, int requirement, const std::string& levels) {
    return "  object \"" + name + "\"\n    at (" + std::to_string(pos.x) + ", " + std::to_string(pos.y) +
           ")\n    component SpriteRenderer\n    component LockNode\n      atomRequirement = " +
           std::to_string(requirement) + "\n      adjacentLevels = [" + levels +
           "]\n      spriteLocked = sprite:l/shut\n      spriteOpen = sprite:l/open\n    object Label\n"
           "      component TextLabel\n";
}

class WorldMapTest : public ::testing::Test {
protected:
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<TestWorld> world;
    std::vector<std::string> sounds;

    void SetUp() override {
        input = std::make_unique<InputSystem>();
        world = std::make_unique<TestWorld>();
        ResetStatics();
        SetMapSoundListener([this](std::string_view s) { sounds.emplace_back(s); });
        world->WriteProject(R"(["scenes/boot", "scenes/world-map", "scenes/level-common"])");
        world->WriteAsset("fx/spark.template", "object Spark\n");
        world->WriteAsset("scenes/level-common.scene",
                          "object \"Level Manager\"\n  tag LevelManager\n  component LevelManager\n"
                          "    worldMap = scene:scenes/world-map\n    levelCommon = scene:scenes/level-common\n"
                          "object Robot\n  tag Player\n");
    }
    void TearDown() override {
        SetMapSoundListener(nullptr);
        world.reset();
        ResetStatics();
        input.reset();
    }
    static void ResetStatics() {
        SaveLevels::ForgetLatestSave();
        LevelNode::isTransitionPlaying = false;
        WorldMapSelector::isStarting = false;
    }

    // Writes the map scene; `body` holds the nodes and locks (children of the root), `rootFields` extra
    // lines for the root's LevelAccessibility, `selectorAt` the selector's start.
    void WriteMap(const std::string& body, const std::string& initiallyAccessible, Vec2i selectorAt = {0, 0},
                  const std::string& selectorFields = "") {
        // Every level a node names exists, as an empty scene.
        for (size_t at = body.find("scene:levels/"); at != std::string::npos; at = body.find("scene:levels/", at + 1)) {
            const size_t start = at + 6, end = body.find('\n', start);
            world->WriteAsset(body.substr(start, end - start) + ".scene", "object Floor\n");
        }
        world->WriteAsset("scenes/world-map.scene",
                          "object \"Level Nodes\"\n  tag LevelNodes\n  component LevelNodeInfo\n"
                          "  component LevelAccessibility\n    initiallyAccessible = [" +
                              initiallyAccessible +
                              "]\n  component SaveLevels\n    selector = @Selector\n"
                              "  component LevelNodeTransitionFXData\n    completedFX = template:fx/spark\n"
                              "    collectibleFX = template:fx/spark\n" +
                              body + "object Selector\n  at (" + std::to_string(selectorAt.x) + ", " +
                              std::to_string(selectorAt.y) +
                              ")\n  component WorldMap\n  component WorldMapSelector\n    save = @\"Level Nodes\"\n"
                              "    texts = [@Caption, @Shadow]\n    moveTime = 0.25\n    textSpeed = 1000\n"
                              "    accessibleColor = #ffffff\n    inaccessibleColor = #808080\n" +
                              selectorFields +
                              "  component WorldMapInput\n    cameraTarget = @Target\n    inputRepeatDelay = 0.375\n"
                              "object Caption\n  component TextLabel\nobject Shadow\n  component TextLabel\n"
                              "object Target\n");
    }

    // Loads the map and runs its first frame.
    void Open() {
        if (!engine().LoadSceneNow("scenes/world-map")) {
            std::string log;
            for (auto& m : Log::History()) log += m.text + "\n";
            FAIL() << log;
        }
        world->Step();
    }

    // Frames with input: the devices' state is latched before each one, as the game does. 1/16 s adds
    // up exactly, so times in the tests are exact.
    static constexpr float kDt = 1.f / 16.f;
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            input->BeginFrame(frame_++);
            world->Step(1, kDt);
        }
    }
    int64_t frame_ = 0;

    Engine& engine() { return world->engine(); }
    LevelNodeInfo* Info() {
        GameObject* root = engine().FindWithTag("LevelNodes");
        return root ? root->GetComponent<LevelNodeInfo>() : nullptr;
    }
    SaveLevels* Saver() { return engine().FindWithTag("LevelNodes")->GetComponent<SaveLevels>(); }
    LevelNode* Node(const std::string& id) { return Info()->GetLevelNodeById(id); }
    LockNode* Lock(const std::string& name) { return engine().FindByName(name)->GetComponent<LockNode>(); }
    WorldMapSelector* Selector() { return engine().FindByName("Selector")->GetComponent<WorldMapSelector>(); }
    std::string CaptionText() { return engine().FindByName("Caption")->GetComponent<TextLabel>()->text; }
};

}  // namespace pel::test
