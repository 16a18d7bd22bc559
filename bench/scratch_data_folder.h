// A user data folder of a benchmark's own, so that its runs leave the player's saved game alone:
// made fresh under the temp folder, pointed at through ORBEL_DATA_DIR, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class ScratchDataFolder {
public:
    explicit ScratchDataFolder(const std::string& benchmark) {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("orbel-" + benchmark + "-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path_);
        setenv("ORBEL_DATA_DIR", path_.c_str(), 1);
    }
    ~ScratchDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
