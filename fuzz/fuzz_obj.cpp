// OBJ meshes, read by both of the game's readers: the render mesh loader and the mesh colliders'
// triangle reader. The seeds are a glass pane and the demo's gem as the game ships them, and a
// square with every kind of corner (texture and normal indices, corners counted back).
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "kiln/physics/mesh_file.h"
#include "kiln/render/obj_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    kiln::parseObj(text, "assets/meshes/fuzz.obj", error);
    kiln::parseMeshText(text, "assets/meshes/fuzz.obj", error);
    return 0;
}
