// Where a JSON parse error happened, as people count: nlohmann reports a byte offset.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace kiln {

struct JsonParseFault {
    int line;            // 1-based
    int column;          // 1-based
    std::string reason;  // nlohmann's message without its own position prefix
};

JsonParseFault parseFault(const std::string& text, const nlohmann::json::parse_error& error);

}  // namespace kiln
