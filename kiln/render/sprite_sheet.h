// SpriteSheet: a PNG sliced into sprites by a small JSON file beside it.
//
//   { "image": "tick-icon.png",                       (relative to the JSON file)
//     "grid": { "columns": 8, "rows": 4, "count": 30 },   (row by row from the top-left), or
//     "sprites": [ { "name": "tick", "rect": [x, y, w, h], "pivot": [0.5, 0.5] } ] }
//
// Rectangles count pixels from the image's top-left corner, as image editors show them.
// Grid sprites are named "<sheet>_<index>".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/render/sprite.h"

namespace kiln {

class AssetReader;

class SpriteSheet {
public:
    // Reads the JSON at an asset path and its image. On bad data: nullptr and one error line
    // naming the file and the JSON path of the problem.
    static std::shared_ptr<SpriteSheet> load(const AssetReader& assets, std::string_view jsonPath);
    // The sheet of a resource name: `assets/resources/<name>.json`, or, with no JSON, the whole
    // of `assets/resources/<name>.png` as one sprite. Missing: nullptr, one error.
    static std::shared_ptr<SpriteSheet> loadResource(const AssetReader& assets,
                                                     std::string_view name);

    const std::string& name() const { return name_; }
    const std::vector<Sprite>& sprites() const { return sprites_; }
    // The sprite of that name, or nullptr.
    const Sprite* find(std::string_view spriteName) const;

private:
    std::string name_;
    std::vector<Sprite> sprites_;
};

}  // namespace kiln
