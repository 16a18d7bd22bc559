/*
 * Tests three ways of reusing scene objects: the recycler itself, a pool manager in namespace
 * Vantorel that draws on the recycler, and a global class, also called ObjectPoolManager, that
 * keeps its own list of idle instances. In the recycler, Release() hands an instance out and
 * Acquire() takes it back, which is the reverse of what many pools mean by these words. The tests
 * tell a reused instance from a new copy by comparing addresses and the engine's count of created
 * objects.
 */
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "game/pools/game_object_recycler.h"
#include "game/pools/object_pool_manager.h"
#include "game/pools/recycler_pool_manager.h"
#include "game/pools/sample_get_pool.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"

namespace {

using Vantorel::GameObjectRecycler;

// Has to match the recycler's log text, since the tests count its occurrences.
constexpr const char* kContainerMessage = "No container for prefab. Creating a new one!";

// Sets up an engine with one recycler and two templates. The raw pointers refer to objects that
// live in the engine, so they are good only as long as it is and until a test destroys one.
class RecyclerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        recycler = &engine.createObject("Recycler").addComponent<GameObjectRecycler>();
        spark = &prototype("Spark");
        smoke = &prototype("Smoke");
    }
    // Stands for a template: an inactive object that never takes part.
    kiln::SceneObject& prototype(const std::string& name) {
        kiln::SceneObject& made = engine.createObject(name);
        made.setActive(false);
        return made;
    }

    kiln::Engine engine;
    GameObjectRecycler* recycler = nullptr;
    kiln::SceneObject* spark = nullptr;
    kiln::SceneObject* smoke = nullptr;
};

// The first Release() creates the container for the template and logs it. After the take-back, the
// second Release() must find that container and the idle instance in it, so the message count
// stays at 1 and no object is created.
TEST_F(RecyclerTest, AnInstanceGivenBackIsHandedOutAgainActiveWithoutANewContainer) {
    kiln::LogCapture log;
    kiln::SceneObject& first = recycler->Release(*spark);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_EQ(first.name(), "Spark");
    EXPECT_EQ(recycler->InstanceCount(*spark), 0) << "a handed-out instance is in no set";

    recycler->Acquire(first);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(first.node().parent(), &recycler->node());
    EXPECT_EQ(recycler->InstanceCount(*spark), 1);

    const std::uint64_t made = engine.objectsCreated();
    kiln::SceneObject& again = recycler->Release(*spark);
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.activeInHierarchy());
    EXPECT_EQ(engine.objectsCreated(), made);
    EXPECT_EQ(log.count(kContainerMessage), 1u);
    EXPECT_EQ(recycler->InstanceCount(*spark), 0);
}

// Addresses are compared rather than names, so each template has to get back the very instance
// that was made from it.
TEST_F(RecyclerTest, EachTemplateKeepsItsOwnIdleInstances) {
    kiln::SceneObject& aSpark = recycler->Release(*spark);
    kiln::SceneObject& aSmoke = recycler->Release(*smoke);
    recycler->Acquire(aSpark);
    recycler->Acquire(aSmoke);
    EXPECT_EQ(&recycler->Release(*smoke), &aSmoke);
    EXPECT_EQ(&recycler->Release(*spark), &aSpark);
}

TEST_F(RecyclerTest, AForeignObjectIsRefusedWithAWarningAndLeftAsItWas) {
    kiln::LogCapture log;
    kiln::SceneObject& stranger = engine.createObject("Stranger");
    recycler->Acquire(stranger);
    EXPECT_EQ(log.count("The game object Stranger is not spawned by the recycler!"), 1u);
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Warning), 1u);
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(stranger.node().parent(), nullptr);
}

