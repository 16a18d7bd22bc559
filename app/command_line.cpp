/*
 * Turns the program's arguments into a checked CommandLine, or into a text to print and an exit
 * code. CLI11 checks each option's value on its own while parsing, writing most of them straight
 * into the CommandLine and a few as raw text. The raw texts are converted next, and only then are
 * options that contradict each other looked for. The checkers share one convention: an empty
 * string means all is well, anything else is the message for the player.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// Starts with a space because it is appended directly to a message.
constexpr const char* kHint = " (orbel --help lists the options)";

// "1280x720" into pixels, each side between 1 and 16384; an error message when it is not one.
std::string readSize(const std::string& text, glm::ivec2& size) {
    // The first x splits the text: in 1280x720 it is at 4, so the sides are characters 0 to 4 and
    // 5 to 8. A second x ends up in the height and is refused there.
    const std::size_t x = text.find('x');
    auto side = [&](std::size_t from, std::size_t to, int& out) {
        const auto [end, problem] = std::from_chars(text.data() + from, text.data() + to, out);
        // from_chars stops at the first character that is no digit, so the end must be compared
        // too, or 720p would pass as 720. An empty side, as in x720, is already an error.
        return problem == std::errc() && end == text.data() + to && out >= 1 && out <= 16384;
    };
    if (x == std::string::npos || !side(0, x, size.x) || !side(x + 1, text.size(), size.y)) {
        return "expects WIDTHxHEIGHT in pixels (1 to 16384 each), like 1280x720, not '" + text +
               "'";
    }
    return {};
}

// Only the verdict counts here and the size read is dropped; convert() reads the text again to
// keep it.
std::string checkSize(const std::string& text) {
    glm::ivec2 size;
    return readSize(text, size);
}

// A whole number from `least` to `most`, in words a player reads.
CLI::Validator wholeNumber(long long least, long long most) {
    // The bounds are captured by value because the validator outlives this call: CLI11 keeps it
    // with the option and runs it while parsing.
    return CLI::Validator(
        [least, most](const std::string& text) -> std::string {
            long long value = 0;
            const auto [end, problem] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            // A number too large for long long comes back as an error instead of wrapping round.
            // Spaces and a leading plus sign are refused as well, since from_chars takes neither.
            if (problem == std::errc() && end == text.data() + text.size() && value >= least &&
                value <= most) {
                return {};
            }
            return "expects a whole number from " + std::to_string(least) + " to " +
                   std::to_string(most) + ", not '" + text + "'";
        },
        "");
}

// A name, not a path: nothing outside assets/scenes/ can be opened.
std::string checkSceneName(const std::string& text) {
    // Neither a dot nor a slash is in the list, so ../other fails at its first character. The
    // empty name needs its own test because it holds no wrong character to find.
    const bool plainName = !text.empty() && text.find_first_not_of(
                                                "abcdefghijklmnopqrstuvwxyz"
                                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "0123456789_-") == std::string::npos;
    if (plainName) return {};
    return "expects a scene name of letters, digits, _ and -, not '" + text + "'";
}

// A file or folder to write: an empty name would quietly mean no file at all.
std::string checkNamed(const std::string& text) {
    return text.empty() ? "expects a file or folder name, not an empty one" : std::string();
}

// Texts of options that become something else once read.
struct RawOptions {
    // Empty when --size was not given; a given empty text cannot get this far, since checkSize()
    // refuses it.
    std::string size;
    // Either empty or exactly two words, the seconds and then the folder.
    std::vector<std::string> screenshotEvery;
    std::string logLevel = "info";
};

// One line per option, in the order --help lists them. A new option is one more line here (and a
// field of CommandLine).
void declareOptions(CLI::App& app, CommandLine& line, RawOptions& raw) {
    // clang-format off
    app.add_option("--assets", line.assetsDir, "the assets folder (default: the one built with the game)")->option_text("DIR")->check(CLI::ExistingDirectory);
    app.add_option("--scene", line.scene, "open assets/scenes/NAME.json instead of the main scene")->option_text("NAME")->check(checkSceneName);
    app.add_flag("--demo", line.demo, "show the engine's demo scene instead of the game");
    app.add_flag("--check-assets", line.checkAssets, "load every scene, template, material, animation, font, picture, sound and mesh, print each problem with its file (and JSON path), and exit (1 on any problem)");
    app.add_option("--level", line.startLevel, "start at level N as the screen numbers it (saved as the level reached)")->option_text("N")->check(wholeNumber(1, 1'000'000));
    app.add_option("--data-dir", line.dataDir, "where preferences, analytics and the log go (default: the user's data folder)")->option_text("DIR")->check(checkNamed);
    app.add_flag("--headless", line.headless, "draw offscreen, with no window");
    app.add_flag("--no-render", line.noRender, "no window and no drawing at all");
    app.add_option("--size", raw.size, "window or offscreen frame size in pixels (default 1280x720)")->option_text("WxH")->check(checkSize);
    app.add_flag("--fullscreen", line.fullscreen, "open the window full screen (F11 toggles)");
    app.add_flag("--gles", line.gles, "draw through OpenGL ES 3.0, as phones do, instead of OpenGL 3.3 core");
    app.add_option("--screenshot", line.screenshot, "write the last frame to a PNG file")->option_text("FILE")->check(checkNamed);
    // The count of 2 is what lets convert() read both words without checking the length. The words
    // have no check here, so convert() does that too.
    app.add_option("--screenshot-every", raw.screenshotEvery, "write a PNG into DIR every SECONDS of game time")->option_text("SECONDS DIR")->expected(2);
    app.add_flag("--autoplay", line.autoplay, "the autopilot plays, through the same input as a player");
    app.add_option("--autoplay-gates", line.autoplayGates, "how the autopilot picks the gate of a row: the best one (default) or always the leftmost, a plainly wrong player")->option_text("best|leftmost")->check(CLI::IsMember({"best", "leftmost"}));
    app.add_option("--record", line.recordFile, "record the input of every frame to FILE")->option_text("FILE")->check(checkNamed);
    app.add_option("--replay", line.replayFile, "play the input recorded in FILE instead of the player's")->option_text("FILE")->check(CLI::ExistingFile);
    app.add_option("--frames", line.frames, "stop after N frames")->option_text("N")->check(wholeNumber(0, INT_MAX));
    app.add_option("--levels", line.levels, "stop once N levels have ended, won or lost")->option_text("N")->check(wholeNumber(1, INT_MAX));
    app.add_flag("--fixed-dt", line.fixedDt, "every frame lasts 1/60 s of game time, as fast as the machine runs (always so without a window)");
    app.add_option("--seed", line.seed, "seed of the random numbers")->option_text("N")->check(wholeNumber(0, UINT32_MAX));
    app.add_option("--report", line.reportFile, "write a JSON report of the run to FILE at the end")->option_text("FILE")->check(checkNamed);
    app.add_option("--log-level", raw.logLevel, "the least level of faults shown on the console (default info); the game's progress lines show only at info")->option_text("info|warning|error")->check(CLI::IsMember({"info", "warning", "error"}));
    // clang-format on
}

// The raw texts into the command line; an error message for a bad one.
std::string convert(const RawOptions& raw, CommandLine& line) {
    // The message can be dropped because checkSize() has passed the same text. Without --size the
    // default in `line` stays.
    if (!raw.size.empty()) readSize(raw.size, line.size);
    if (!raw.screenshotEvery.empty()) {
        const std::string& seconds = raw.screenshotEvery[0];
        char* end = nullptr;
        line.screenshotEvery = std::strtof(seconds.c_str(), &end);
        // Both bounds are written as negated comparisons so that nan, which strtof accepts, is
        // refused: every comparison with it is false. The test of `end` refuses trailing text such
        // as 5s.
        if (seconds.empty() || *end != '\0' || !(line.screenshotEvery >= 0.01f) ||
            !(line.screenshotEvery <= 1e6f)) {
            return "--screenshot-every: expects from 0.01 to 1000000 seconds, not '" + seconds +
                   "'";
        }
        line.screenshotDir = raw.screenshotEvery[1];
        // Calls the checker with an empty name just to get its wording, so both places say the
        // same.
        if (line.screenshotDir.empty()) return "--screenshot-every: " + checkNamed({});
    }
    line.consoleLevel = kiln::log::parseLevel(raw.logLevel, kiln::LogLevel::Info);
    return {};
}

// Pairs of options that cannot go together, with the reason given.
std::string checkCombinations(const CommandLine& line) {
    // The first clash found is the one reported; the others show up only once it is resolved.
    if (line.autoplay && !line.replayFile.empty()) {
        return "--autoplay and --replay both play the game; choose one";
    }
    // Goes by the value, not by whether the option was given: naming best without --autoplay
    // passes.
    if (line.autoplayGates != "best" && !line.autoplay) {
        return "--autoplay-gates tells the autopilot how to play; it needs --autoplay";
    }
    // Without the first test, a run with neither option would fail, as two empty names are equal.
    if (!line.recordFile.empty() && line.recordFile == line.replayFile) {
        return "--record would write over the recording --replay plays";
    }
    if (line.headless && line.noRender) {
        return "--headless draws offscreen and --no-render draws nothing; choose one";
    }
    // Covers both kinds of screenshot; the folder is known here only because convert() has run
    // before.
    if (line.noRender && (!line.screenshot.empty() || !line.screenshotDir.empty())) {
        return "screenshots need drawing; they cannot go with --no-render";
    }
    if (line.fullscreen && line.windowless()) {
        return "--fullscreen needs a window; it cannot go with --headless or --no-render";
    }
    return {};
}

}  // namespace

const char* orbelVersion() {
    return ORBEL_VERSION;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    // Declared before `app`, which holds references to the fields of both and writes through them
    // during the parse.
    CommandLine line;
    RawOptions raw;

    CLI::App app("Orbel: guide a glass ball down the track, gather coloured balls.", "orbel");
    app.set_version_flag("--version", std::string("orbel ") + ORBEL_VERSION);
    app.get_formatter()->column_width(34);
    app.footer(
        "Exit codes: 0 done, 1 the run failed, 2 a bad argument, 3 no display to open the "
        "window on, 4 progress or settings not saved, 128 + N stopped by signal N (SIGINT, "
        "SIGTERM).");
    declareOptions(app, line, raw);

    // The parser takes words off the back of the vector, so the first argument must come last.
    // This form of parse does not skip a program name, so `arguments` must hold only what follows
    // it.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());  // as CLI11 takes them
    ParsedCommandLine parsed;
    // The requests for help and version are themselves kinds of ParseError in CLI11, so they must
    // be caught first, or --help would end as a bad argument with code 2.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        parsed.text = app.help();
        return parsed;
    } catch (const CLI::CallForVersion&) {
        parsed.text = std::string("orbel ") + ORBEL_VERSION + "\n";
        return parsed;
    } catch (const CLI::ParseError& error) {
        parsed.exitCode = 2;
        parsed.text = error.what() + std::string(kHint);
        return parsed;
    }
    // The conversion must come first, since the check of combinations reads the screenshot folder
    // it fills in. It also works on complete values only if the conversion found no problem.
    std::string problem = convert(raw, line);
    if (problem.empty()) problem = checkCombinations(line);
    if (!problem.empty()) {
        parsed.exitCode = 2;
        parsed.text = problem + kHint;
        return parsed;
    }
    // Handed over only when everything has passed; on the earlier returns the caller gets just the
    // text, with exit code 2 where an argument was bad.
    parsed.line = line;
    return parsed;
}
