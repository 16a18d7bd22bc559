// The project settings in assets/project.json: layers, which layers collide, the fixed step,
// gravity, the main scene and the fonts.
//
// {
//   "mainScene": "main",
//   "fixedStep": 0.02,
//   "gravity": [0, -9.81, 0],
//   "layers": ["Default", "Ground", ...],          index = layer number, at most 32
//   "ignoreCollisions": [["Balls", "Ramp"], ...],  pairs of layers that never touch
//   "fonts": { "default": "fonts/DejaVuSans.ttf" }
// }
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/assets/asset_reader.h"

namespace kiln {

class ProjectSettings {
public:
    static constexpr int kMaxLayers = 32;

    ProjectSettings();

    std::string mainScene = "main";
    float fixedStep = 0.02f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::map<std::string, std::string> fonts;

    // Reads assets/project.json; every problem is logged with the file and its JSON path, and
    // nothing is returned when there was any.
    static std::optional<ProjectSettings> load(const AssetReader& assets);

    // Layer number of a name, or -1 when there is no such layer.
    int layerIndex(std::string_view name) const;
    // Name of a layer number, or "" when it has none.
    std::string layerName(int layer) const;
    const std::vector<std::string>& layers() const { return layers_; }
    // A mask with the bits of the named layers.
    std::uint32_t layerMask(std::initializer_list<std::string_view> names) const;

    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);
    // Bit b of mask(a) is set when layers a and b collide.
    std::uint32_t collisionMask(int layer) const;

private:
    std::vector<std::string> layers_;
    std::array<std::uint32_t, kMaxLayers> collides_;
};

}  // namespace kiln
