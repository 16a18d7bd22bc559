// The preferences file: whatever it holds, loading never throws or crashes, and what was loaded
// saves and loads back the same (saving twice writes the same bytes).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_support.h"
#include "kiln/base/preferences.h"

namespace {

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = [] {
        fuzz::silenceLog();
        return fuzz::scratchFolder() / "preferences.json";
    }();
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(file).concat(".damaged"), ec);
    fuzz::writeFile(file, data, size);

    kiln::Preferences loaded(file);
    loaded.setInt("fuzz.saved", 1);
    if (!loaded.save()) std::abort();
    const std::string first = contentOf(file);
    kiln::Preferences reloaded(file);
    reloaded.setInt("fuzz.saved", 1);
    if (!reloaded.save() || contentOf(file) != first) std::abort();
    return 0;
}
