// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kiln::test {

// Owns one uniquely named folder under the system's temporary directory: the constructor creates
// it, path() and operator/ give paths inside it, and the destructor deletes the whole tree. The
// two free functions move whole files as raw bytes, without newline translation.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs this mutable copy, which
        // afterwards holds the real name.
        auto pattern = (std::filesystem::temp_directory_path() / "kiln-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Filesystem errors land in ec, because an exception leaving a destructor would end the
        // process.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, under its other owner.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

}  // namespace kiln::test
