/*
 * Breaks a glass pane inside a running engine and checks what that leaves in the scene: one object
 * for each fragment, how those objects move under physics, and how they go away and the pane comes
 * back. The fixture builds one unbroken pane; each test calls shatter() itself and then steps the
 * engine where time matters.
 */
#include "kiln/fx/glass_pane.h"

#include <gtest/gtest.h>

#include "kiln/core/engine.h"
#include "kiln/fx/fx_types.h"
#include "kiln/physics/physics_system.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/primitives.h"

namespace kiln::testing {
namespace {

class Pane : public ::testing::Test {
protected:
    void SetUp() override {
        registerFxTypes();
        PhysicsSystem::of(engine);
        SceneObject& object = engine.createObject("Pane");
        // The tests add this same offset to a fragment's centroid to find where its piece should
        // be.
        object.node().setPosition({0, 5, 0});
        auto& renderer = object.addComponent<MeshRenderer>();
        renderer.setMesh(primitives::box({2, 1.5f, 0.04f}));
        pane = &object.addComponent<GlassPane>();
        // Matches the width and height of the box mesh, so the fragments should add up to 2 x 1.5
        // = 3 units of area.
        pane->size = {2.0f, 1.5f};
        pane->pieces = 30;
    }
    Engine engine;
    // Points at the component added to the object in SetUp(); the fixture never deletes it.
    GlassPane* pane = nullptr;
};

TEST_F(Pane, ShatteringPutsAPieceForEveryFragmentAndTheyCoverThePane) {
    pane->shatter({0.3f, 0.2f}, {0, 0, 1});
    ASSERT_TRUE(pane->isShattered());
    EXPECT_FALSE(pane->gameObject().getComponent<MeshRenderer>()->enabled());
    const auto pieces = pane->pieceObjects();
    // 27 is nine tenths of the 30 pieces asked for: the pattern may give slightly fewer.
    ASSERT_GE(pieces.size(), 27u);
    EXPECT_EQ(pieces.size(), pane->fragments().size());
    float area = 0.0f;
    for (const ShatterFragment& fragment : pane->fragments()) area += fragment.area;
    EXPECT_NEAR(area, 2.0f * 1.5f, 0.02f * 3.0f);
    // Each piece starts where its fragment was in the pane.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const glm::vec3 expected =
            glm::vec3(pane->fragments()[i].centroid, 0.0f) + glm::vec3(0, 5, 0);
        EXPECT_LT(glm::distance(pieces[i]->node().position(), expected), 1e-4f);
    }
    pane->shatter({0, 0}, {0, 0, 1});
    EXPECT_EQ(pane->pieceObjects().size(), pieces.size()) << "a broken pane breaks once";
}

TEST_F(Pane, ThePiecesFallUnderGravityAndFlyAlongTheForce) {
    pane->shatter({0, 0}, {0, 0, 1});
    const auto pieces = pane->pieceObjects();
    std::vector<float> heights;
    // Taken before the engine runs, because each piece starts at its own height.
    for (SceneObject* piece : pieces) heights.push_back(piece->node().position().y);
    engine.runFor(0.5f);
    float meanForward = 0.0f;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Free fall for half a second drops 1.23 m; a tumbling slab near enough that.
        EXPECT_LT(pieces[i]->node().position().y, heights[i] - 0.9f);
        meanForward += pieces[i]->node().position().z / static_cast<float>(pieces.size());
    }
    // Only the mean is checked, so a single piece may still drift backwards.
    EXPECT_GT(meanForward, 0.0f);
}

TEST_F(Pane, PiecesGoAwayLaterWhenAskedAndThePaneCanBeRestored) {
    pane->destroyPieces = true;
    pane->destroyPiecesAfter = 1.0f;
    pane->shatter({0, 0}, {0, 0, 1});
    // 0.9 s and then 1.1 s in total fall on either side of the 1 s delay.
    engine.runFor(0.9f);
    EXPECT_FALSE(pane->pieceObjects().empty());
    engine.runFor(0.2f);
    EXPECT_TRUE(pane->pieceObjects().empty());

    pane->restore();
    EXPECT_FALSE(pane->isShattered());
    EXPECT_TRUE(pane->gameObject().getComponent<MeshRenderer>()->enabled());
}

}  // namespace
}  // namespace kiln::testing
