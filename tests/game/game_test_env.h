// What the game's tests share: a throw-away assets folder for small scene files, a throw-away user
// data folder (preferences and analytics records land there), and a deterministic engine reading
// both.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "kiln/core/engine.h"
#include "kiln/ui/ui_types.h"

namespace orbel_test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                (prefix + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& relative, const std::string& text) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::vector<std::string> lines(const std::string& relative) const {
        std::vector<std::string> result;
        std::ifstream in(path_ / relative);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

private:
    std::filesystem::path path_;
};

// Every test case runs in its own process, so pointing the user data folder at a temp folder
// through the environment cannot leak into other cases.
class GameTestEnv {
public:
    GameTestEnv() : assets_("orbel-game-assets-"), data_("orbel-game-data-") {
        setenv("ORBEL_DATA_DIR", data_.path().c_str(), 1);
        kiln::ui::registerTypes();
        registerGameTypes();
    }

    const TempFolder& assets() const { return assets_; }
    const TempFolder& data() const { return data_; }
    std::filesystem::path preferencesFile() const { return data_.path() / "preferences.json"; }

    // A deterministic engine (1/60 s frames) on the temp assets and preferences.
    std::unique_ptr<kiln::Engine> makeEngine() const {
        kiln::EngineConfig config;
        config.assetsRoot = assets_.path();
        config.deterministic = true;
        config.preferencesFile = preferencesFile();
        return std::make_unique<kiln::Engine>(config);
    }

private:
    TempFolder assets_;
    TempFolder data_;
};

}  // namespace orbel_test
