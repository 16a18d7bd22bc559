/*
 * Tests the display of pooled effects, along with small helpers for animation events, hidden
 * markers and zip archives. An effect is asked for by pool type; the library looks up the pool for
 * that type, the pool hands out an instance, and the displayer places it and may tint it. When its
 * lifetime has passed, the effect returns to the pool by itself and can be shown again. A null
 * result means that nothing could be shown.
 */
#include "game/pools/vfx_displayer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/game_types.h"
#include "game/pools/animation_event.h"
#include "game/pools/game_object_recycler.h"
#include "game/pools/hide_renderer_on_visible.h"
#include "game/pools/pool_libraries.h"
#include "game/pools/pooled_effect.h"
#include "game/pools/zip_util.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/particle_system.h"
#include "kiln/render/render_system.h"
#include "support/temp_dir.h"

namespace {

using PoolType = VFXDisplayer::PoolType;

// A library with the trail pool at its place; the trail effect has three particle systems: one
// on its root, one on an active child and one on a switched-off child.
class VFXDisplayerTest : public ::testing::Test {
protected:
    // Builds the template first, then the library that leads to its pool. The recycler has to
    // exist as well, since the pool draws its instances from it.
    void SetUp() override {
        registerGameTypes();
        kiln::registerRenderTypes();
        engine.createObject("Recycler").addComponent<Vantorel::GameObjectRecycler>();
        trail = &engine.createObject("Trail");
        trail->addComponent<kiln::ParticleSystem>();
        // Half a second of life; the tests run 0.6 seconds to be past it.
        trail->addComponent<PooledEffect>().lifetime = 0.5f;
        engine.createObject("Glow", &trail->node()).addComponent<kiln::ParticleSystem>();
        kiln::SceneObject& off = engine.createObject("Off", &trail->node());
        off.addComponent<kiln::ParticleSystem>();
        // Switched off by itself, not just through its parent, so it stays off in a copy whose
        // root is activated.
        off.setActive(false);
        trail->setActive(false);

        kiln::SceneObject& holder = engine.createObject("Library");
        // Inactive until objectPoolers is filled, so the library does not wake with an empty list.
        holder.setActive(false);
        library = &holder.addComponent<Vantorel::ObjectPoolLibraryCommon>();
        pooler = &engine.createObject("TrailPool").addComponent<Vantorel::ObjectPoolManager>();
        pooler->objectToPool.emplace_back(*trail);
        // The list is indexed by PoolType: the trail pool stands at 1, and the place before it is
        // left without a pool.
        library->objectPoolers = {nullptr, pooler};
        holder.setActive(true);
    }

    kiln::Engine engine;
    kiln::SceneObject* trail = nullptr;
    Vantorel::ObjectPoolLibraryCommon* library = nullptr;
    Vantorel::ObjectPoolManager* pooler = nullptr;
};

// The plain call adds the offset to y only: 2 + 0.5 = 2.5. The MoveZ call, given the origin and
// the same offset, ends at y = 0.6 and z = -1, which is 0.1 higher than the plain call would put
// it and 1 back along z.
TEST_F(VFXDisplayerTest, EffectsLandAtThePointRaisedByTheOffset) {
    kiln::SceneObject* plain =
        VFXDisplayer::DisplayVFX(engine, PoolType::TRAIL, {1.0f, 2.0f, 3.0f}, 0.5f);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->activeInHierarchy());
    EXPECT_EQ(plain->node().position(), glm::vec3(1.0f, 2.5f, 3.0f));

    kiln::SceneObject* moved =
        VFXDisplayer::DisplayVFXMoveZ(engine, PoolType::TRAIL, {0.0f, 0.0f, 0.0f}, 0.5f);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->node().position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(moved->node().position().y, 0.6f, 1e-6f);
    EXPECT_NEAR(moved->node().position().z, -1.0f, 1e-6f);
}

TEST_F(VFXDisplayerTest, ATintRecoloursOnlyTheParticleSystemsActiveAtTheTime) {
    const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
    kiln::SceneObject* effect = VFXDisplayer::DisplayVFX(engine, PoolType::TRAIL, {}, red, 0.0f);
    ASSERT_NE(effect, nullptr);
    // Passing true includes inactive children, without which the third system would not be listed.
    auto all = effect->getComponentsInChildren<kiln::ParticleSystem>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->startColor, red);
    EXPECT_EQ(all[1]->startColor, red);
    EXPECT_EQ(all[2]->startColor, glm::vec4(1.0f)) << "the switched-off child keeps its colour";
}

