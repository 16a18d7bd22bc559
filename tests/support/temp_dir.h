// Throw-away folders for tests: a fresh folder removed with everything in it afterwards (an
// assets folder for scene files is in support/temp_assets.h).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>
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

// A file of the running test's own: in a folder made for this process (removed with everything in
// it when the process ends), under a folder named after the test, so that no other test, process
// or checkout can meet it, and a test run in one process with others starts from nothing.
inline std::filesystem::path testFile(const std::string& name) {
    static const TempDir processFolder;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string folder = test ? std::string(test->test_suite_name()) + "." + test->name() : "none";
    for (char& c : folder) {
        if (c == '/') c = '_';
    }
    const auto file = processFolder / folder / name;
    std::filesystem::create_directories(file.parent_path());
    return file;
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

}  // namespace kiln::test
