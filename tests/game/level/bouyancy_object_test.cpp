/*
 * Checks how a floating body is lifted and slowed by water, first on a hand-built crate and then
 * on the buoy of the shipped pool template. The crate tests build a body with makeFloating, set
 * its water fields, advance the engine and read back velocity, drags and the count of points under
 * water. The crate has no gravity, so its vertical speed comes from the lift alone. The pool tests
 * lay the same template at several places and watch the buoy over many steps.
 */
#include "game/level/bouyancy_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "game_fixture.h"
#include "kiln/anim/anim_types.h"
#include "kiln/base/log.h"
#include "kiln/core/object_template.h"
#include "kiln/math/rotation.h"
#include "kiln/render/render_system.h"
#include "physics_step_fixture.h"

namespace {

class BouyancyObjectTest : public orbel_test::PhysicsStepFixture {
protected:
    // A crate of 1 kg at the origin with float points at the given offsets from its centre.
    BouyancyObject& makeFloating(std::vector<glm::vec3> points) {
        kiln::SceneObject& crate = engine->createObject("Crate");
        // Kept inactive until the body, the collider and the whole point list are in place, so the
        // component never wakes on a half-built crate.
        crate.setActive(false);
        crate.addComponent<kiln::Rigidbody>().setUseGravity(false);
        addBox(crate, {1, 1, 1}, false);
        BouyancyObject& floating = crate.addComponent<BouyancyObject>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Each point is a child of the crate, so its local position is the offset from the
            // centre and it moves and turns with the body.
            kiln::SceneObject& point =
                engine->createObject("Float Point " + std::to_string(i), &crate.node());
            point.node().setLocalPosition(points[i]);
            floating.Floaters.emplace_back(&point.node());
        }
        crate.setActive(true);
        return floating;
    }
};

TEST_F(BouyancyObjectTest, APointHalfAMetreDeepWithPowerFifteenGetsSevenAndAHalfUpAtItsPlace) {
    BouyancyObject& floating = makeFloating({{0.5f, 0, 0}});
    floating.WaterHeight = 0.5f;
    floating.UnderWaterDrag = 0.0f;  // the lift alone
    floating.UnderWaterAngularDrag = 0.0f;
    engine->frame();  // Start looks the body up
    engine->frame();
    // The point is at height 0 and the water at 0.5, so with a power of 15 the lift is 15 * 0.5 =
    // 7.5 N. The expected speed holds a single step of it, because the first frame goes to Start.
    EXPECT_NEAR(body(floating).velocity().y, 7.5f * stepSeconds, 1e-4f)
        << "7.5 N on 1 kg for one step";
    // An upward force at x = 0.5 gives a turning moment about +z, so a lift wrongly applied at the
    // centre would leave this at zero.
    EXPECT_GT(body(floating).angularVelocity().z, 0.0f) << "lifted at the point, off the centre";
}

TEST_F(BouyancyObjectTest, TheDragsFollowWhetherAnyPointIsUnderWater) {
    // The points sit at heights 1 and -1, so the water levels below put none, then the lower one,
    // then none again under the surface.
    BouyancyObject& floating = makeFloating({{0, 1, 0}, {0, -1, 0}});
    floating.WaterHeight = -2.0f;
    engine->runFrames(2);
    EXPECT_FALSE(floating.Underwater);
    EXPECT_EQ(body(floating).drag(), 0.0f) << "all points above: the air drags stay";
    EXPECT_EQ(body(floating).angularDrag(), 0.05f);

    floating.WaterHeight = -0.5f;  // the lower point goes under
    engine->frame();
    EXPECT_TRUE(floating.Underwater);
    EXPECT_EQ(floating.FloatersUnderWater, 1);
    EXPECT_EQ(body(floating).drag(), 3.0f);
    EXPECT_EQ(body(floating).angularDrag(), 1.0f);

    floating.WaterHeight = -5.0f;
    engine->frame();
    EXPECT_FALSE(floating.Underwater);
    EXPECT_EQ(floating.FloatersUnderWater, 0);
    EXPECT_EQ(body(floating).drag(), floating.AirDrag);
    EXPECT_EQ(body(floating).angularDrag(), floating.AirAngularDrag);
}