// With the recycler at x = 100, an instance that keeps its local position (1, 2, 3) under it ends
// up at world x = 100 + 1 = 101.
TEST_F(RecyclerTest, ATakeBackKeepsTheLocalPoseAndADoubleTakeBackKeepsOneEntry) {
    kiln::SceneObject& instance = recycler->Release(*spark);
    recycler->node().setPosition({100.0f, 0.0f, 0.0f});
    instance.node().setLocalPosition({1.0f, 2.0f, 3.0f});
    recycler->Acquire(instance);
    recycler->Acquire(instance);
    EXPECT_EQ(recycler->InstanceCount(*spark), 1);
    EXPECT_EQ(instance.node().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(instance.node().position(), glm::vec3(101.0f, 2.0f, 3.0f));
    // Uses up the single idle entry. Had the double take-back stored the instance twice, the next
    // call would hand out the same object again while it is in use.
    recycler->Release(*spark);
    EXPECT_NE(&recycler->Release(*spark), &instance) << "the one idle entry was handed out";
}

// Two of the three instances are idle, one for each template, so releaseMemory() reports 2 and
// leaves the third alone.
TEST_F(RecyclerTest, LowMemoryDestroysTheIdleInstancesAndKeepsThoseHandedOut) {
    kiln::SceneObject& idleSpark = recycler->Release(*spark);
    kiln::SceneObject& idleSmoke = recycler->Release(*smoke);
    kiln::SceneObject& inUse = recycler->Release(*spark);
    recycler->Acquire(idleSpark);
    recycler->Acquire(idleSmoke);
    // A Ref turns false once its object is destroyed, so it can be tested after the plain
    // reference has become unusable.
    const kiln::Ref<kiln::SceneObject> dropped(&idleSpark);

    EXPECT_EQ(engine.releaseMemory(), 2);
    engine.frame();
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(inUse.activeSelf());
    EXPECT_EQ(recycler->InstanceCount(*spark), 0);
    EXPECT_EQ(recycler->InstanceCount(*smoke), 0);
    // The one still out comes back as before; the next hand-out makes a new copy.
    recycler->Acquire(inUse);
    EXPECT_EQ(recycler->InstanceCount(*spark), 1);
    // No smoke instance is idle any more, so the hand-out has to raise the count by exactly one.
    const std::uint64_t made = engine.objectsCreated();
    recycler->Release(*smoke);
    EXPECT_EQ(engine.objectsCreated(), made + 1);
}

TEST_F(RecyclerTest, AnIdleInstanceDestroyedBehindTheRecyclersBackIsPassedOver) {
    kiln::SceneObject& instance = recycler->Release(*spark);
    recycler->Acquire(instance);
    engine.DestroyImmediate(instance);
    // From here only the new object is read, because the old reference no longer names a living
    // one.
    kiln::SceneObject& fresh = recycler->Release(*spark);
    EXPECT_TRUE(fresh.alive());
    EXPECT_TRUE(fresh.activeSelf());
}

// Adds pools that work through a recycler. They are given no reference to one here; the inherited
// SetUp() has already put it into the engine.
class RecyclerPoolManagerTest : public RecyclerTest {
protected:
    // A maxCount of 0 means no cap: taken as a limit, it would already be reached with no idle
    // instance at all.
    Vantorel::ObjectPoolManager& poolOf(std::initializer_list<kiln::SceneObject*> prefabs,
                                        int maxCount) {
        auto& pool = engine.createObject("Pool").addComponent<Vantorel::ObjectPoolManager>();
        for (kiln::SceneObject* prefab : prefabs) pool.objectToPool.emplace_back(*prefab);
        pool.maxCount = maxCount;
        return pool;
    }
};

// A pool refuses once the idle instances of the template reach maxCount. With a cap of 2, the
// first three calls see 0 idle and succeed; after two returns there are 2 idle and the call gives
// null, and after the third return there are 3 and it still does.
TEST_F(RecyclerPoolManagerTest, TheCapCountsIdleInstancesOfThePickedTemplate) {
    Vantorel::ObjectPoolManager& pool = poolOf({spark}, 2);
    kiln::SceneObject* a = pool.GiveGameObject();
    kiln::SceneObject* b = pool.GiveGameObject();
    kiln::SceneObject* c = pool.GiveGameObject();
    ASSERT_TRUE(a && b && c) << "instances in use do not count against the cap";
    pool.ReturnObject(*a);
    pool.ReturnObject(*b);
    EXPECT_EQ(pool.GiveGameObject(), nullptr) << "two idle instances: the cap holds";
    pool.ReturnObject(*c);
    EXPECT_EQ(pool.GiveGameObject(), nullptr);

    // Uses the other template, which has no idle instances yet, while three of the first one lie
    // idle by now. One idle instance is below the cap of 2, so it is handed out.
    Vantorel::ObjectPoolManager& roomy = poolOf({smoke}, 2);
    kiln::SceneObject* one = roomy.GiveGameObject();
    roomy.ReturnObject(*one);
    EXPECT_EQ(roomy.GiveGameObject(), one) << "one idle instance is handed out";
}

TEST_F(RecyclerPoolManagerTest, WithoutACapEveryTemplateOfThePoolIsPickedInTime) {
    Vantorel::ObjectPoolManager& pool = poolOf({spark, smoke}, 0);
    bool sawSpark = false, sawSmoke = false;
    // The order of picks is left open; forty rounds only give each template time to turn up. Every
    // instance goes back before the next call, so no more than one per template is ever idle.
    for (int i = 0; i < 40; ++i) {
        kiln::SceneObject* given = pool.GiveGameObject();
        ASSERT_NE(given, nullptr);
        sawSpark |= given->name() == "Spark";
        sawSmoke |= given->name() == "Smoke";
        pool.ReturnObject(*given);
    }
    EXPECT_TRUE(sawSpark && sawSmoke);
}

TEST_F(RecyclerPoolManagerTest, APoolWithoutTemplatesLogsOneLineAndGivesNothing) {
    kiln::LogCapture log;
    Vantorel::ObjectPoolManager& pool = poolOf({}, 0);
    EXPECT_EQ(pool.GiveGameObject(), nullptr);
    EXPECT_EQ(log.countContaining("objectToPool has no template"), 1u);
}

// Covers the pool that owns its instances and needs no recycler: it fills obstaclePool with
// inactive children when it starts.
class TopLevelPoolTest : public RecyclerTest {
protected:
    // The settings have to be in place before the frame is run, because Start() fills the pool
    // from them.
    ObjectPoolManager& pool(int initialCount, bool canGrow) {
        kiln::SceneObject& holder = engine.createObject("Bullets");
        holder.node().setPosition({0.0f, 5.0f, 0.0f});
        auto& made = holder.addComponent<ObjectPoolManager>();
        made.objectToPool = kiln::TemplateRef<kiln::SceneObject>(*spark);
        made.initialCountOnScene = initialCount;
        made.canGrow = canGrow;
        engine.frame();  // Start
        return made;
    }
};

TEST_F(TopLevelPoolTest, AFixedPoolHandsOutItsInstancesThenNoneUntilOneIsReturned) {
    ObjectPoolManager& bullets = pool(3, false);
    ASSERT_EQ(bullets.obstaclePool.size(), 3u);
    for (const auto& instance : bullets.obstaclePool) {
        EXPECT_FALSE(instance->activeSelf());
        EXPECT_EQ(instance->node().parent(), &bullets.node());
    }
    const std::uint64_t made = engine.objectsCreated();
    std::vector<kiln::SceneObject*> given;
    for (int i = 0; i < 3; ++i) given.push_back(bullets.GiveGameObject());
    for (kiln::SceneObject* instance : given) {
        ASSERT_NE(instance, nullptr);
        EXPECT_TRUE(instance->activeSelf());
    }
    EXPECT_EQ(bullets.GiveGameObject(), nullptr);
    EXPECT_EQ(engine.objectsCreated(), made);

    // Detached and moved, the instance must come back under the pool without shifting in the
    // world. The pool stands at y = 5, so the local position becomes (7, -5, 0). The recycler
    // differs here: it keeps the local pose instead.
    given[1]->node().setParent(nullptr);
    given[1]->node().setPosition({7.0f, 0.0f, 0.0f});
    bullets.ReturnObject(*given[1]);
    EXPECT_FALSE(given[1]->activeSelf());
    EXPECT_EQ(given[1]->node().parent(), &bullets.node());
    EXPECT_EQ(given[1]->node().position(), glm::vec3(7.0f, 0.0f, 0.0f)) << "world pose kept";
    // The other two are still out, so the returned instance is the only one the pool can give.
    EXPECT_EQ(bullets.GiveGameObject(), given[1]);
}

// The first call empties the list of one and the second finds nothing idle, so a copy is made on
// the spot.
TEST_F(TopLevelPoolTest, AGrowingPoolMakesANewActiveInstanceWhenNoneIsIdle) {
    ObjectPoolManager& bullets = pool(1, true);
    kiln::SceneObject* first = bullets.GiveGameObject();
    kiln::SceneObject* grown = bullets.GiveGameObject();
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, first);
    EXPECT_TRUE(grown->activeSelf());
    EXPECT_EQ(grown->node().parent(), &bullets.node());
    EXPECT_TRUE(bullets.obstaclePool.empty()) << "a grown instance is not kept in the list";
}

TEST_F(TopLevelPoolTest, TheSampleTakesOnAClickAndGivesBackOnARightClick) {
    ObjectPoolManager& bullets = pool(1, false);
    auto& sample = engine.createObject("Gun").addComponent<SampleGetPool>();
    sample.bulletPool = &bullets;
    engine.input().pushMouseButton(0, true, {10.0f, 10.0f});
    engine.frame();
    ASSERT_TRUE(sample.test);
    EXPECT_EQ(sample.test->node().parent(), &sample.node());
    // Remembered separately, because the sample clears its own reference when it gives the bullet
    // back.
    kiln::SceneObject* held = sample.test.get();

    // The left button goes up before the right one goes down, so this frame brings a right click
    // without a held left button.
    engine.input().pushMouseButton(0, false, {10.0f, 10.0f});
    engine.input().pushMouseButton(1, true, {10.0f, 10.0f});
    engine.frame();
    EXPECT_FALSE(sample.test);
    EXPECT_FALSE(held->activeSelf());
    EXPECT_EQ(bullets.obstaclePool.size(), 1u);
}

}  // namespace
