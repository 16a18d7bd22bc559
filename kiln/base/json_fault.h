// The one place JSON text becomes a document. Every failure nlohmann can report — syntax errors,
// numbers beyond double range, nesting deeper than the game's readers are built for — comes back
// as a fault with a line and column, never as an exception.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiln {

// Deeper documents are refused: the readers walk them recursively, and no game file comes near.
inline constexpr int kMaxJsonDepth = 100;

struct JsonParseFault {
    int line = 1;        // 1-based
    int column = 1;      // 1-based
    std::string reason;  // what is wrong, without a position prefix
};

// The document, or nothing with `fault` filled in. A key repeated within one object keeps its last
// value; when `repeatedKeys` is given, the JSON pointer of each repetition is added to it
// ("/ints/currentLevel").
std::optional<nlohmann::json> parseJson(std::string_view text, JsonParseFault& fault,
                                        std::vector<std::string>* repeatedKeys = nullptr);

// One member name as a JSON pointer token: "~" becomes "~0" and "/" becomes "~1".
std::string jsonPointerToken(std::string_view name);

// "<displayName>:<line>:<column>: <reason>", the form every file error takes.
std::string describeFault(const std::string& displayName, const JsonParseFault& fault);

}  // namespace kiln
