// Sprite sheet files, beside a copy of the game's own sheet image.
#include <cstdint>
#include <filesystem>

#include "fuzz_support.h"
#include "kiln/assets/asset_reader.h"
#include "kiln/render/sprite_sheet.h"

// Feeds each input to SpriteSheet::load as a JSON file under the scratch folder. The first call
// silences the log and puts an image beside it; later calls reuse the reader and only rewrite the
// JSON.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kiln::AssetReader assets = [] {
        fuzz::silenceLog();
        const std::filesystem::path folder = fuzz::scratchFolder() / "resources";
        std::filesystem::create_directories(folder);
        // copy_file fails when the target exists, so the copy belongs in this once-only
        // initializer.
        std::filesystem::copy_file(fuzz::gameAssets() / "resources" / "tick-icon_spritesheet.png",
                                   folder / "sheet.png");
        return kiln::AssetReader(fuzz::scratchFolder());
    }();
    fuzz::writeFile(fuzz::scratchFolder() / "resources" / "fuzz.json", data, size);
    kiln::SpriteSheet::load(assets, "resources/fuzz.json");
    return 0;
}
