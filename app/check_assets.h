// `orbel --check-assets`: every scene and template of the game loaded as a level load would,
// with the project settings, every material and every animator controller, and every font,
// picture, sound and mesh read as the game reads it; each problem is reported with its file (and
// JSON path), so that a broken asset is found before anyone plays it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "kiln/assets/asset_reader.h"

struct AssetCheck {
    int scenes = 0;
    int templates = 0;
    int materials = 0;
    int animations = 0;
    int fonts = 0;
    int pictures = 0;
    int sounds = 0;
    int meshes = 0;
    // One line per problem, "assets/<file>: <JSON path>: <what is wrong>", in the order found.
    std::vector<std::string> problems;
};

// Reads everything under assets/scenes/, assets/templates/, assets/materials/ and
// assets/animations/ (with all they reference: templates, materials, meshes, sprites, fonts),
// and every font (.ttf), picture (.png), sound (.wav) and mesh (.obj) in the folders that hold
// them. The component types must be registered first.
AssetCheck checkAssets(const kiln::AssetReader& assets);

// Prints each problem on its own line and then a summary; 0 when there were none, 1 otherwise.
int runAssetCheck(const kiln::AssetReader& assets, std::ostream& out);
