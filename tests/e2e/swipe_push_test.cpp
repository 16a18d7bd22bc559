// What a swipe gives the glass ball, on the game's own main scene and first level: the same drag
// up the screen (40 % of its height), drawn quickly or slowly, in a desktop window and on a
// phone-sized screen, leaves the ball at nearly the same forward speed. The table it prints is the
// one in the README's glass-ball section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/ball/orbel_controller.h"
#include "game_test_env.h"
#include "headless_game.h"
#include "kiln/core/engine.h"
#include "kiln/input/scripted_input.h"
#include "kiln/physics/rigidbody.h"

namespace {

struct Drag {
    glm::ivec2 screen;
    int frames;
};

// The ball's speed along the road one second after the finger went down, from a fresh start of
// the first level.
float forwardSpeedAfter(const Drag& drag) {
    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine = orbel_test::makeHeadlessGame(env, drag.screen);
    std::unique_ptr<kiln::ScriptedInput> script = orbel_test::scriptedPlayer(*engine);
    if (!engine->loadProjectSettings() || !engine->loadScene("main")) return -1.0f;
    engine->runFor(1.5f);  // the level loads and fades in; the ball waits at the start
    OrbelController* ball = engine->findObjectOfType<OrbelController>();
    if (!ball || !ball->node().parent()) return -1.0f;
    const glm::vec3 forward = ball->node().parent()->forward();

    const glm::vec2 screen(drag.screen);
    const std::uint64_t now = engine->time().frameCount;
    script->tap(now + 2, screen * glm::vec2(0.5f, 0.45f));
    const std::uint64_t pressed = now + 20;
    script->drag(pressed, screen * glm::vec2(0.5f, 0.3f), screen * glm::vec2(0.5f, 0.7f),
                 drag.frames);
    while (engine->time().frameCount < pressed + 60) engine->frame();
    const glm::vec3 velocity = ball->RigidBody().velocity();
    return glm::dot(glm::vec3(velocity.x, 0.0f, velocity.z),
                    glm::normalize(glm::vec3(forward.x, 0.0f, forward.z)));
}

TEST(SwipePushTest, TheSameDragPushesAlikeWhateverItsPaceAndTheScreen) {
    const std::vector<Drag> drags = {
        {{1280, 720}, 2},  {{1280, 720}, 8},  {{1280, 720}, 32},
        {{1080, 2340}, 2}, {{1080, 2340}, 8}, {{1080, 2340}, 32},
    };
    std::vector<float> speeds;
    std::string table = "| screen | frames | forward speed 1 s later |\n|---|---|---|\n";
    for (const Drag& drag : drags) {
        const float speed = forwardSpeedAfter(drag);
        ASSERT_GT(speed, 0.0f) << drag.screen.x << "x" << drag.screen.y << " over " << drag.frames
                               << " frames: the ball rolls on";
        speeds.push_back(speed);
        char row[96];
        std::snprintf(row, sizeof row, "| %d × %d | %d | %.1f m/s |\n", drag.screen.x,
                      drag.screen.y, drag.frames, speed);
        table += row;
    }
    std::printf("%s", table.c_str());
    const auto [slowest, fastest] = std::minmax_element(speeds.begin(), speeds.end());
    // Within a quarter of each other: the fastest at most 1.25 times the slowest.
    EXPECT_LE(*fastest, 1.25f * *slowest) << table;
}

}  // namespace
