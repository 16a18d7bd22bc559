// How the game's log lines write numbers.
#pragma once

#include <charconv>
#include <string>

// The shortest text that reads back as the same float: 2, 0.5, 4.6000004.
inline std::string generalFormat(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}
