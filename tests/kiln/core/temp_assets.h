// A throw-away assets folder for tests that read scene and template files.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace kiln::testing {

// Owns one folder for as long as the object lives. Copying is deleted because both copies would
// remove the same folder.
class TempAssets {
public:
    TempAssets() {
        std::random_device seed;
        // Two random numbers in the name keep tests that run at the same time out of each other's
        // folders.
        root_ = std::filesystem::temp_directory_path() /
                ("orbel-assets-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(root_ / "scenes");
        write("project.json", R"({"layers": ["Default", "Ground", "Ramp", "Water", "Balls"]})");
    }
    ~TempAssets() {
        // With an error code remove_all reports failure instead of throwing, which would end the
        // program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }
    void write(const std::string& relative, const std::string& text) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text can be read once
        // write returns.
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path root_;
};

}  // namespace kiln::testing
