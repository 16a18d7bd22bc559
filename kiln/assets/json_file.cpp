#include "kiln/assets/json_file.h"

#include <fstream>
#include <sstream>

namespace kiln {

std::pair<int, int> lineAndColumn(const std::string& text, std::size_t offset) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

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
        // nlohmann counts the byte after the offending one.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        const auto [line, column] = lineAndColumn(text, at);
        std::string what = e.what();
        const auto colon = what.rfind(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        error = displayName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                what;
        return std::nullopt;
    }
}

}  // namespace kiln
