/*
 * Parses a JSON file given by a plain filesystem path, not through an asset reader, and reports a
 * failure as one line that begins with the caller's display name.
 */
#include "kiln/assets/json_file.h"

#include <fstream>
#include <sstream>

#include "kiln/core/json_fault.h"

namespace kiln {

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file,
                                           const std::string& displayName, std::string& error) {
    std::error_code ec;
    const auto type = std::filesystem::status(file, ec).type();
    if (type == std::filesystem::file_type::not_found) {
        error = displayName + ": no such file";
        return std::nullopt;
    }
    if (type == std::filesystem::file_type::directory) {
        error = displayName + ": is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    // `ec` still holds the result of the status call above, so a path whose type could not be
    // determined is refused here.
    if (ec || !in) {
        error = displayName + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    JsonParseFault fault;
    auto json = parseJson(text, fault);
    if (!json) error = describeFault(displayName, fault);
    return json;
}

}  // namespace kiln
