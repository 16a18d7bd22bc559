// The orbel executable's command line: what a run should do, read from its arguments.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kiln/base/log.h"

struct CommandLine {
    // What to run.
    std::string assetsDir;  // --assets DIR
    std::string scene;      // --scene NAME: a scene of assets/scenes/ instead of the main one
    bool demo = false;      // --demo: the engine's demo scene instead of the game
    int startLevel = 0;     // --level N: the level to start at, as the screen numbers them; 0 keeps
                            // the saved one
    std::string dataDir;    // --data-dir DIR: preferences, analytics and log; empty: the user's

    // Instead of a run: every scene and template loaded and each problem reported.
    bool checkAssets = false;  // --check-assets

    // How to show it.
    bool headless = false;         // --headless: drawn offscreen, no window
    bool noRender = false;         // --no-render: no window and no GL at all
    glm::ivec2 size{1280, 720};    // --size WxH
    bool fullscreen = false;       // --fullscreen
    bool gles = false;             // --gles: OpenGL ES 3.0 as on phones (their default anyway)
    std::string screenshot;        // --screenshot FILE: the last frame
    float screenshotEvery = 0.0f;  // --screenshot-every SECONDS DIR: game seconds between shots
    std::string screenshotDir;     //   ... and the folder they go to

    // Who plays and for how long.
    bool autoplay = false;               // --autoplay: the autopilot plays
    std::string autoplayGates = "best";  // --autoplay-gates best|leftmost: how it picks gates
    std::string recordFile;              // --record FILE: the player's input, frame by frame
    std::string replayFile;      // --replay FILE: plays a recorded input instead of the player
    int frames = -1;             // --frames N: stop after N frames (-1: run until closed)
    int levels = 0;              // --levels N: stop once N levels have ended (0: no limit)
    bool fixedDt = false;        // --fixed-dt: every frame lasts 1/60 s of game time
    std::uint32_t seed = 5489u;  // --seed N

    // What to tell.
    std::string reportFile;                              // --report FILE (JSON)
    kiln::LogLevel consoleLevel = kiln::LogLevel::Info;  // --log-level info|warning|error

    // Runs without a window: offscreen or with no GL at all.
    bool windowless() const { return headless || noRender; }
};

// The outcome of reading the arguments: a command line to run, or a text to print and the exit
// code to leave with (0 after --help and --version on stdout, 2 after a bad argument, whose
// one-line message goes to stderr).
struct ParsedCommandLine {
    std::optional<CommandLine> line;
    int exitCode = 0;
    std::string text;
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The game's version, from the build.
const char* orbelVersion();
