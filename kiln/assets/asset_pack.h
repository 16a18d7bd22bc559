// Asset packs: every file of an assets folder in one image, as a phone's app package holds them.
// tools/pack_assets writes a pack file; AssetReader::fromPackFile serves it from memory.
//
// The image, all numbers little-endian:
//   "KILNPACK"                                   8 bytes
//   file count                                   u32
//   per file: path length (u32), the asset path (UTF-8, "/" between folders),
//             offset of its bytes from the image's start (u64), their length (u64)
//   the files' bytes
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kiln {

class AssetSource;

// The image of every file below `folder`, or nothing with `error` set when a file cannot be read
// or a link leads out of the folder.
std::optional<std::vector<std::uint8_t>> packFolder(const std::filesystem::path& folder,
                                                    std::string& error);

// A source serving the files of `image`. Nothing, with `error` naming `name`, when the image is
// cut short, has an entry outside it, a path that leaves assets/, or a path twice.
std::shared_ptr<const AssetSource> makePackSource(std::vector<std::uint8_t> image,
                                                  const std::string& name, std::string& error);

}  // namespace kiln
