// Asset paths: files named relative to the assets/ folder. A path can never leave that folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kiln {

// The file under `assetsRoot` named by `relative` ("textures/crack1.png"), or nothing with
// `error` set when the name is empty, absolute, climbs out with "..", or leads outside the
// folder through a link. The file need not exist.
std::optional<std::filesystem::path> resolveAssetPath(const std::filesystem::path& assetsRoot,
                                                      std::string_view relative,
                                                      std::string& error);

// How a file is named in messages: "assets/" + its path below the assets folder.
std::string assetDisplayName(std::string_view relative);

}  // namespace kiln
