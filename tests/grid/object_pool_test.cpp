// The effect pool: which object a spawn hands out, and how the pool empties at the end of a level.
#include <gtest/gtest.h>

#include "core/scene_builder.h"
#include "grid/object_pool.h"
#include "support/test_world.h"

namespace pel {
namespace {

using T = ObjectPool::ObjectType;

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.WriteAsset("effects/dust-large.template", "object \"Dust Large\"\n  rotation 45\n");
        world.WriteAsset("effects/dust-medium.template", "object \"Dust Medium\"\n");
        world.engine().CreateEmptyScene("level-common");
        GameObject* o = world.engine().CreateObject("Object Pool");
        pool = o->AddComponent<ObjectPool>();
        pool->poolObjects = {TemplateRef{"effects/dust-large"}, TemplateRef{"effects/dust-medium"}};
    }
    static T TypeOf(GameObject* o) { return o->GetComponent<PoolObject>()->type; }

    test::TestWorld world;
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
    ASSERT_EQ(pool->pool.size(), 1u);
    EXPECT_EQ(pool->pool[0].get(), fx);
}

TEST_F(ObjectPoolTest, ReuseTakesTheFirstInactiveObjectOfTheKindAndNeverAnActiveOne) {
    GameObject* a = pool->Spawn(T::DustLarge, {});
    GameObject* b = pool->Spawn(T::DustLarge, {});
    GameObject* m = pool->Spawn(T::DustMedium, {});
    EXPECT_NE(a, b) << "an active effect is never handed out again";
    m->SetActive(false);
    EXPECT_NE(pool->Spawn(T::DustLarge, {}), m) << "an inactive object of another kind is not reused";
    EXPECT_EQ(pool->pool.size(), 4u);

    b->SetActive(false);
    a->SetActive(false);
    // Two spawns of one kind in one frame: the first reuses the first inactive one in creation order.
    GameObject* first = pool->Spawn(T::DustLarge, {6, 1, 0});
    GameObject* second = pool->Spawn(T::DustLarge, {8, 1, 0});
    GameObject* third = pool->Spawn(T::DustLarge, {9, 1, 0});
    EXPECT_EQ(first, a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(first->position(), Vec3(6, 1, 0));
    EXPECT_EQ(second, b);
    EXPECT_EQ(pool->pool.size(), 5u) << "the third needed a new object";
    EXPECT_EQ(pool->Spawn(T::DustMedium, {}), m);

    third->SetActive(false);
    GameObject* forced = pool->Spawn(T::DustLarge, {}, true);
    EXPECT_NE(forced, third) << "a forced spawn always makes a new object";
    EXPECT_EQ(pool->pool.size(), 6u);
}

TEST_F(ObjectPoolTest, AnObjectWithoutItsKindIsPassedOverWithAWarning) {
    GameObject* fx = pool->Spawn(T::DustLarge, {});
    Engine::Destroy(fx->GetComponent<PoolObject>());
    fx->SetActive(false);
    GameObject* next = pool->Spawn(T::DustLarge, {});
    EXPECT_NE(next, fx);
    EXPECT_TRUE(world.LogContains("Pooled object missing PoolObject: Dust Large"));
    pool->Spawn(T::DustLarge, {});
    int warnings = 0;
    for (auto& msg : Log::History()) warnings += msg.text == "Pooled object missing PoolObject: Dust Large";
    EXPECT_EQ(warnings, 2) << "each spawn that passes it says so";
}

TEST_F(ObjectPoolTest, ClearingDestroysInactiveEffectsAndForgetsGoneOnes) {
    GameObject* keep = pool->Spawn(T::DustLarge, {});
    GameObject* idle = pool->Spawn(T::DustLarge, {});
    GameObject* gone = pool->Spawn(T::DustMedium, {});
    Ref<GameObject> idleRef(idle);
    idle->SetActive(false);
    Engine::Destroy(gone);
    pool->ClearPool();
    ASSERT_EQ(pool->pool.size(), 1u);
    EXPECT_EQ(pool->pool[0].get(), keep);
    EXPECT_FALSE(idleRef) << "the pool destroys what it drops";

    pool->gameObject()->SetActive(false);
    pool->ClearPool();
    EXPECT_TRUE(pool->pool.empty()) << "inactive in the hierarchy counts as inactive";
}

TEST_F(ObjectPoolTest, LevelEndEmptiesThePool) {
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
    world.engine().SetActiveScene(level);
    GameObject* fx = pool->Spawn(T::DustLarge, {});
    Ref<GameObject> ref(fx);
    EXPECT_EQ(fx->scene(), pool->gameObject()->scene());
    world.engine().UnloadSceneAsync("levels/one");
    world.Step(2);
    EXPECT_TRUE(ref);
}

TEST_F(ObjectPoolTest, MissingTemplatesAreReported) {
    EXPECT_EQ(pool->Spawn(T::BeamBlue, {}), nullptr);
    EXPECT_EQ(pool->Spawn(T::BeamBlue, {}), nullptr);
    EXPECT_TRUE(world.LogContains("no template for BeamBlue"));
    int reports = 0;
    for (auto& m : Log::History()) reports += m.text.find("no template for BeamBlue") != std::string::npos;
    EXPECT_EQ(reports, 1) << "reported once, not on every footstep";
    pool->poolObjects.push_back(TemplateRef{"effects/not-there"});
    EXPECT_EQ(pool->Spawn(T::DustSmall, {}), nullptr);
    EXPECT_TRUE(pool->pool.empty());
}

TEST_F(ObjectPoolTest, ASecondPoolDestroysItsOwnObject) {
    Ref<GameObject> second(world.engine().CreateObject("Second Pool"));
    second->AddComponent<ObjectPool>();
    EXPECT_FALSE(second);
    EXPECT_EQ(ObjectPool::instance.get(), pool);
}

TEST(ObjectPoolDataTest, TemplatesAndKindsReadFromSceneData) {
    test::TestWorld world;
    world.WriteAsset("effects/flash.template", "object Flash\n");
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
    EXPECT_EQ(int(T::BeamBlue), ObjectPool::kObjectTypeCount - 1);
}

}  // namespace
}  // namespace pel