TEST_F(BouyancyObjectTest, TheSpaceKeyAddsTheWaterObjectOnlyWhenThereIsOne) {
    BouyancyObject& floating = makeFloating({});
    engine->frame();
    kiln::LogCapture capture;
    engine->input().pushKey(kiln::Key::Space, true);
    engine->frame();
    EXPECT_TRUE(floating.Floaters.empty());
    EXPECT_EQ(capture.countContaining("no object named \"Water\""), 1u);

    kiln::SceneObject& water = engine->createObject("Water");
    // The key has to go up before it goes down again for the second push to be a new press.
    engine->input().pushKey(kiln::Key::Space, false);
    engine->input().pushKey(kiln::Key::Space, true);
    engine->frame();
    ASSERT_EQ(floating.Floaters.size(), 1u);
    EXPECT_EQ(floating.Floaters[0].get(), &water.node());
}

TEST_F(BouyancyObjectTest, AWaterNodeMeasuresTheSurfaceAlongItsOwnUp) {
    BouyancyObject& floating = makeFloating({{0, 0, 0}});
    kiln::SceneObject& pool = engine->createObject("Pool");
    pool.node().setPosition({0, -20, 0});
    pool.node().setLocalEulerAngles({0, 0, 90});  // its up is the world's -x
    floating.trWater = kiln::Ref<kiln::SceneNode>(&pool.node());
    floating.WaterHeight = 0.5f;
    floating.UnderWaterDrag = 0.0f;
    engine->runFrames(2);
    // Along the pool's up, world -x, the crate lies at 0 and the surface at 0.5. The pool's 20 m
    // offset in y is at right angles to that and does not count, while the lift still acts along
    // world y.
    EXPECT_EQ(floating.FloatersUnderWater, 1) << "0.5 m under a surface 0.5 m along -x";
    EXPECT_NEAR(body(floating).velocity().y, 7.5f * stepSeconds, 1e-4f);

    pool.node().setLocalEulerAngles({0, 0, 0});  // 20 m below the crate now
    engine->frame();
    EXPECT_EQ(floating.FloatersUnderWater, 0);
}

// The shipped pool, wherever a level lays it: its buoy floats at that pool's own surface.
struct PoolPlace {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;  // degrees
};

class ShippedPoolTest : public orbel_test::GameFixture,
                        public ::testing::WithParamInterface<PoolPlace> {
protected:
    void SetUp() override {
        // Registered before the base set-up, and so before the test body loads the pool template
        // that needs these types.
        kiln::registerRenderTypes();
        kiln::registerAnimTypes();
        GameFixture::SetUp();
    }
};

TEST_P(ShippedPoolTest, ItsBuoyFloatsAtItsOwnSurface) {
    const kiln::ObjectTemplate* pool = engine->loadTemplate("templates/level/pool.json");
    ASSERT_NE(pool, nullptr);
    kiln::SceneObject& placed = engine->instantiate(pool->root(), GetParam().position,
                                                    kiln::quatFromEuler(GetParam().euler));
    kiln::SceneNode* buoy = placed.node().find("Buoy");
    ASSERT_NE(buoy, nullptr);
    const float startHeight = buoy->position().y;
    float fastest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        step();
        // The top speed is sampled after every step, since a buoy that was flung and came back
        // would pass a check of its last position alone.
        fastest = std::max(fastest,
                           glm::length(buoy->object().getComponent<kiln::Rigidbody>()->velocity()));
    }
    EXPECT_LT(fastest, 3.0f) << "the buoy was flung";
    EXPECT_NEAR(buoy->position().y, startHeight, 0.5f) << "it bobs where it was laid";
}

// A surface taken as a plain world height would pass at the first place and show at the others: a
// pool at -30 would have its buoy far under water and shoot it up, and one at 12 would let it
// drop.
INSTANTIATE_TEST_SUITE_P(
    Places, ShippedPoolTest,
    ::testing::Values(PoolPlace{"AtTheWorldsZero", {0, 0, 0}, {0, 0, 0}},
                      PoolPlace{"FarDownATiltedRoad", {3, -30, 200}, {9, 12, 0}},
                      PoolPlace{"AboveTheWorldsZero", {0, 12, 40}, {5, 0, 0}}),
    [](const ::testing::TestParamInfo<PoolPlace>& info) { return std::string(info.param.name); });

}  // namespace
