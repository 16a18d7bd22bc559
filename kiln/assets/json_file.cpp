#include "kiln/assets/json_file.h"

#include <fstream>
#include <sstream>

#include "kiln/core/json_fault.h"

namespace kiln {

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file,
                                           const std::string& displayName, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = displayName + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        const JsonParseFault fault = parseFault(text, e);
        error = displayName + ":" + std::to_string(fault.line) + ":" +
                std::to_string(fault.column) + ": " + fault.reason;
        return std::nullopt;
    }
}

}  // namespace kiln
