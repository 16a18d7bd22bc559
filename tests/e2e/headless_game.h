// Where every headless end-to-end run starts: the game's own assets on a deterministic engine
// (1/60 s frames, no window), input the size of a phone's screen, a scripted player, and the
// levels of the game's list.
#pragma once

#include <cstdint>
#include <fstream>
#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game_test_env.h"
#include "kiln/core/engine.h"
#include "kiln/input/scripted_input.h"

namespace orbel_test {

constexpr glm::ivec2 kPhoneScreen{1080, 1920};
// A tap there on the main menu, open ground clear of the gear and the levels button, starts
// the level.
constexpr glm::vec2 kPlayTap{0.5f * kPhoneScreen.x, 0.45f * kPhoneScreen.y};

// The engine on the game's assets and `env`'s preferences (which registered every type the
// game's files name); the project settings are still to be loaded.
inline std::unique_ptr<kiln::Engine> makeHeadlessGame(const GameTestEnv& env,
                                                      glm::ivec2 screen = kPhoneScreen) {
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

// The level scenes of GameManager's list in the main scene, in order.
inline std::vector<std::string> listedLevels() {
    std::ifstream file(std::string(ORBEL_ASSETS_DIR) + "/scenes/main.json");
    const nlohmann::json main = nlohmann::json::parse(file, nullptr, false);
    for (const auto& object : main.value("objects", nlohmann::json::array())) {
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "GameManager") {
                return component["fields"]["m_levelSceneNames"].get<std::vector<std::string>>();
            }
        }
    }
    return {};
}

}  // namespace orbel_test
