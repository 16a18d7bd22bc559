/*
 * Checks when a grounder reports a ramp below it: within its ray's length, on the ramp layer
 * alone, and anew as the scene changes. The fixture loads a project with named layers and creates
 * one grounder with a ray of 1 m. Tests lay slabs on chosen layers, then move the grounder, run a
 * frame and read its flag.
 */
#include "game/ball/ball_grounder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_test_env.h"
#include "kiln/assets/project_settings.h"
#include "kiln/physics/box_collider.h"
#include "support/temp_assets.h"

namespace {

class BallGrounderTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.assets().write("project.json", "{\"layers\": " + kiln::test::projectLayers() + "}");
        engine = env.makeEngine();
        ASSERT_TRUE(engine->loadProjectSettings());
        grounder = &engine->createObject("Grounder").addComponent<BallGrounder>();
        grounder->lengthRaycast = 1.0f;
    }

    // A slab 0.2 m thick whose top face is at `top`.
    kiln::BoxCollider& slab(const std::string& layer, float top) {
        kiln::SceneObject& object = engine->createObject(layer + " slab");
        object.setLayer(engine->project().layerIndex(layer));
        // The position is the box's centre, half the thickness below the top: for `top` 0 the slab
        // fills -0.2 to 0, and reaches 5 m to each side.
        object.node().setPosition({0, top - 0.1f, 0});
        kiln::BoxCollider& box = object.addComponent<kiln::BoxCollider>();
        box.setSize({10, 0.2f, 10});
        return box;
    }

    bool rampBelowAt(glm::vec3 position) {
        grounder->node().setPosition(position);
        // The flag is brought up to date during a frame; read before it, it would still describe
        // the old position.
        engine->frame();
        return grounder->IsRampBelow();
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    BallGrounder* grounder = nullptr;
};

TEST_F(BallGrounderTest, SeesARampWithinTheRaysLengthStraightDown) {
    slab("Ramp", 0.0f);
    EXPECT_TRUE(rampBelowAt({0, 0.6f, 0}));
    EXPECT_TRUE(rampBelowAt({4, 0.99f, -4}));
    EXPECT_FALSE(rampBelowAt({0, 1.2f, 0})) << "beyond the ray's length";
    EXPECT_FALSE(rampBelowAt({6, 0.5f, 0})) << "beside the ramp";
    EXPECT_FALSE(rampBelowAt({0, -0.5f, 0})) << "the ramp is above";
    grounder->lengthRaycast = 2.0f;
    EXPECT_TRUE(rampBelowAt({0, 1.2f, 0})) << "the designer's length counts";
}

TEST_F(BallGrounderTest, OnlyTheRampLayerCounts) {
    slab("Ground", 0.0f);
    slab("Default", -0.3f);
    EXPECT_FALSE(rampBelowAt({0, 0.5f, 0}));
    // Another layer above the ramp does not hide it: only ramps take part in the test.
    slab("Ramp", -0.6f);
    // From 0.3 the ray reaches down to -0.7, past the tops at 0 and -0.3 to the ramp's at -0.6.
    EXPECT_TRUE(rampBelowAt({0, 0.3f, 0}));
}

TEST_F(BallGrounderTest, TheFlagFollowsTheRampFrameByFrame) {
    kiln::BoxCollider& ramp = slab("Ramp", 0.0f);
    EXPECT_TRUE(rampBelowAt({0, 0.5f, 0}));
    ramp.setEnabled(false);
    engine->frame();
    EXPECT_FALSE(grounder->IsRampBelow());
    ramp.setEnabled(true);
    engine->frame();
    EXPECT_TRUE(grounder->IsRampBelow());
    ramp.gameObject().setLayer(engine->project().layerIndex("Ground"));
    engine->frame();
    engine->frame();
    EXPECT_FALSE(grounder->IsRampBelow()) << "a piece moved off the ramp layer";
}

TEST_F(BallGrounderTest, AProjectWithoutARampLayerNeverHasARampBelow) {
    // Replaces the layers loaded in SetUp, so the slabs below take their indices from a list
    // without "Ramp".
    env.assets().write("project.json", R"({"layers": ["Default", "Ground"]})");
    ASSERT_TRUE(engine->loadProjectSettings());
    slab("Ground", 0.0f);
    slab("Default", -0.2f);
    EXPECT_FALSE(rampBelowAt({0, 0.5f, 0}));
}

}  // namespace
