// The orbel executable's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kiln/core/log.h"

struct CommandLine {
    std::string assetsDir;   // --assets DIR
    bool headless = false;   // --headless: no window
    bool demo = false;       // --demo: the engine's demo scene instead of the game
    std::string scene;       // --scene NAME: a scene of assets/scenes/ instead of the main one
    int frames = -1;         // --frames N: stop after N frames (-1: run until closed)
    std::string screenshot;  // --screenshot FILE
    kiln::LogLevel consoleLevel = kiln::LogLevel::Info;  // --log-level info|warning|error
    std::uint32_t seed = 5489u;                          // --seed N
    bool help = false;
};

// The parsed arguments, or nothing with `error` set.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error);

extern const char* const kUsage;
