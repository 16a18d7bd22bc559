// What the fuzz targets share: a scratch folder for readers that only take files, and quiet logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// A folder of this process's own, created on first use and removed at exit.
const std::filesystem::path& scratchFolder();

// Writes the input to `file` (creating its folder), replacing what was there.
void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

// Nearly every input is refused with a log line: printing them all would slow the run tenfold.
void silenceLog();

// The game's own assets folder, read-only, for the templates, textures and meshes inputs name.
std::filesystem::path gameAssets();

}  // namespace fuzz
