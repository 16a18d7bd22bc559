#include "game/level/bouyancy_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "kiln/base/log.h"
#include "physics_step_fixture.h"

namespace {

class BouyancyObjectTest : public orbel_test::PhysicsStepFixture {
protected:
    // A crate of 1 kg at the origin with float points at the given offsets from its centre.
    BouyancyObject& makeFloating(std::vector<glm::vec3> points) {
        kiln::SceneObject& crate = engine->createObject("Crate");
        crate.setActive(false);
        crate.addComponent<kiln::Rigidbody>().setUseGravity(false);
        addBox(crate, {1, 1, 1}, false);
        BouyancyObject& floating = crate.addComponent<BouyancyObject>();
        for (std::size_t i = 0; i < points.size(); ++i) {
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
    EXPECT_NEAR(body(floating).velocity().y, 7.5f * stepSeconds, 1e-4f)
        << "7.5 N on 1 kg for one step";
    EXPECT_GT(body(floating).angularVelocity().z, 0.0f) << "lifted at the point, off the centre";
}

TEST_F(BouyancyObjectTest, TheDragsFollowWhetherAnyPointIsUnderWater) {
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
    engine->input().pushKey(kiln::Key::Space, false);
    engine->input().pushKey(kiln::Key::Space, true);
    engine->frame();
    ASSERT_EQ(floating.Floaters.size(), 1u);
    EXPECT_EQ(floating.Floaters[0].get(), &water.node());
}

}  // namespace
