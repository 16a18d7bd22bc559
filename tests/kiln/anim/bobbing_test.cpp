/*
 * Checks a component that moves its object up and down on a sine of the engine's total time,
 * around the height the object had when the component started. The fixture computes the same curve
 * independently, and the tests compare positions with it after running frames and changing
 * settings. The last test loads the settings from a scene file instead.
 */
#include "kiln/anim/bobbing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "anim_test_kit.h"
#include "kiln/anim/anim_types.h"
#include "support/temp_assets.h"

namespace kiln::testing {
namespace {

constexpr double kTwoPi = 6.283185307179586;

class Bobbers : public ::testing::Test {
protected:
    void SetUp() override {
        registerAnimTypes();
        floater.node().setLocalPosition({1, 2, 3});
    }
    // Uses the total game time, not a phase summed frame by frame, so it holds for settings
    // changed partway. The cycle must not be zero.
    double expectedHeight(double start, double amplitude, double cycle) const {
        return start + amplitude * std::sin(kTwoPi * engine.time().time / cycle);
    }

    // Declared first because the object and its component are created from it.
    Engine engine;
    SceneObject& floater = engine.createObject("Floater");
    Bobbing& bobbing = floater.addComponent<Bobbing>();
};

TEST_F(Bobbers, FollowASineAboutTheStartingHeight) {
    bobbing.verticalOffsetAmplitude = 0.5f;
    bobbing.verticalOffsetCycleDuration = 2.0f;
    // Both start outside the range of the motion, so the first frame replaces them.
    double lowest = 10.0;
    double highest = -10.0;
    for (int frame = 0; frame < 150; ++frame) {
        engine.frame();
        const glm::vec3 at = floater.node().localPosition();
        ASSERT_NEAR(at.y, expectedHeight(2.0, 0.5, 2.0), 1e-5) << frame;
        lowest = std::min<double>(lowest, at.y);
        highest = std::max<double>(highest, at.y);
        // Exact comparison is right here: the motion must leave x and z untouched.
        EXPECT_EQ(at.x, 1.0f);
        EXPECT_EQ(at.z, 3.0f);
    }
    // Looser than the check in the loop, as a frame need not land right on the crest or trough.
    EXPECT_NEAR(highest, 2.5, 1e-3);
    EXPECT_NEAR(lowest, 1.5, 1e-3);
    EXPECT_FLOAT_EQ(bobbing.startHeight(), 2.0f);
}

// A new cycle length puts the object where a sine of that length would be at the current time,
// with no blending. A negative amplitude turns the motion upside down.
TEST_F(Bobbers, TakeNewSettingsOnTheNextFrame) {
    engine.runFrames(20);
    bobbing.verticalOffsetAmplitude = -0.2f;
    bobbing.verticalOffsetCycleDuration = 0.5f;
    engine.frame();
    EXPECT_NEAR(floater.node().localPosition().y, expectedHeight(2.0, -0.2, 0.5), 1e-5);
    bobbing.verticalOffsetCycleDuration = 1.0f;
    engine.frame();
    EXPECT_NEAR(floater.node().localPosition().y, expectedHeight(2.0, -0.2, 1.0), 1e-5);
}

// The first frames move the object away from 2, so this shows that it returns there, and that a
// zero cycle does not spoil the position through a division.
TEST_F(Bobbers, AZeroCycleHoldsTheStartingHeight) {
    engine.runFrames(7);
    bobbing.verticalOffsetCycleDuration = 0.0f;
    engine.runFrames(3);
    EXPECT_FLOAT_EQ(floater.node().localPosition().y, 2.0f);
}

// The height is taken when the component first runs, not when it is added: the fixture put it at
// 2, but 7 counts.
TEST_F(Bobbers, StartFromTheHeightTheyHaveWhenTheyStart) {
    floater.node().setLocalPosition({0, 7, 0});  // placed after the component was added
    bobbing.verticalOffsetAmplitude = 1.0f;
    engine.frame();
    EXPECT_FLOAT_EQ(bobbing.startHeight(), 7.0f);
    // The cycle of 1 s is the component's default, as the test does not set it.
    EXPECT_NEAR(floater.node().localPosition().y, expectedHeight(7.0, 1.0, 1.0), 1e-5);
}

// Stands outside the fixture, so it registers the types itself before the scene names one. No
// frame is run; the values are read as loaded.
TEST(BobbingFields, LoadFromASceneFile) {
    registerAnimTypes();
    TempAssets assets;
    assets.write("scenes/pool.json", R"({"objects": [{"name": "Floater", "components": [
        {"type": "Bobbing", "fields": {"verticalOffsetAmplitude": -0.2,
                                       "verticalOffsetCycleDuration": 0.5}}]}]})");
    Engine engine{EngineConfig{assets.root()}};
    ASSERT_TRUE(engine.loadScene("pool"));
    const Bobbing* bobbing = engine.findObject("Floater")->getComponent<Bobbing>();
    ASSERT_NE(bobbing, nullptr);
    EXPECT_FLOAT_EQ(bobbing->verticalOffsetAmplitude, -0.2f);
    EXPECT_FLOAT_EQ(bobbing->verticalOffsetCycleDuration, 0.5f);
}

}  // namespace
}  // namespace kiln::testing
