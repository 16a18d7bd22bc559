// The first level drawn offscreen while the glass ball rolls down the middle of the road: it
// collects the ball pick-up, sees the first gate group ahead with its green and red planes and
// labels, and passes the middle gate, after which the group has counted once. The pictures are
// checked for what must show and written as PNGs to $ORBEL_SCREENSHOT_DIR (docs/screenshots for
// the README) or to a throw-away folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/ball/orbel_controller.h"
#include "game/level/gate.h"
#include "game/level/level.h"
#include "game_test_env.h"
#include "kiln/anim/anim_types.h"
#include "kiln/app/application.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/input/scripted_input.h"
#include "kiln/render/camera.h"
#include "kiln/render/render_system.h"
#include "kiln/render/texture.h"

namespace {

class GatesPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        kiln::registerRenderTypes();
        kiln::registerAnimTypes();
        const char* folder = std::getenv("ORBEL_SCREENSHOT_DIR");
        output = folder ? std::filesystem::path(folder) : scratch.path();
        kiln::EngineConfig config;
        config.assetsRoot = ORBEL_ASSETS_DIR;
        config.preferencesFile = env.preferencesFile();
        engine = std::make_unique<kiln::Engine>(config);
        kiln::AppSettings settings;
        // Pictures only: the music of the main scene stays off the developer's speakers.
        settings.audio = kiln::AudioOutput::Silent;
        settings.haptics = kiln::HapticsOutput::Silent;
        settings.mode = kiln::AppMode::Offscreen;
        settings.size = {540, 960};
        settings.vsync = false;
        app = std::make_unique<kiln::Application>(settings);
        app->attach(*engine);
        ASSERT_NE(app->renderer(), nullptr) << "no offscreen GL context";
        script = std::make_unique<kiln::ScriptedInput>(engine->input());
        ASSERT_TRUE(engine->loadProjectSettings());
        ASSERT_TRUE(engine->loadScene(engine->project().mainScene));
    }
    void TearDown() override {
        app.reset();
        engine.reset();
    }

    void run(int frames) {
        for (; frames > 0; --frames) {
            script->feed(engine->time().frameCount + 1);
            app->step();
        }
    }
    // Runs until the ball has rolled past `z`, for at most 20 s. The world is not drawn
    // meanwhile (the emulated GPU would spend most of the test on frames nobody looks at).
    void runUntilBallPasses(float z) {
        kiln::Camera* camera = engine->findObjectOfType<kiln::Camera>();
        ASSERT_NE(camera, nullptr);
        camera->setEnabled(false);
        for (int frames = 0; frames < 20 * 60 && ball->node().position().z < z; ++frames) run(1);
        camera->setEnabled(true);
        ASSERT_GE(ball->node().position().z, z) << "the ball rolls down the road";
    }
    std::shared_ptr<kiln::Texture> picture(const std::filesystem::path& file) {
        app->requestScreenshot(file);
        run(1);
        return kiln::Texture::loadPng(file);
    }
    glm::vec2 screen(glm::vec2 share) const {
        return share * glm::vec2(engine->input().screenSize());
    }
    kiln::SceneNode& levelNode(const std::string& path) {
        Level* level = engine->findObjectOfType<Level>();
        kiln::SceneNode* node = level ? level->node().find(path) : nullptr;
        if (!node) throw std::runtime_error("no " + path + " in the level");
        return *node;
    }
    Gate& gateOf(const std::string& path) {
        Gate* gate = levelNode(path).object().getComponent<Gate>();
        if (!gate) throw std::runtime_error("no gate at " + path);
        return *gate;
    }

    orbel_test::GameTestEnv env;
    kiln::test::TempDir scratch;
    std::filesystem::path output;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<kiln::Application> app;
    std::unique_ptr<kiln::ScriptedInput> script;
    OrbelController* ball = nullptr;
};

// Counts the pixels of a picture that pass `test` in a box given as shares of its width and of
// its height from the bottom.
int countPixels(const kiln::Texture& picture, glm::vec4 box,
                const std::function<bool(glm::u8vec4)>& test) {
    int count = 0;
    for (int y = int(box.y * picture.height()); y < int(box.w * picture.height()); ++y) {
        for (int x = int(box.x * picture.width()); x < int(box.z * picture.width()); ++x) {
            count += test(picture.texel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

bool greenPlane(glm::u8vec4 p) {
    return p.g > p.r + 50 && p.g > p.b + 40;
}
bool redPlane(glm::u8vec4 p) {
    return p.r > p.g + 70 && p.r > p.b + 60;
}
bool coinGold(glm::u8vec4 p) {
    return p.r > 200 && p.g > 130 && p.b < 90;
}
bool whiteLabel(glm::u8vec4 p) {
    return std::min({p.r, p.g, p.b}) > 235;
}

TEST_F(GatesPictureTest, TheBallPicksUpBallsAndMeetsAGateGroupThatCountsOnce) {
    run(90);
    ball = engine->findObjectOfType<OrbelController>();
    ASSERT_NE(ball, nullptr);
    const kiln::SceneNode& pickUp = levelNode("Gates and Pickups/Ball Pickup 1");
    const kiln::SceneNode& group = levelNode("Gates and Pickups/Gate Group 1");
    // The ball waits a few metres up the road from the ball pick-up, in line with it.
    ball->node().parent()->setPosition(pickUp.position() - 4.0f * pickUp.forward() +
                                       0.6f * pickUp.up());
    const std::uint64_t now = engine->time().frameCount;
    script->tap(now + 1, screen({0.5f, 0.45f}));
    for (int k = 0; k < 6; ++k) {
        script->drag(now + 10 + 30 * static_cast<std::uint64_t>(k), screen({0.5f, 0.3f}),
                     screen({0.5f, 0.5f}), 10);
    }

    run(40);  // the camera has blended to the main framing
    auto before = picture(output / "pickups.png");
    ASSERT_NE(before, nullptr);
    EXPECT_GT(countPixels(*before, {0.0f, 0.3f, 1.0f, 0.75f}, coinGold), 300) << "the coins";

    runUntilBallPasses(pickUp.position().z + 1.0f);
    auto pickedUp = picture(output / "ball_pickup.png");
    ASSERT_NE(pickedUp, nullptr);
    const int pickUpBalls = 5;
    EXPECT_EQ(ball->BallCount(), pickUpBalls);

    runUntilBallPasses(group.position().z - 7.0f);  // the group ahead
    auto ahead = picture(output / "gates.png");
    ASSERT_NE(ahead, nullptr);
    const glm::vec4 upper{0.0f, 0.45f, 1.0f, 1.0f};
    EXPECT_GT(countPixels(*ahead, upper, greenPlane), 2000) << "green planes of + and x gates";
    EXPECT_GT(countPixels(*ahead, upper, redPlane), 800) << "the red plane of the - gate";
    EXPECT_GT(countPixels(*ahead, upper, whiteLabel), 300) << "the labels";

    Gate& left = gateOf("Gates and Pickups/Gate Group 1/Left Gate");
    Gate& middle = gateOf("Gates and Pickups/Gate Group 1/Middle Gate");
    Gate& right = gateOf("Gates and Pickups/Gate Group 1/Right Gate");
    runUntilBallPasses(group.position().z + 3.0f);  // through the middle gate and the checker
    run(30);
    EXPECT_TRUE(middle.IsTouched());
    EXPECT_TRUE(left.IsTouched()) << "retired by the checker";
    EXPECT_TRUE(right.IsTouched()) << "retired by the checker";
    EXPECT_EQ(ball->BallCount(), 2 * pickUpBalls) << "x2 once, and nothing from the others";
}

}  // namespace
