/*
 * Tests a camera that pans with a drag and zooms with the wheel, but only once its zoom-out has
 * run. The fixture puts a camera and a drag component on one object; the tests push raw mouse,
 * touch and wheel events into the engine and read back the node's position and the field of view.
 * Events are pushed first and then a frame is run to apply them, so a test that expects movement
 * calls zoomOutByName and then steps the engine after its input.
 */
#include "game/camera/camera_drag.h"

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/camera.h"

namespace {

constexpr glm::ivec2 kScreen{800, 600};

// A drag camera at (0, 20, -9) with a field of view of 50 degrees, on an 800 x 600 screen.
class CameraDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        engine.input().setScreenSize(kScreen);
        kiln::SceneObject& holder = engine.createObject("Backdrop Camera");
        // The object stays inactive until position and field of view are set, so the drag
        // component wakes up with 50 degrees in place, the value initialFov() is checked against.
        holder.setActive(false);
        holder.node().setPosition({0.0f, 20.0f, -9.0f});
        camera = &holder.addComponent<kiln::Camera>();
        camera->fieldOfView = 50.0f;
        drag = &holder.addComponent<CameraDrag>();
        holder.setActive(true);
        engine.frame();
    }
    // Calls the method through the type registry, by its string name. The 1.2 seconds cover the
    // whole widening from 50 to 60 degrees. A failed ASSERT here leaves only this helper, not the
    // test that called it.
    void zoomOutByName() {
        const auto* call = drag->typeInfo()->findMethod("ZoomOut");
        ASSERT_NE(call, nullptr);
        (*call)(*drag);
        engine.runFor(1.2f);
        ASSERT_TRUE(drag->isEnabled());
    }
    void mouseDrag(glm::vec2 from, glm::vec2 to) {
        engine.input().pushMouseButton(0, true, from);
        engine.frame();
        engine.input().pushMouseMove(to);
        engine.frame();
        engine.input().pushMouseButton(0, false, to);
        engine.frame();
    }
    void wheel(float notches) {
        engine.input().pushWheel({0.0f, notches});
        engine.frame();
    }
    glm::vec3 at() const { return drag->node().position(); }

    kiln::Engine engine;
    kiln::Camera* camera = nullptr;
    CameraDrag* drag = nullptr;
};

TEST_F(CameraDragTest, TheZoomOutWidensTheCamerasOwnFieldOfViewByTenDegrees) {
    EXPECT_EQ(drag->initialFov(), 50.0f);
    EXPECT_EQ(drag->cam.get(), camera) << "the camera on its own object";
    zoomOutByName();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(CameraDragTest, BeforeItsZoomOutTheCameraIgnoresTouchesDragsAndTheWheel) {
    mouseDrag({0.0f, 300.0f}, {800.0f, 300.0f});
    engine.input().pushTouch(1, kiln::TouchPhase::Began, {100.0f, 100.0f});
    engine.frame();
    engine.input().pushTouch(1, kiln::TouchPhase::Moved, {500.0f, 100.0f});
    engine.frame();
    wheel(30.0f);
    EXPECT_EQ(at(), glm::vec3(0.0f, 20.0f, -9.0f));
    EXPECT_EQ(camera->fieldOfView, 50.0f);
}

TEST_F(CameraDragTest, AScreenWidthOfDragMovesTwentyMetresAlongXWithinTheBounds) {
    zoomOutByName();
    mouseDrag({0.0f, 300.0f}, {800.0f, 0.0f});
    EXPECT_FLOAT_EQ(at().x, 20.0f);
    EXPECT_FLOAT_EQ(at().z, -9.0f) << "a vertical drag cannot leave z = -9";
    EXPECT_FLOAT_EQ(at().y, 20.0f);

    // At 20 metres a drag, x would go 20, 40, 60, 80, but it stops at 53.5. The five drags back
    // would then reach -46.5 and stop at -5.5.
    for (int i = 0; i < 3; ++i) mouseDrag({0.0f, 300.0f}, {800.0f, 300.0f});
    EXPECT_FLOAT_EQ(at().x, 53.5f);
    for (int i = 0; i < 5; ++i) mouseDrag({800.0f, 300.0f}, {0.0f, 300.0f});
    EXPECT_FLOAT_EQ(at().x, -5.5f);
}

TEST_F(CameraDragTest, OneFingerPansAndASecondFingerStopsIt) {
    zoomOutByName();
    engine.input().pushTouch(1, kiln::TouchPhase::Began, {0.0f, 300.0f});
    engine.frame();
    engine.input().pushTouch(1, kiln::TouchPhase::Moved, {400.0f, 300.0f});
    engine.frame();
    EXPECT_FLOAT_EQ(at().x, 10.0f);

    engine.input().pushTouch(2, kiln::TouchPhase::Began, {700.0f, 300.0f});
    engine.frame();
    // Finger 1 covers another 400 of 800 pixels, which alone would add 10 metres, so an unchanged
    // x shows that the second touch blocks the pan.
    engine.input().pushTouch(1, kiln::TouchPhase::Moved, {800.0f, 300.0f});
    engine.input().pushTouch(2, kiln::TouchPhase::Moved, {600.0f, 300.0f});
    engine.frame();
    EXPECT_FLOAT_EQ(at().x, 10.0f) << "two touches: no panning";
}

TEST_F(CameraDragTest, TheWheelZoomsWithinTenToEightyFiveDegrees) {
    zoomOutByName();
    // A notch is worth half a degree: 4 notches take 60 to 58. The next two turns are far too
    // large on purpose, 58 - 100 and 10 + 250, so each ends on a limit.
    wheel(4.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 58.0f);
    wheel(200.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 10.0f);
    wheel(-500.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 85.0f);
}

}  // namespace
