// The effect pool: which object a spawn hands out, and how the pool empties at the end of a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/scene_builder.h"
#include "grid/object_pool.h"
#include "support/test_world.h"

namespace pel {
namespace {

using T = ObjectPool::ObjectType;

// Each test spawns from one pool that has templates for two kinds. A kind's number is its index in
// poolObjects, so the list order must follow the enum: DustLarge is entry 0 and DustMedium is
// entry 1. Reordering the list would make a spawn build the wrong template.
class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rotation of 45 gives the first test something to detect: without it, a new effect
        // would have rotation 0 whether or not Spawn resets it.
        world.WriteAsset("effects/dust-large.template", "object \"Dust Large\"\n  rotation 45\n");
        world.WriteAsset("effects/dust-medium.template", "object \"Dust Medium\"\n");
        world.engine().CreateEmptyScene("level-common");
        GameObject* o = world.engine().CreateObject("Object Pool");
        pool = o->AddComponent<ObjectPool>();
        pool->poolObjects = {TemplateRef{"effects/dust-large"}, TemplateRef{"effects/dust-medium"}};
    }
    // Dereferences the component unchecked, so use it only on objects that still carry their
    // PoolObject.
    static T TypeOf(GameObject* o) { return o->GetComponent<PoolObject>()->type; }

    test::TestWorld world;
    // Borrowed pointer: the component belongs to its game object in the world, so nothing here
    // deletes it.
    ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, ANewEffectIsAnActiveChildOfThePool) {
    GameObject* fx = pool->Spawn(T::DustLarge, {3, -2, -0.1f});
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->activeInHierarchy());
    EXPECT_EQ(fx->parent(), pool->gameObject());
    EXPECT_EQ(fx->position(), Vec3(3, -2, -0.1f));
    EXPECT_EQ(fx->transform().rotationZ(), 0.f) << "spawned without rotation";
    EXPECT_EQ(TypeOf(fx), T::DustLarge);
    // This has to be an ASSERT, because the next check indexes pool[0] and an empty list must stop
    // the test first.
    ASSERT_EQ(pool->pool.size(), 1u);
    EXPECT_EQ(pool->pool[0].get(), fx);
}

