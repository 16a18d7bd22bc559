// Asset paths: files named relative to the assets/ folder. A path can never leave that folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kiln {

// Whether `relative` names a file inside assets/ by its spelling alone: not empty, not absolute,
// no backslash and no ".." part; otherwise false with `error` set.
bool checkAssetPath(std::string_view relative, std::string& error);

// The file under `assetsRoot` named by `relative` ("textures/crack1.png"), or nothing with
// `error` set when the name is empty, absolute, climbs out with "..", or leads outside the
// folder through a link. The file need not exist.
std::optional<std::filesystem::path> resolveAssetPath(const std::filesystem::path& assetsRoot,
                                                      std::string_view relative,
                                                      std::string& error);

// How a file is named in messages: "assets/" + its path below the assets folder.
std::string assetDisplayName(std::string_view relative);

}  // namespace kiln
