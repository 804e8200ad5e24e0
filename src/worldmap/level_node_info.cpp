/*
 * Gathers the map's nodes once, writes saved progress into them and works out totals from them.
 * OnCreate fills both lists, so loading, resetting and unlocking, which walk levelNodes, need it
 * to have run. Those three set the nodes' flags first and then call UpdateAccessibilityAndVisuals
 * once, so access is computed from the finished state and the nodes redraw after it. The totals
 * are counted afresh from the flags on each call, so no stored sum has to be kept in step.
 */
#include "worldmap/level_node_info.h"

#include <unordered_map>

#include "core/log.h"
#include "core/registry.h"
#include "progress/level_save.h"
#include "worldmap/level_accessibility.h"

namespace pel {

PEL_REGISTER_COMPONENT(LevelNodeInfo) {
    type.State("levelNodes", [](const LevelNodeInfo& i) { return int(i.levelNodes.size()); });
    type.State("lockNodes", [](const LevelNodeInfo& i) { return int(i.lockNodes.size()); });
    type.State("collectedAtoms", [](const LevelNodeInfo& i) { return i.GetCollectedAtoms(); });
    type.State("completion", [](const LevelNodeInfo& i) { return i.GetCompletion(); });
}

namespace {
// A hostile save could name a million unknown ids; the first few say enough.
constexpr int kMaxUnknownIdWarnings = 32;
}  // namespace

void LevelNodeInfo::OnCreate() {
    levelNodes.clear();
    lockNodes.clear();
    for (LevelNode* n : gameObject()->GetComponentsInChildren<LevelNode>(true)) levelNodes.emplace_back(n);
    for (LockNode* n : gameObject()->GetComponentsInChildren<LockNode>(true)) lockNodes.emplace_back(n);
}

LevelNode* LevelNodeInfo::GetLevelNodeById(const std::string& nodeId) const {
    // Searches from the front while loading hands out nodes from the back, so among nodes sharing
    // an id the one found here is the last to receive an entry.
    for (auto& n : levelNodes)
        if (n && n->id == nodeId) return n.get();
    return nullptr;
}

void LevelNodeInfo::SetLevelNodeStates(const std::vector<LevelSave>& levelSaves) {
    // The nodes no entry has taken yet, by id, in list order: an entry takes the last of its id, so a
    // second entry with the same id goes to the next such node searching from the end.
    std::unordered_map<std::string, std::vector<LevelNode*>> untaken;
    for (auto& n : levelNodes)
        if (n) untaken[n->id].push_back(n.get());
    int unknown = 0;
    for (const LevelSave& s : levelSaves) {
        auto it = untaken.find(s.id);
        // An id whose nodes are all taken counts as unknown too: with two nodes "a", the first
        // entry "a" gets the second node, the next gets the first, and a third lands here.
        if (it == untaken.end() || it->second.empty()) {
            if (++unknown <= kMaxUnknownIdWarnings) Log::Warning("No target found for ID: " + s.id);
            continue;
        }
        LevelNode* node = it->second.back();
        it->second.pop_back();
        node->isCompleted = s.isCompleted;
        node->isCollectibleCollected = s.isCollectibleCollected;
        node->hintsUsed = s.hintsUsed;
        node->accessibilityTransitionPlayed = s.accessibilityTransitionPlayed;
    }
    // With 40 unmatched entries, 32 are named above and this line reports the other 8.
    if (unknown > kMaxUnknownIdWarnings)
        Log::Warning("... and " + std::to_string(unknown - kMaxUnknownIdWarnings) + " more saved ids with no target");
    UpdateAccessibilityAndVisuals();
}

void LevelNodeInfo::UpdateAccessibilityAndVisuals() {
    if (auto* acc = GetComponent<LevelAccessibility>()) acc->UpdateAccessibility();
    // A node's refresh may start a reveal that changes other nodes; walk a copy of the list.
    const std::vector<Ref<LevelNode>> nodes = levelNodes;
    for (auto& n : nodes)
        if (n) n->UpdateVisuals();
}

int LevelNodeInfo::GetCollectedAtoms() const {
    int atoms = 0;
    for (auto& n : levelNodes)
        if (n && n->isCollectibleCollected) ++atoms;
    return atoms;
}

float LevelNodeInfo::GetCompletion() const {
    // Without nodes the division below would be 0/0.
    if (levelNodes.empty()) return 0;
    float sum = 0;
    for (auto& n : levelNodes) {
        if (!n || !n->isCompleted) continue;
        if (!n->HasCollectible())
            sum += 1;
        else
            sum += n->isCollectibleCollected ? 1.f : 0.5f;
    }
    // Four nodes, one completed without an Atom, one completed with its Atom still there and two
    // unfinished, give (1 + 0.5) / 4 = 0.375. An Atom taken in an unfinished level adds nothing.
    return sum / float(levelNodes.size());
}

void LevelNodeInfo::ResetNodeStates() {
    for (auto& n : levelNodes) {
        if (!n) continue;
        n->isCompletedTransition = false;
        n->isCollectibleCollectedTransition = false;
        n->accessibilityTransitionPlayed = false;
        n->isAccessible = false;
        n->isCompleted = false;
        n->isCollectibleCollected = false;
    }
    UpdateAccessibilityAndVisuals();
    Log::Info("Level node states reset.");
}

void LevelNodeInfo::DebugUnlockLevels() {
    for (auto& n : levelNodes) {
        if (!n) continue;
        n->accessibilityTransitionPlayed = true;
        n->isAccessible = true;
        n->isCompleted = true;
        // Leaves GetCollectedAtoms at 0, and a node with an Atom counts 0.5 in GetCompletion.
        n->isCollectibleCollected = false;
        n->isCompletedTransition = false;
        n->isCollectibleCollectedTransition = false;
    }
    UpdateAccessibilityAndVisuals();
    Log::Info("All levels unlocked.");
}

}  // namespace pel
