/*
 * Runs its own engine with the boot and world-map scenes and packs the level nodes' completed and
 * collectible flags into one number. Open() must succeed before the rest is useful: until the node
 * registry and saver are found, Generation() gives 0, SetGeneration() changes nothing and Save()
 * returns false. SetGeneration() alters only the nodes in memory; Save() passes the work to the
 * scene's saver.
 */
#include "diagnostics/save_churn.h"

#include "core/data_scene_source.h"
#include "core/engine.h"
#include "progress/save_levels.h"
#include "worldmap/level_node_info.h"

namespace pel {

WorldMapProgress::WorldMapProgress() : engine_(std::make_unique<Engine>()) {
    engine_->SetSceneSource(std::make_shared<DataSceneSource>());
}

WorldMapProgress::~WorldMapProgress() = default;

bool WorldMapProgress::Open(std::string& error) {
    // A map opened anew in this process reads the files, as a new game would.
    SaveLevels::ForgetLatestSave();
    // Both at once: with more than one scene loaded the game manager leaves the start to us.
    if (!engine_->LoadSceneNow("scenes/boot") || !engine_->LoadSceneNow("scenes/world-map")) {
        error = "the boot or the world-map scene cannot be loaded";
        return false;
    }
    engine_->Step(1.f / 60.f);
    engine_->Step(1.f / 60.f);
    GameObject* nodes = engine_->FindWithTag("LevelNodes");
    info_ = nodes ? nodes->GetComponent<LevelNodeInfo>() : nullptr;
    saver_ = nodes ? nodes->GetComponent<SaveLevels>() : nullptr;
    if (!info_ || !saver_) {
        error = "the world map has no object tagged LevelNodes with its node registry and save";
        return false;
    }
    return true;
}

uint32_t WorldMapProgress::GenerationCount() const {
    const size_t bits = info_ ? info_->levelNodes.size() * 2 : 0;
    // Two bits per node: 5 nodes give 1024 combinations. Shifting a 32-bit value by 32 is
    // undefined, so from 16 nodes on the maximum is returned.
    return bits >= 32 ? UINT32_MAX : (1u << bits);
}

uint32_t WorldMapProgress::Generation() const {
    uint32_t g = 0;
    // Sixteen nodes fill the 32 bits; later ones are left out. An empty slot keeps its two bits at
    // 0.
    for (size_t i = 0; info_ && i < info_->levelNodes.size() && i < 16; ++i)
        if (const LevelNode* n = info_->levelNodes[i].get()) {
            if (n->isCompleted) g |= 1u << (2 * i);
            if (n->isCollectibleCollected) g |= 1u << (2 * i + 1);
        }
    return g;
}

void WorldMapProgress::SetGeneration(uint32_t g) {
    for (size_t i = 0; info_ && i < info_->levelNodes.size() && i < 16; ++i)
        if (LevelNode* n = info_->levelNodes[i].get()) {
            // The reverse of Generation(): 6 sets node 0's collectible and node 1's completion,
            // and clears the other flags.
            n->isCompleted = (g >> (2 * i)) & 1u;
            n->isCollectibleCollected = (g >> (2 * i + 1)) & 1u;
        }
}

bool WorldMapProgress::Save() { return saver_ && saver_->Save(); }

}  // namespace pel
