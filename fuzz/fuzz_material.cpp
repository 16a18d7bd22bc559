// Material files, as the render assets read them, against the game's own textures and shaders.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "kiln/base/json_fault.h"
#include "kiln/render/render_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kiln::RenderAssets& assets = []() -> kiln::RenderAssets& {
        fuzz::silenceLog();
        static kiln::RenderAssets instance(fuzz::gameAssets());
        return instance;
    }();
    kiln::JsonParseFault fault;
    const auto json =
        kiln::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), fault);
    if (!json) return 0;
    std::string error;
    assets.parseMaterial(*json, "fuzz.json", error);
    return 0;
}
