// Where every headless end-to-end run starts: the game's own assets on a deterministic engine
// (1/60 s frames, no window), input the size of a phone's screen, and a scripted player.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>

#include "game_test_env.h"
#include "kiln/anim/anim_types.h"
#include "kiln/core/engine.h"
#include "kiln/input/scripted_input.h"
#include "kiln/render/render_system.h"

namespace orbel_test {

constexpr glm::ivec2 kPhoneScreen{1080, 1920};

// The engine on the game's assets and `env`'s preferences, with every engine and game type
// registered; the project settings are still to be loaded.
inline std::unique_ptr<kiln::Engine> makeHeadlessGame(const GameTestEnv& env,
                                                      glm::ivec2 screen = kPhoneScreen) {
    kiln::registerRenderTypes();
    kiln::registerAnimTypes();
    std::unique_ptr<kiln::Engine> engine = env.makeGameEngine();
    engine->input().setScreenSize(screen);
    return engine;
}

// A scripted player whose steps reach `engine` at the start of each frame, as a finger's would.
// The engine must run no frame after the player is gone.
inline std::unique_ptr<kiln::ScriptedInput> scriptedPlayer(kiln::Engine& engine) {
    auto script = std::make_unique<kiln::ScriptedInput>(engine.input());
    engine.setInputPump(
        [player = script.get()](kiln::Input&, std::uint64_t frame) { player->feed(frame); });
    return script;
}

}  // namespace orbel_test
