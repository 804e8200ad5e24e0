// Which levels can be started and which locks are open, from the saved facts alone.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "worldmap/world_map_fixture.h"

namespace pel {
namespace {

using test::LockText;
using test::NodeText;

//   E (20, 20)  <- one-way link from D
//   C (2, 2)                  (diagonal to A: not a neighbour)
//   D (-2, 0)  A (0, 0)  B (2, 0)   L [lock, needs 3] (6, 0)  F (8, 0)
//   Z (0, -10) alone, X/Y (-20, 0) and (-20, 4) alone, K0 [lock, needs 0] with no levels
class AccessibilityTest : public test::WorldMapTest {
protected:
    // The map is written out as text first and Open() loads it afterwards, so a change of layout
    // belongs in the WriteMap call. B and F each name L and L names both back; they stand six
    // units apart, so L is the only tie between them.
    void SetUp() override {
        WorldMapTest::SetUp();
        WriteMap(NodeText("A", "a", {0, 0}) + NodeText("B", "b", {2, 0}, "      adjacentLocks = [@L]\n") +
                     NodeText("C", "c", {2, 2}) + NodeText("D", "d", {-2, 0}, "      additionalAdjacentLevels = [@E]\n") +
                     NodeText("E", "e", {20, 20}) + NodeText("F", "f", {8, 0}, "      adjacentLocks = [@L]\n") +
                     NodeText("Z", "z", {0, -10}) + NodeText("X", "x", {-20, 0}) + NodeText("Y", "y", {-20, 4}) +
                     LockText("L", {6, 0}, 3, "@B, @F") + LockText("K0", {0, -20}, 0, ""),
                 "@A");
        Open();
    }
    // Sets the facts, recomputes, and lists the accessible ids.
    std::string Accessible(const std::string& completed, const std::string& collected) {
        // An id counts as listed when it occurs in the string, so "xyz" marks x, y and z; this
        // relies on the ids being single letters. Both flags are rewritten on every node, so no
        // fact carries over from an earlier call.
        for (auto& n : Info()->GetLevelNodes()) {
            n->isCompleted = completed.find(n->id) != std::string::npos;
            n->isCollectibleCollected = collected.find(n->id) != std::string::npos;
        }
        Info()->UpdateAccessibilityAndVisuals();
        // The ids are joined in the order of GetLevelNodes(), and the expected strings in the
        // tests rely on that order.
        std::string out;
        for (auto& n : Info()->GetLevelNodes())
            if (n->isAccessible) out += n->id;
        return out;
    }
};

TEST_F(AccessibilityTest, TheRuleFromCompletedLevelsAndAtoms) {
    // Traced for "b" with "xyz": a is the start, b is completed, c is b's grid neighbour, and
    // three Atoms open L, which leads from b to f, giving "abcf". With "xy" L stays shut and f
    // drops out.
    const struct {
        const char* name;
        const char* completed;
        const char* collected;
        const char* accessible;
        bool lockOpen;
    } cases[] = {
        {"a fresh map: only the start", "", "", "a", false},
        {"grid neighbours, not diagonals", "a", "", "abd", false},
        {"neighbours are mutual", "b", "", "abc", false},
        {"a one-way link opens its target", "d", "", "ade", false},
        {"the reverse of a link opens nothing", "e", "", "ae", false},
        {"a completed level is accessible even alone", "z", "", "az", false},
        {"a lock opens with Atoms from anywhere, completed or not", "b", "xyz", "abcf", true},
        {"two Atoms are not enough", "b", "xy", "abc", false},
        {"from the far side the lock leads back", "f", "abc", "abf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Accessible(c.completed, c.collected), c.accessible);
        EXPECT_EQ(Lock("L")->isOpen, c.lockOpen);
        EXPECT_TRUE(Lock("K0")->isOpen) << "a lock needing nothing is always open";
    }
}

TEST_F(AccessibilityTest, RecomputingDependsOnlyOnTheFacts) {
    const std::string once = Accessible("b", "xyz");
    // Stale results from before must not leak into the next computation.
    for (auto& n : Info()->GetLevelNodes()) n->isAccessible = true;
    // L is shut by hand while three Atoms are still collected. The one recompute has to reopen it
    // and keep f because of it, while d, e, x, y and z lose the true set above.
    Lock("L")->isOpen = false;
    Info()->UpdateAccessibilityAndVisuals();
    std::string twice;
    for (auto& n : Info()->GetLevelNodes())
        if (n->isAccessible) twice += n->id;
    EXPECT_EQ(twice, once);
    EXPECT_TRUE(Lock("L")->isOpen);
    // With the facts taken away everything shuts again: neither a level nor a lock stays open once
    // its reason is gone.
    EXPECT_EQ(Accessible("", ""), "a");
    EXPECT_FALSE(Lock("L")->isOpen);
}

TEST_F(AccessibilityTest, StartingLevelsCountAsRevealedButNewNeighboursDoNot) {
    Accessible("a", "");
    EXPECT_TRUE(Node("a")->accessibilityTransitionPlayed);
    EXPECT_TRUE(Node("b")->isAccessible);
    EXPECT_FALSE(Node("b")->accessibilityTransitionPlayed) << "its reveal is still to come";
    EXPECT_FALSE(Lock("L")->showAsLocked) << "the rule never touches the opening look";
}

// The neighbours are asked for directly, with no recompute in between, so the answer follows
// isOpen as it stands at that moment.
TEST_F(AccessibilityTest, NeighboursInOrderGridThenLinksThenOpenLocks) {
    auto* acc = engine().FindWithTag("LevelNodes")->GetComponent<LevelAccessibility>();
    auto ids = [&](const char* id) {
        std::string out;
        for (auto& n : acc->GetAdjacentLevelNodes(*Node(id))) out += n->id;
        return out;
    };
    EXPECT_EQ(ids("a"), "bd") << "grid neighbours in list order";
    EXPECT_EQ(ids("d"), "ae");
    EXPECT_EQ(ids("b"), "ac") << "the lock is shut";
    Lock("L")->isOpen = true;
    // First the grid neighbours a and c, then L's own list in its order, b and f. A caller that
    // wants only the other levels has to drop the centre itself.
    EXPECT_EQ(ids("b"), "acbf") << "an open lock passes all its levels, the centre included";
}

}  // namespace
}  // namespace pel