// The identical address and the unchanged object count show that the second call reuses the
// instance. It must also start playing again, having been switched off in between.
TEST_F(VFXDisplayerTest, AnEffectGoesBackToThePoolWhenItHasPlayedAndIsShownAgain) {
    kiln::SceneObject* first = VFXDisplayer::DisplayVFX(engine, PoolType::TRAIL, {}, 0.0f);
    ASSERT_NE(first, nullptr);
    engine.runFor(0.6f);
    EXPECT_FALSE(first->activeSelf());
    const std::uint64_t made = engine.objectsCreated();
    EXPECT_EQ(VFXDisplayer::DisplayVFX(engine, PoolType::TRAIL, {4.0f, 0.0f, 0.0f}, 0.0f), first);
    EXPECT_EQ(engine.objectsCreated(), made);
    EXPECT_TRUE(first->getComponent<kiln::ParticleSystem>()->isPlaying()) << "it plays afresh";
}

TEST_F(VFXDisplayerTest, NothingIsShownWithoutAPoolOrPastTheCap) {
    kiln::LogCapture log;
    EXPECT_EQ(VFXDisplayer::DisplayVFX(engine, PoolType::NONE, {}, 0.0f), nullptr);
    // The splash type has the value 4, which lies past the end of the two-entry list. The lookup
    // logs that index and gives null.
    EXPECT_EQ(VFXDisplayer::DisplayVFX(engine, PoolType::SPLASH, {}, 0.0f), nullptr);
    EXPECT_EQ(log.countContaining("objectPoolers has no pool at 4"), 1u);

    // With a cap of 1 the first effect is shown, as none is idle yet. Once it has gone back there
    // is 1 idle instance, the cap is reached, and the tinted call has to cope with getting no
    // effect.
    pooler->maxCount = 1;
    kiln::SceneObject* shown = VFXDisplayer::DisplayVFX(engine, PoolType::TRAIL, {}, 0.0f);
    engine.runFor(0.6f);  // given back: one idle instance
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(VFXDisplayer::DisplayVFX(engine, PoolType::TRAIL, {}, glm::vec4(1.0f), 0.0f),
              nullptr);

    library->objectPoolers.clear();
    EXPECT_EQ(VFXDisplayer::DisplayVFX(engine, PoolType::TRAIL, {}, 0.0f), nullptr);
}

// Records the calls it gets.
std::vector<std::string> calls;
// All probes write into the one list above, which is how the order of calls across objects can be
// seen. The list outlives a test, so it has to be cleared between checks.
class Probe : public kiln::Component {
public:
    // Registers the method under the name by which the event lists look it up.
    static void describe(kiln::TypeBuilder<Probe>& type) { type.method("Ping", &Probe::Ping); }
    void Ping() { calls.push_back(gameObject().name()); }
};

TEST(AnimationEventTest, EachEntryPointRunsItsOwnListInOrder) {
    registerGameTypes();
    kiln::TypeRegistry::global().add<Probe>("Probe");
    kiln::Engine engine;
    auto& events = engine.createObject("Clip").addComponent<AnimationEvent>();
    kiln::SceneObject& a = engine.createObject("A");
    kiln::SceneObject& b = engine.createObject("B");
    a.addComponent<Probe>();
    b.addComponent<Probe>();
    // B is listed before A although A was created first, so the result shows list order and not
    // creation order. The second event is left empty and must run nothing.
    events.animationEvent1.calls = {{&b, "", "Ping", {}}, {&a, "", "Ping", {}}};
    events.animationEvent3.calls = {{&a, "", "Ping", {}}};
    events.AnimationEvent1();
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
    calls.clear();
    events.AnimationEvent2();
    EXPECT_TRUE(calls.empty());
    events.AnimationEvent3();
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
}

TEST(HideRendererOnVisibleTest, TheMeshIsSwitchedOffTheFirstTimeItWouldShow) {
    registerGameTypes();
    kiln::Engine engine;
    kiln::SceneObject& marker = engine.createObject("Marker");
    auto& mesh = marker.addComponent<kiln::MeshRenderer>();
    auto& hider = marker.addComponent<HideRendererOnVisible>();
    EXPECT_TRUE(mesh.enabled());
    // Called by hand, so the test needs no camera and no drawn frame.
    hider.OnBecameVisible();
    EXPECT_FALSE(mesh.enabled());
    EXPECT_NE(marker.getComponent<HideRendererOnVisible>(), nullptr) << "the component stays";
}

TEST(ZipUtilTest, TheArchiveOperationsTouchNoFile) {
    const kiln::test::TempDir folder;
    const std::string archive = (folder / "archive.zip").string();
    // The archive does not exist beforehand. Zipping must not create it, unzipping must get by
    // without it, and listing its contents gives an empty result.
    ZipUtil::Zip(archive, {archive});
    ZipUtil::Unzip(archive, folder.path().string());
    EXPECT_FALSE(std::filesystem::exists(archive));
    EXPECT_TRUE(ZipUtil::ZipDirectoryContents(archive, folder.path().string()).empty());
}

}  // namespace
