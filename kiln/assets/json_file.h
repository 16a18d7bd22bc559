// Reading JSON asset files, with every fault given as line and column.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kiln {

// The parsed file, or nothing with `error` set to "<displayName>:<line>:<column>: <problem>"
// (or "<displayName>: <problem>" when the file is missing, a folder or unreadable).
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file,
                                           const std::string& displayName, std::string& error);

}  // namespace kiln
