/*
 * Gives the fuzz targets one scratch folder per process, a way to put an input on disk there, a
 * quiet console and the path of the game's assets. The folder is made on the first call to
 * scratchFolder, and later calls return the same path.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "kiln/base/log.h"

namespace fuzz {

const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orbel-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so the real folder name can be read
        // from pattern only after this call.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(file.parent_path());
    // Truncation keeps a short input from ending in the tail of a longer one written before it.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void silenceLog() {
    kiln::log::setConsoleEnabled(false);
}

std::filesystem::path gameAssets() {
    return ORBEL_ASSETS_DIR;
}

}  // namespace fuzz
