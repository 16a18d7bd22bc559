#include "kiln/core/json_fault.h"

namespace kiln {

JsonParseFault parseFault(const std::string& text, const nlohmann::json::parse_error& error) {
    // nlohmann counts the bytes read, the offending one included.
    const std::size_t offset = std::min(error.byte > 0 ? error.byte - 1 : 0, text.size());
    JsonParseFault fault{1, 1, error.what()};
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++fault.line;
            fault.column = 1;
        } else {
            ++fault.column;
        }
    }
    // The colon is searched for from the end of the bracketed id; a message without one is kept
    // whole.
    const std::size_t bracket = fault.reason.find("] ");
    const std::size_t colon = fault.reason.find(": ", bracket == std::string::npos ? 0 : bracket);
    if (colon != std::string::npos) fault.reason = fault.reason.substr(colon + 2);
    return fault;
}

}  // namespace kiln
