// The engine's log: info, warning and error lines to the console (from a chosen level up) and to
// an optional file (every line). Safe to call from any thread; lines never interleave.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kiln {

enum class LogLevel { Info, Warning, Error };

namespace log {

// Writes one line. `text` should not end in a newline; the sinks add it.
void write(LogLevel level, std::string_view text);
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);

// The console (stderr) prints lines at or above `minimum`, as "[info] text", "[warning] text",
// "[error] text". Default: Info. Captures and the file sink ignore it.
void setConsoleLevel(LogLevel minimum);
LogLevel consoleLevel();

// "info", "warning" or "error", in any letter case; anything else gives `fallback`.
LogLevel parseLevel(std::string_view name, LogLevel fallback);
// "info", "warning" or "error".
std::string_view levelName(LogLevel level);

// Appends every later line, of any level, to `file`, flushed per line; replaces an open file
// sink. Creates the parent folder if missing. On failure: false, one error line, no file sink.
bool openFile(const std::filesystem::path& file);
void closeFile();

}  // namespace log

// Records every line written while it is alive, whatever the console level (for tests).
// Captures nest: each live one records. Create and destroy it on the same thread.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Not synchronised with writers: read it when no other thread is logging.
    const std::vector<Line>& lines() const;
    // Lines whose text equals `text` exactly.
    std::size_t count(std::string_view text) const;
    bool contains(std::string_view text) const;
    // Lines whose text contains `fragment`.
    std::size_t countContaining(std::string_view fragment) const;
    // Lines of `level`.
    std::size_t countLevel(LogLevel level) const;
    std::vector<std::string> texts() const;
    void clear();

private:
    friend void log::write(LogLevel level, std::string_view text);
    std::vector<Line> lines_;
};

}  // namespace kiln
