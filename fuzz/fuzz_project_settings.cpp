// The project settings file, assets/project.json.
#include <cstdint>

#include "fuzz_support.h"
#include "kiln/assets/project_settings.h"

// Feeds each input to the project settings loader, which takes a folder, so the bytes are first
// written there as project.json.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    fuzz::writeFile(fuzz::scratchFolder() / "project.json", data, size);
    kiln::ProjectSettings::load(fuzz::scratchFolder());
    return 0;
}