TEST_F(ObjectPoolTest, ReuseTakesTheFirstInactiveObjectOfTheKindAndNeverAnActiveOne) {
    GameObject* a = pool->Spawn(T::DustLarge, {});
    GameObject* b = pool->Spawn(T::DustLarge, {});
    GameObject* m = pool->Spawn(T::DustMedium, {});
    EXPECT_NE(a, b) << "an active effect is never handed out again";
    m->SetActive(false);
    // At this point a and b are active and m is idle but of the other kind, so a fourth object is
    // made. It stays active to the end of the test and is never a candidate for reuse below.
    EXPECT_NE(pool->Spawn(T::DustLarge, {}), m) << "an inactive object of another kind is not reused";
    EXPECT_EQ(pool->pool.size(), 4u);

    // b is switched off before a on purpose. If the pool reused objects in the order they became
    // idle, b would come back first, so the checks below can tell that order from creation order.
    b->SetActive(false);
    a->SetActive(false);
    // Two spawns of one kind in one frame: the first reuses the first inactive one in creation order.
    GameObject* first = pool->Spawn(T::DustLarge, {6, 1, 0});
    GameObject* second = pool->Spawn(T::DustLarge, {8, 1, 0});
    // With a and b taken again and the fourth object still active, no idle DustLarge is left, so
    // the list grows from 4 to 5.
    GameObject* third = pool->Spawn(T::DustLarge, {9, 1, 0});
    EXPECT_EQ(first, a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(first->position(), Vec3(6, 1, 0));
    EXPECT_EQ(second, b);
    EXPECT_EQ(pool->pool.size(), 5u) << "the third needed a new object";
    EXPECT_EQ(pool->Spawn(T::DustMedium, {}), m);

    // Leaves one idle DustLarge that an ordinary spawn would take. The forced spawn skips it and
    // the list grows from 5 to 6.
    third->SetActive(false);
    GameObject* forced = pool->Spawn(T::DustLarge, {}, true);
    EXPECT_NE(forced, third) << "a forced spawn always makes a new object";
    EXPECT_EQ(pool->pool.size(), 6u);
}

TEST_F(ObjectPoolTest, AnObjectWithoutItsKindIsPassedOverWithAWarning) {
    GameObject* fx = pool->Spawn(T::DustLarge, {});
    // Only the component is destroyed. The object stays in the pool's list, so the next search
    // meets an entry that has no kind to compare.
    Engine::Destroy(fx->GetComponent<PoolObject>());
    fx->SetActive(false);
    GameObject* next = pool->Spawn(T::DustLarge, {});
    EXPECT_NE(next, fx);
    EXPECT_TRUE(world.LogContains("Pooled object missing PoolObject: Dust Large"));
    // next is active, so this spawn has to search the list again and passes fx a second time,
    // which gives the second warning.
    pool->Spawn(T::DustLarge, {});
    int warnings = 0;
    // The comparison adds 1 for a match and 0 otherwise, so only exact message texts are counted.
    for (auto& msg : Log::History()) warnings += msg.text == "Pooled object missing PoolObject: Dust Large";
    EXPECT_EQ(warnings, 2) << "each spawn that passes it says so";
}

TEST_F(ObjectPoolTest, ClearingDestroysInactiveEffectsAndForgetsGoneOnes) {
    GameObject* keep = pool->Spawn(T::DustLarge, {});
    GameObject* idle = pool->Spawn(T::DustLarge, {});
    GameObject* gone = pool->Spawn(T::DustMedium, {});
    // A Ref turns false once its object is destroyed. The raw pointer idle would simply dangle, so
    // it could not show whether the pool destroyed the object or merely dropped it.
    Ref<GameObject> idleRef(idle);
    idle->SetActive(false);
    // Destroyed behind the pool's back, so its entry stays in the list until ClearPool drops it.
    // Of the three entries, only the active keep survives the clear.
    Engine::Destroy(gone);
    pool->ClearPool();
    ASSERT_EQ(pool->pool.size(), 1u);
    EXPECT_EQ(pool->pool[0].get(), keep);
    EXPECT_FALSE(idleRef) << "the pool destroys what it drops";

    // keep is still switched on itself, but it is a child of the pool object, so switching the
    // parent off makes it inactive in the hierarchy and the next clear drops it.
    pool->gameObject()->SetActive(false);
    pool->ClearPool();
    EXPECT_TRUE(pool->pool.empty()) << "inactive in the hierarchy counts as inactive";
}

TEST_F(ObjectPoolTest, LevelEndEmptiesThePool) {
    // Both effects stay active, which ClearPool alone would keep. End therefore has to go further
    // and destroy live effects too.
    GameObject* a = pool->Spawn(T::DustLarge, {});
    pool->Spawn(T::DustMedium, {});
    Ref<GameObject> aRef(a);
    pool->Begin();
    EXPECT_EQ(pool->pool.size(), 2u) << "Begin does nothing";
    pool->End();
    EXPECT_TRUE(pool->pool.empty());
    EXPECT_FALSE(aRef);
    world.Step();
    GameObject* fresh = pool->Spawn(T::DustLarge, {});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pool->pool.size(), 1u) << "the next spawn makes a new object";
}

TEST_F(ObjectPoolTest, EffectsOutliveTheLevelScene) {
    Scene* level = world.engine().CreateEmptyScene("levels/one");
    // The level is the active scene while the effect is spawned, yet the effect must land in the
    // pool's scene. If it landed in the level, the unload below would take it away.
    world.engine().SetActiveScene(level);
    GameObject* fx = pool->Spawn(T::DustLarge, {});
    Ref<GameObject> ref(fx);
    EXPECT_EQ(fx->scene(), pool->gameObject()->scene());
    world.engine().UnloadSceneAsync("levels/one");
    // The unload is asynchronous, so frames have to run before the check. Checked at once, the Ref
    // could still be valid even for an object about to go.
    world.Step(2);
    EXPECT_TRUE(ref);
}

