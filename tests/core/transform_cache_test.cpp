// World transforms are kept between reads. Whatever is changed, moved or re-parented, and whichever
// objects were read in between, the world values must be exactly those of a hierarchy built afresh
// from the same local values and read once.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace pel {
namespace {

// The world values of one object at one moment, copied out so that they stay as read while the
// hierarchy changes.
struct World {
    Vec3 position;
    float rotation;
    Vec3 scale;
};

// Besides comparing values, the tests call this and drop the result, just to have an object's
// world values computed and kept before the next change.
World Read(const GameObject* o) {
    const Transform& t = o->transform();
    return {t.position(), t.rotationZ(), t.lossyScale()};
}

// Compares bits instead of using ==, which would accept 0 for -0 and reject a NaN against itself.
// A kept value must therefore come from the same arithmetic as a fresh one, not merely be close to
// it.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(Vec3 a, Vec3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

std::string Describe(const World& w) {
    return "(" + std::to_string(w.position.x) + ", " + std::to_string(w.position.y) + ", " +
           std::to_string(w.position.z) + ") rot " + std::to_string(w.rotation) + " scale (" +
           std::to_string(w.scale.x) + ", " + std::to_string(w.scale.y) + ")";
}

class TransformCacheTest : public ::testing::Test {
protected:
    // All six objects start as roots; each test arranges its own hierarchy. The fixture is
    // constructed anew for every test, so nothing kept in one can reach another.
    void SetUp() override {
        world.engine().CreateEmptyScene("s");
        for (int i = 0; i < 6; ++i) objects.push_back(world.engine().CreateObject("o" + std::to_string(i)));
    }

    // Rebuilds the hierarchy from its local values with new objects, reads each once, and compares.
    void ExpectMatchesFreshCopy(const std::string& step) {
        // Parallel to objects: copies[i] stands for objects[i], and null means it has not been
        // made yet.
        std::vector<GameObject*> copies(objects.size(), nullptr);
        // The result is used to index copies, so a parent of any tracked object has to be in
        // objects too; an unknown one would give an index past the end.
        auto indexOf = [&](const GameObject* o) {
            for (size_t i = 0; i < objects.size(); ++i)
                if (objects[i] == o) return i;
            return objects.size();
        };
        // Parents first: keep making the copies whose parent already has one.
        for (size_t made = 0; made < objects.size();) {
            // One pass may not be enough: if o0 hangs under o5, the first pass skips o0 and makes
            // o5, and the next makes o0. As parents never form a loop, each pass makes at least
            // one copy and the outer loop ends.
            for (size_t i = 0; i < objects.size(); ++i) {
                if (copies[i]) continue;
                GameObject* p = objects[i]->parent();
                if (p && !copies[indexOf(p)]) continue;
                GameObject* c = world.engine().CreateObject("copy", p ? copies[indexOf(p)] : nullptr);
                const Transform& t = objects[i]->transform();
                // Only local values are carried over, and nothing reads the copy's world values
                // until all copies are complete, so the copies have no earlier result to fall back
                // on.
                c->transform().SetLocalPosition(t.localPosition());
                c->transform().SetLocalRotationZ(t.localRotationZ());
                c->transform().SetLocalScale(t.localScale());
                copies[i] = c;
                ++made;
            }
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            World kept = Read(objects[i]), fresh = Read(copies[i]);
            EXPECT_TRUE(SameBits(kept.position, fresh.position) && SameBits(kept.rotation, fresh.rotation) &&
                        SameBits(kept.scale, fresh.scale))
                << step << ": object " << i << " reads " << Describe(kept) << ", built afresh " << Describe(fresh);
        }
        // Roots only: the copies below them go with their parents. Without this, each check would
        // leave six more objects in the scene.
        for (GameObject* c : copies)
            if (!c->parent()) Engine::Destroy(c);
        world.Step();
    }

