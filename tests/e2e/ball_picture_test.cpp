// The glass ball drawn offscreen while it rolls down the first level, cracked, with coloured balls
// inside: the README's picture. The picture is checked for what must show and written as a PNG to
// $ORBEL_SCREENSHOT_DIR/ball.png (docs/screenshots for the README) or to a throw-away folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/ball/inside_ball_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/camera/camera_manager.h"
#include "game/core/player_data.h"
#include "game_test_env.h"
#include "kiln/anim/anim_types.h"
#include "kiln/app/application.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/input/scripted_input.h"
#include "kiln/render/render_system.h"
#include "kiln/render/texture.h"

namespace {

class BallPictureTest : public ::testing::Test {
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
    // Draws one more frame into `file` and reads it back.
    std::shared_ptr<kiln::Texture> picture(const std::filesystem::path& file) {
        app->requestScreenshot(file);
        run(1);
        return kiln::Texture::loadPng(file);
    }
    glm::vec2 screen(glm::vec2 share) const {
        return share * glm::vec2(engine->input().screenSize());
    }

    orbel_test::GameTestEnv env;
    kiln::test::TempDir scratch;
    std::filesystem::path output;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<kiln::Application> app;
    std::unique_ptr<kiln::ScriptedInput> script;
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

// The coloured balls: strongly coloured, unlike the grey road and the clear glass.
bool colourful(glm::u8vec4 p) {
    const int high = std::max({p.r, p.g, p.b});
    const int low = std::min({p.r, p.g, p.b});
    return high - low > 90;
}
// Cracks: dark, nearly grey lines over the glass.
bool crackLine(glm::u8vec4 p) {
    const int high = std::max({p.r, p.g, p.b});
    const int low = std::min({p.r, p.g, p.b});
    return high < 170 && high - low < 60;
}

TEST_F(BallPictureTest, TheBallRollingCrackedWithColouredBallsInside) {
    run(90);
    const std::uint64_t now = engine->time().frameCount;
    script->tap(now + 1, screen({0.5f, 0.45f}));
    for (int k = 0; k < 8; ++k) {
        script->drag(now + 10 + 40 * static_cast<std::uint64_t>(k), screen({0.5f, 0.2f}),
                     screen({0.5f, 0.7f}), 10);
    }
    // A gate's worth of coloured balls, then three of the four hit points lost.
    auto* inside = engine->findObjectOfType<InsideBallHandler>();
    ASSERT_NE(inside, nullptr);
    inside->startTask(inside->AddBallInside(40));
    run(90);
    auto intact = picture(scratch.path() / "ball_intact.png");
    PlayerData::DoDirectDamage(3.0f);
    run(30);
    auto cracked = picture(output / "ball.png");
    ASSERT_NE(intact, nullptr);
    ASSERT_NE(cracked, nullptr);

    OrbelController* ball = engine->findObjectOfType<OrbelController>();
    ASSERT_NE(ball, nullptr);
    EXPECT_GT(ball->node().position().z, 10.0f) << "rolling down the track";
    EXPECT_GE(ball->BallCount(), 40) << "the added balls, and any the track gave";
    // The ball is framed in the middle of the screen, a little below its centre.
    const glm::vec4 around{0.3f, 0.3f, 0.7f, 0.55f};
    const int coloured = countPixels(*cracked, around, colourful);
    EXPECT_GT(coloured, 1200) << "coloured balls show inside: " << coloured;
    const int before = countPixels(*intact, around, crackLine);
    const int after = countPixels(*cracked, around, crackLine);
    EXPECT_GT(after, before + 400) << "cracks show on the glass: " << before << " then " << after;
}

}  // namespace