TEST_F(ObjectPoolTest, UnusableKindsAreReportedOnceAndSpawnNothing) {
    world.WriteAsset("effects/broken.template", "object Broken\n  component NoSuchEffect\n");
    // By index: DustLarge is usable, DustMedium is empty, DustSmall names a file that does not
    // exist, and TeleporterFlash names a file with an unknown component. Kinds from 4 up have no
    // entry.
    pool->poolObjects = {TemplateRef{"effects/dust-large"}, TemplateRef{}, TemplateRef{"effects/not-there"},
                         TemplateRef{"effects/broken"}};
    const struct {
        T kind;
        const char* report;
    } cases[] = {
        {T::DustMedium, "no template for DustMedium"},  // an empty entry
        {T::BeamBlue, "no template for BeamBlue"},      // past the end of the list
        {T::DustSmall, "the template 'effects/not-there' for DustSmall could not be made"},
        {T::TeleporterFlash, "the template 'effects/broken' for TeleporterFlash could not be made"},
        {T(40), "unknown effect kind 40"},  // a number in scene data that names no kind
        {T(-1), "unknown effect kind -1"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(pool->Spawn(c.kind, {}), nullptr);
        EXPECT_TRUE(world.LogContains(c.report));
        // Taken after the first report, so the second spawn of the same kind must add no line of
        // any sort to the log.
        const size_t logged = Log::History().size();
        EXPECT_EQ(pool->Spawn(c.kind, {1, 0, 0}), nullptr);
        EXPECT_EQ(Log::History().size(), logged) << "reported once, not on every footstep";
    }
    EXPECT_TRUE(pool->pool.empty());
    EXPECT_NE(pool->Spawn(T::DustLarge, {}), nullptr) << "the usable kinds still work";
    // DustMedium has already been reported as unusable. The pool may remember that it reported a
    // kind, but it must look up the template again on each spawn, or this repair would have no
    // effect.
    pool->poolObjects[1] = TemplateRef{"effects/dust-medium"};
    EXPECT_NE(pool->Spawn(T::DustMedium, {}), nullptr) << "a template filled in later is used";
}

TEST_F(ObjectPoolTest, ASecondPoolDestroysItsOwnObject) {
    // Held by Ref because the object is destroyed during AddComponent, after which a raw pointer
    // could not be tested.
    Ref<GameObject> second(world.engine().CreateObject("Second Pool"));
    second->AddComponent<ObjectPool>();
    EXPECT_FALSE(second);
    EXPECT_EQ(ObjectPool::instance.get(), pool);
}

TEST(ObjectPoolDataTest, TemplatesAndKindsReadFromSceneData) {
    test::TestWorld world;
    world.WriteAsset("effects/flash.template", "object Flash\n");
    // The list mixes the three accepted spellings: a path with the template: prefix, a bare path
    // and none. They fill entries 0, 1 and 2, so DustMedium below proves that the bare path works.
    world.WriteAsset("scenes/common.scene",
                     "object Pool\n"
                     "  component ObjectPool\n"
                     "    poolObjects = [template:effects/flash, effects/flash, none]\n");
    Scene* s = world.engine().LoadSceneNow("scenes/common");
    ASSERT_NE(s, nullptr);
    auto* pool = s->FindRoot("Pool")->GetComponent<ObjectPool>();
    ASSERT_EQ(pool->poolObjects.size(), 3u);
    GameObject* fx = pool->Spawn(T::DustSmall, {});
    EXPECT_EQ(fx, nullptr) << "an empty entry has no template";
    fx = pool->Spawn(T::DustMedium, {});
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), "Flash");
    EXPECT_EQ(EnumToString(T::ParticleTrailBurstBlue), "ParticleTrailBurstBlue");
    // BeamBlue must stay the last kind, since loops over kinds run from 0 up to kObjectTypeCount.
    // A kind added after it needs the count raised as well.
    EXPECT_EQ(int(T::BeamBlue), ObjectPool::kObjectTypeCount - 1);
}

