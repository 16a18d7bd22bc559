// The game's main scene and first level with the effect pools warm: a run in which the ball
// collects coins, takes hits and splashes into water shows every effect from the pools and makes
// no effect object anew.
#include <gtest/gtest.h>

#include <memory>

#include "game/ball/orbel_controller.h"
#include "game/level/coin.h"
#include "game/level/level.h"
#include "game/level/pool.h"
#include "game/pools/pooled_effect.h"
#include "game/pools/vfx_displayer.h"
#include "game_test_env.h"
#include "headless_game.h"
#include "kiln/anim/anim_types.h"
#include "kiln/core/engine.h"
#include "kiln/core/object_template.h"
#include "kiln/input/scripted_input.h"
#include "kiln/physics/collider.h"
#include "kiln/render/render_system.h"

namespace {

using PoolType = VFXDisplayer::PoolType;

struct EffectCauses {
    int coins = 0;
    int splashes = 0;
    void OnCollect(Collectible* collected, int) {
        if (dynamic_cast<Coin*>(collected)) ++coins;
    }
    void OnSplash() { ++splashes; }
};

class EffectsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = orbel_test::makeHeadlessGame(env);
        script = orbel_test::scriptedPlayer(*engine);
        ASSERT_TRUE(engine->loadProjectSettings());
        Collectible::onCollideWithPlayer.add(&causes, &EffectCauses::OnCollect);
        Pool::onSplash.add(&causes, &EffectCauses::OnSplash);
    }
    void TearDown() override {
        Collectible::onCollideWithPlayer.remove(&causes, &EffectCauses::OnCollect);
        Pool::onSplash.remove(&causes, &EffectCauses::OnSplash);
    }

    // Every effect object the engine holds, idle or showing.
    std::size_t effectObjects() const {
        return engine->findObjectsOfType<PooledEffect>(true).size();
    }
    // Shows `count` of every track effect at once and lets them go back to their pools.
    void warmPools(int count) {
        for (PoolType type : {PoolType::HIT_SPARK, PoolType::COIN_BURST, PoolType::SPLASH,
                              PoolType::GLASS_SHARDS}) {
            for (int i = 0; i < count; ++i) {
                ASSERT_NE(VFXDisplayer::DisplayVFX(*engine, type, {0.0f, -50.0f, 0.0f}, 0.0f),
                          nullptr);
            }
        }
        engine->runFor(2.0f);
    }
    // A splash in a stretch of water away from the road, as the ball falls in and climbs out.
    void splashInWater(Pool& water) {
        kiln::Collider& body = *ball->gameObject().getComponent<kiln::Collider>();
        water.OnTriggerEnter(body);
        engine->runFor(0.1f);
        water.OnTriggerExit(body);
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<kiln::ScriptedInput> script;
    EffectCauses causes;
    OrbelController* ball = nullptr;
};

TEST_F(EffectsRunTest, ARunWithCoinsHitsAndSplashesMakesNoNewEffectObjectsOnceThePoolsAreWarm) {
    ASSERT_TRUE(engine->loadScene("main"));
    engine->runFor(1.5f);
    ball = engine->findObjectOfType<OrbelController>();
    ASSERT_NE(ball, nullptr);
    const kiln::ObjectTemplate* waterTemplate = engine->loadTemplate("templates/level/pool.json");
    ASSERT_NE(waterTemplate, nullptr);
    Pool* water = engine->instantiate(waterTemplate->root(), {40.0f, -30.0f, 0.0f}, {1, 0, 0, 0})
                      .getComponent<Pool>();
    ASSERT_NE(water, nullptr);

    warmPools(3);
    const std::size_t warm = effectObjects();
    EXPECT_EQ(warm, 12u);

    // The first six coins of the road are moved onto its middle line, where the player below
    // keeps the ball. The player taps to start and swipes straight up the road every 40 frames;
    // every second the ball takes a hit, as from an obstacle.
    Level& level = *engine->findObjectOfType<Level>();
    for (int n = 1; n <= 6; ++n) {
        kiln::SceneNode* coin = level.node().find("Gates and Pickups/Coin " + std::to_string(n));
        ASSERT_NE(coin, nullptr);
        coin->setPosition({0.0f, coin->position().y, coin->position().z});
    }
    script->tap(engine->time().frameCount + 2, orbel_test::kPlayTap);
    for (int k = 0; k < 15; ++k) {
        script->drag(engine->time().frameCount + 20 + 40 * static_cast<std::uint64_t>(k),
                     {540, 400}, {540, 1500}, 10);
    }
    int hits = 0;
    for (int second = 0; second < 8; ++second) {
        ball->ShowHitFX(ball->node().position());
        ++hits;
        engine->runFor(1.0f);
    }
    // Then it splashes into water a few times.
    for (int splash = 0; splash < 5; ++splash) {
        splashInWater(*water);
        engine->runFor(0.5f);
    }

    EXPECT_GE(causes.coins, 3) << "the ball collected coins along the road";
    EXPECT_EQ(causes.splashes, 5);
    EXPECT_EQ(hits, 8);
    EXPECT_EQ(effectObjects(), warm) << "every effect came from the pools";
}

}  // namespace
