#include "app/command_line.h"

#include <charconv>

const char* const kUsage =
    "usage: orbel [options]\n"
    "  --headless          run without a window\n"
    "  --demo              show the engine's demo scene instead of the game\n"
    "  --scene NAME        open assets/scenes/NAME.json instead of the main scene\n"
    "  --frames N          stop after N frames\n"
    "  --screenshot FILE   write the last frame to a PNG file\n"
    "  --assets DIR        the assets folder (default: the one built with the game)\n"
    "  --log-level LEVEL   info, warning or error on the console (default info)\n"
    "  --seed N            seed of the random numbers\n"
    "  --help              this text\n";

namespace {
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), out);
    return problem == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= arguments.size()) {
                error = option + " needs a value";
                return nullptr;
            }
            return &arguments[++i];
        };
        if (option == "--headless") {
            line.headless = true;
        } else if (option == "--demo") {
            line.demo = true;
        } else if (option == "--help" || option == "-h") {
            line.help = true;
        } else if (option == "--frames") {
            const std::string* text = value();
            if (!text) return std::nullopt;
            if (!parseNumber(*text, line.frames) || line.frames < 0) {
                error = "--frames expects a whole number of frames, not '" + *text + "'";
                return std::nullopt;
            }
        } else if (option == "--seed") {
            const std::string* text = value();
            if (!text) return std::nullopt;
            if (!parseNumber(*text, line.seed)) {
                error = "--seed expects a whole number, not '" + *text + "'";
                return std::nullopt;
            }
        } else if (option == "--scene") {
            const std::string* text = value();
            if (!text) return std::nullopt;
            // A name, not a path: nothing outside assets/scenes/ can be opened.
            const bool plainName = !text->empty() && text->find_first_not_of(
                                                         "abcdefghijklmnopqrstuvwxyz"
                                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                         "0123456789_-") == std::string::npos;
            if (!plainName) {
                error =
                    "--scene expects a scene name of letters, digits, _ and -, not '" + *text + "'";
                return std::nullopt;
            }
            line.scene = *text;
        } else if (option == "--screenshot") {
            const std::string* text = value();
            if (!text) return std::nullopt;
            line.screenshot = *text;
        } else if (option == "--assets") {
            const std::string* text = value();
            if (!text) return std::nullopt;
            line.assetsDir = *text;
        } else if (option == "--log-level") {
            const std::string* text = value();
            if (!text) return std::nullopt;
            if (*text != "info" && *text != "warning" && *text != "error") {
                error = "--log-level expects info, warning or error, not '" + *text + "'";
                return std::nullopt;
            }
            line.consoleLevel = kiln::log::parseLevel(*text, kiln::LogLevel::Info);
        } else {
            error = "unknown option '" + option + "'";
            return std::nullopt;
        }
    }
    return line;
}
