// What the game's tests share: every type the game's files name registered, a throw-away assets
// folder for small scene files, a throw-away user data folder (preferences and analytics records
// land there), and a deterministic engine reading both.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "kiln/core/engine.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/ui_types.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace orbel_test {

class GameTestEnv {
public:
    GameTestEnv() {
        kiln::registerRenderTypes();
        kiln::ui::registerTypes();
        registerGameTypes();
    }
    GameTestEnv(const GameTestEnv&) = delete;
    GameTestEnv& operator=(const GameTestEnv&) = delete;

    const kiln::test::TempDir& assets() const { return assets_; }
    const kiln::test::TempDir& data() const { return data_; }
    std::filesystem::path preferencesFile() const { return data_.path() / "preferences.json"; }

    // A deterministic engine (1/60 s frames) on the temp assets and preferences.
    std::unique_ptr<kiln::Engine> makeEngine() const { return makeEngine(assets_.path()); }
    // The same on the game's own assets folder (its project settings, templates, meshes), with
    // frames of `frameSeconds`.
    std::unique_ptr<kiln::Engine> makeGameEngine(float frameSeconds = 1.0f / 60.0f) const {
        return makeEngine(ORBEL_ASSETS_DIR, frameSeconds);
    }

private:
    std::unique_ptr<kiln::Engine> makeEngine(const std::filesystem::path& assetsRoot,
                                             float frameSeconds = 1.0f / 60.0f) const {
        kiln::EngineConfig config;
        config.assetsRoot = assetsRoot;
        config.deterministic = true;
        config.frameDuration = frameSeconds;
        config.preferencesFile = preferencesFile();
        return std::make_unique<kiln::Engine>(config);
    }

    kiln::test::TempDir assets_;
    kiln::test::TempDir data_;
    // The user data folder is named through the environment: this one's while it lives.
    kiln::test::ScopedEnv dataDir_{"ORBEL_DATA_DIR", data_.path().c_str()};
};

}  // namespace orbel_test
