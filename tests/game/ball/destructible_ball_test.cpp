/*
 * Checks that a crack object shows for about 0.15 s after its broken copy is activated, and is
 * switched back on when the copy is hidden. The fixture builds a hidden copy with one crack child,
 * and the first test repeats show, wait and hide on it. The second test instantiates the stored
 * template twice and shows one instance, so a crack reference shared between the two would be
 * noticed.
 */
#include "game/ball/destructible_ball.h"

#include <gtest/gtest.h>

#include "game_test_env.h"
#include "kiln/core/object_template.h"
#include "kiln/render/render_system.h"

namespace {

using kiln::Ref;

class DestructibleBallTest : public ::testing::Test {
protected:
    // The copy is made inactive before the component is added, so the component first becomes
    // active in the test and not here.
    void SetUp() override {
        engine = env.makeEngine();
        copy = &engine->createObject("Broken Glass");
        copy->setActive(false);
        crack = &engine->createObject("Crack", &copy->node());
        copy->addComponent<DestructibleBall>().goCrack = Ref<kiln::SceneObject>(crack);
        engine->frame();
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    kiln::SceneObject* copy = nullptr;
    kiln::SceneObject* crack = nullptr;
};

TEST_F(DestructibleBallTest, TheCrackShowsForTheFirstMomentOfEveryShatter) {
    for (int shatter = 1; shatter <= 3; ++shatter) {
        SCOPED_TRACE("shatter " + std::to_string(shatter));
        copy->setActive(true);
        EXPECT_TRUE(crack->activeInHierarchy());
        engine->runFor(0.13f);
        EXPECT_TRUE(crack->activeInHierarchy()) << "still bursting";
        // 0.13 s plus 0.04 s is 0.17 s, so the two checks lie 0.02 s on either side of the limit.
        engine->runFor(0.04f);
        EXPECT_FALSE(crack->activeSelf()) << "gone 0.15 s after the shatter";
        engine->runFor(1.0f);
        copy->setActive(false);  // the next level start hides the copy
        // activeSelf is read because the parent is hidden by now, which makes activeInHierarchy
        // false whatever the crack's own flag says.
        EXPECT_TRUE(crack->activeSelf()) << "ready for the next shatter";
        engine->runFor(0.5f);
    }
}

TEST_F(DestructibleBallTest, EachCopyOfTheBrokenGlassFlashesItsOwnCrack) {
    kiln::registerRenderTypes();
    kiln::EngineConfig config;
    config.assetsRoot = ORBEL_ASSETS_DIR;
    config.preferencesFile = env.preferencesFile();
    kiln::Engine assets(config);
    ASSERT_TRUE(assets.loadProjectSettings());
    const kiln::ObjectTemplate* stored = assets.loadTemplate("templates/ball/broken_glass.json");
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->root().activeSelf()) << "hidden until the glass shatters";
    kiln::SceneObject& first = assets.instantiate(stored->root());
    kiln::SceneObject& second = assets.instantiate(stored->root());
    first.setActive(true);
    auto* firstCrack = first.getComponent<DestructibleBall>()->goCrack.get();
    auto* secondCrack = second.getComponent<DestructibleBall>()->goCrack.get();
    ASSERT_NE(firstCrack, nullptr);
    EXPECT_TRUE(firstCrack->node().isChildOf(first.node()));
    EXPECT_TRUE(secondCrack->node().isChildOf(second.node()));
    assets.runFor(0.2f);
    EXPECT_FALSE(firstCrack->activeSelf());
    EXPECT_TRUE(secondCrack->activeSelf()) << "the copy that was not shown keeps its crack";
}

}  // namespace
