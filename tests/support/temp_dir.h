// Throw-away folders for tests: a fresh folder removed with everything in it afterwards, and an
// assets folder with the game's physics layers (read from assets/project.json) for tests that
// read scene and template files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "kiln/assets/project_settings.h"

namespace kiln::test {

class TempDir {
public:
    TempDir() {
        auto pattern = (std::filesystem::temp_directory_path() / "kiln-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes a file below the folder, making the folders on the way.
    void write(const std::string& relative, const std::string& text) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // The lines of a file below the folder; none when it does not exist.
    std::vector<std::string> lines(const std::string& relative) const {
        std::vector<std::string> result;
        std::ifstream in(path_ / relative);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// The game's layers as assets/project.json lists them, as a JSON array ("[\"Default\", ...]"),
// so tests name the same layers the game has.
inline std::string projectLayers() {
    const auto settings = ProjectSettings::load(ORBEL_ASSETS_DIR);
    if (!settings) throw std::runtime_error("assets/project.json cannot be read");
    std::string list;
    for (const std::string& name : settings->layers()) {
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
    }
    return "[" + list + "]";
}

// An assets folder with a project.json naming the game's physics layers, and a scenes folder.
class TempAssets : public TempDir {
public:
    TempAssets() {
        std::filesystem::create_directories(path() / "scenes");
        write("project.json", "{\"layers\": " + projectLayers() + "}");
    }
    const std::filesystem::path& root() const { return path(); }
};

}  // namespace kiln::test