// "DustLarge" -> "dust-large": the shipped templates are named after their kinds.
std::string FileNameOf(T kind) {
    std::string out;
    for (char c : EnumToString(kind)) {
        // The cast matters because isupper and tolower are undefined for negative values, which a
        // plain char may hold.
        if (std::isupper(static_cast<unsigned char>(c))) {
            // No hyphen goes before the first letter. Each later capital gets its own, so a run
            // such as "AB" would become "a-b".
            if (!out.empty()) out += '-';
            out += char(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

TEST(ShippedObjectPoolTest, EveryKindHasItsTemplateAndFinishedEffectsGoBackToThePool) {
    test::TestWorld world(true);
    Scene* common = world.engine().LoadSceneNow("scenes/level-common");
    ASSERT_NE(common, nullptr);
    ObjectPool* pool = ObjectPool::instance.get();
    ASSERT_NE(pool, nullptr);
    // Stops the test on a short list, because the loop below indexes poolObjects by kind without a
    // check.
    ASSERT_EQ(pool->poolObjects.size(), size_t(ObjectPool::kObjectTypeCount));
    // Only the pool runs: the robot, the camera and the level manager are switched off.
    for (GameObject* root : common->roots())
        if (root != pool->gameObject()) root->SetActive(false);

    // Path dots and line effects are switched off by whoever spawned them; every other effect ends itself.
    const std::vector<T> ownerHidden = {T::PathIndicator, T::BeamPurple, T::BeamRed, T::BeamBlue};
    // Filled in kind order, and a null spawn ends the test, so spawned[k] is the effect of kind k.
    std::vector<GameObject*> spawned;
    for (int k = 0; k < ObjectPool::kObjectTypeCount; ++k) {
        const T kind = T(k);
        SCOPED_TRACE(EnumToString(kind));
        const std::string& path = pool->poolObjects[size_t(k)].path;
        // The leading slash makes the comparison cover the whole file name, so a path ending in
        // "/big-dust-large" does not pass for DustLarge. The length test must come first, or the
        // unsigned subtraction would wrap for a short path.
        const std::string name = "/" + FileNameOf(kind);
        EXPECT_TRUE(path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0)
            << path << " is not in its kind's place";
        GameObject* fx = pool->Spawn(kind, {float(2 * k), 0, -1});
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->GetComponent<PoolObject>()->type, kind);
        spawned.push_back(fx);
    }
    // Sixty steps of 0.1 seconds give the effects six seconds to finish.
    world.Step(60, 0.1f);
    for (int k = 0; k < ObjectPool::kObjectTypeCount; ++k) {
        const T kind = T(k);
        // True for kinds that wait for their owner to hide them. Nobody does so here, so these are
        // the ones expected to be still active.
        const bool hidden = std::find(ownerHidden.begin(), ownerHidden.end(), kind) != ownerHidden.end();
        EXPECT_EQ(spawned[size_t(k)]->activeSelf(), hidden) << EnumToString(kind);
    }
    // Each finished effect is idle and gets reused, while the four owner-hidden kinds are still
    // active and need a second object each. The list therefore grows by exactly four.
    for (int k = 0; k < ObjectPool::kObjectTypeCount; ++k) pool->Spawn(T(k), {});
    EXPECT_EQ(pool->pool.size(), size_t(ObjectPool::kObjectTypeCount) + ownerHidden.size())
        << "finished effects are reused, live ones are not";
    for (auto& m : Log::History()) EXPECT_NE(m.type, LogType::Error) << m.text;
}

}  // namespace
}  // namespace pel