    test::TestWorld world;
    // Pointers to objects owned by the world's scene. The position in this list is an object's
    // identity in the tests and in failure messages.
    std::vector<GameObject*> objects;
};

// The steps build on each other: each changes the hierarchy left by the one before, so o3 is under
// o5 from the seventh step on and o2 ends up under o4. Reordering or removing a step changes what
// the later ones check.
TEST_F(TransformCacheTest, ChangesAnywhereInTheChainReachEveryDescendant) {
    // A chain o0 > o1 > o2 > o3, with o4 beside o2 and o5 alone.
    objects[1]->SetParent(objects[0]);
    objects[2]->SetParent(objects[1]);
    objects[3]->SetParent(objects[2]);
    objects[4]->SetParent(objects[1]);
    struct Step {
        const char* what;
        void (*change)(std::vector<GameObject*>&);
        int readFirst;  // which object is read just before the change (-1: none), so that it is kept
    };
    const Step steps[] = {
        {"root moves", [](auto& o) { o[0]->transform().SetLocalPosition({3, -2, 1}); }, 3},
        {"middle turns", [](auto& o) { o[1]->transform().SetLocalRotationZ(30); }, 3},
        {"middle scales", [](auto& o) { o[2]->transform().SetLocalScale({2, -1, 1}); }, 1},
        {"leaf placed in the world", [](auto& o) { o[3]->SetPosition({5, 5, 0}); }, 0},
        {"middle turned in the world", [](auto& o) { o[2]->transform().SetRotationZ(-45); }, 3},
        {"root turns after only the leaf was read", [](auto& o) { o[0]->transform().SetLocalRotationZ(90); }, 3},
        {"leaf moves to the alone object", [](auto& o) { o[3]->SetParent(o[5]); }, 3},
        {"alone object moves", [](auto& o) { o[5]->transform().SetLocalPosition({-7, 1, 0}); }, 3},
        {"branch leaves its parent", [](auto& o) { o[2]->SetParent(nullptr); }, 2},
        {"old parent moves after the branch left", [](auto& o) { o[1]->transform().SetLocalPosition({9, 9, 0}); }, 2},
        {"branch re-parented without keeping its place", [](auto& o) { o[2]->SetParent(o[4], false); }, 2},
        {"same value written again", [](auto& o) { o[0]->transform().SetLocalPosition(o[0]->transform().localPosition()); }, 3},
        {"sibling moves", [](auto& o) { o[4]->transform().SetLocalPosition({1, 2, 3}); }, 2},
    };
    for (const Step& s : steps) {
        // Reading the chosen object just before the change gives the change something outdated to
        // clear, for instance leaf o3 before root o0 moves.
        if (s.readFirst >= 0) Read(objects[size_t(s.readFirst)]);
        s.change(objects);
        ExpectMatchesFreshCopy(s.what);
    }
}

TEST_F(TransformCacheTest, LongRandomRunOfChangesAndReads) {
    // A fixed seed makes a failure repeatable with the same standard library. The generator's
    // numbers are set by the standard, but the way the distribution maps them is not.
    std::mt19937 rng(1234);
    // The distribution includes both bounds, hence n - 1: pick(6) gives 0 to 5, an index into
    // objects.
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    // pick(41) - 20 runs from -20 to 20, so values lie between -10 and 10 in halves, which floats
    // hold exactly.
    auto value = [&] { return float(pick(41) - 20) * 0.5f; };
    for (int i = 0; i < 200; ++i) {
        GameObject* o = objects[size_t(pick(6))];
        switch (pick(7)) {
            case 0: o->transform().SetLocalPosition({value(), value(), value()}); break;
            case 1: o->transform().SetLocalRotationZ(value() * 10); break;
            // x scale runs from -1 to 3 and y scale from 0 to 2, so mirrored and zero scales occur
            // as well.
            case 2: o->transform().SetLocalScale({value() * 0.2f + 1, value() * 0.1f + 1, 1}); break;
            case 3: o->SetPosition({value(), value(), 0}); break;
            case 4: o->transform().SetRotationZ(value() * 7); break;
            case 5: {
                // One time in four the object becomes a root. Otherwise the parent may be any of
                // the six, including the object itself or one of its descendants.
                GameObject* p = pick(4) == 0 ? nullptr : objects[size_t(pick(6))];
                o->SetParent(p, pick(2) == 0);  // refused when it would make a cycle
                break;
            }
            case 6: break;
        }
        // Read a few objects between changes, so some are kept and some are not.
        for (int r = pick(3); r > 0; --r) Read(objects[size_t(pick(6))]);
        // Checks after changes 9, 19 and so on up to 199. In between, changes pile up on a mix of
        // read and unread objects.
        if (i % 10 == 9) ExpectMatchesFreshCopy("after change " + std::to_string(i));
        // Once one check has failed, the later ones would mostly report the same difference again.
        if (HasFailure()) break;
    }
}

TEST_F(TransformCacheTest, AChildMadeUnderAnAlreadyReadParentFollowsIt) {
    objects[0]->transform().SetLocalPosition({4, 0, 0});
    objects[0]->transform().SetLocalRotationZ(90);
    Read(objects[0]);
    GameObject* child = world.engine().CreateObject("child", objects[0]);
    child->transform().SetLocalPosition({1, 0, 0});
    // The parent sits at (4, 0) turned by 90 degrees, which takes the child's local (1, 0) to (0,
    // 1), so the child reads (4, 1).
    EXPECT_NEAR(child->position().x, 4, 1e-5);
    EXPECT_NEAR(child->position().y, 1, 1e-5);
    objects[0]->transform().SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(child->position().x, 0, 1e-5) << "the parent's move reaches a child made after it was read";
}

}  // namespace
}  // namespace pel
