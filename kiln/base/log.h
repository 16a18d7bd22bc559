// The engine's log: info, warning and error lines to the console (from a chosen level up) and to
// an optional file (every line). Safe to call from any thread; lines never interleave.
//
// Two channels share it. Faults are what went wrong: a console filtered to warnings or errors shows
// them and nothing else, so a clean run prints nothing there. Progress lines are the game's own
// running commentary ("LOADED", "IS WON?: True"): its design writes them at a level of their own,
// often error, and they keep it, but they are tagged "<level> progress" and reach the console only
// when it shows everything (info), and the file always.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kiln {

enum class LogLevel { Info, Warning, Error };
enum class LogChannel { Fault, Progress };

namespace log {

// Lines longer than this are cut at a character boundary and end in "... (N more bytes cut)":
// a damaged file may hold one huge token, and a line is for reading.
inline constexpr std::size_t kMaxLineBytes = 4096;

// Writes one line, cut to kMaxLineBytes for every sink. `text` should not end in a newline; the
// sinks add it.
void write(LogLevel level, std::string_view text, LogChannel channel = LogChannel::Fault);
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
// A progress line of the game's design, at the level its design gives it.
void progress(LogLevel level, std::string_view text);

// The console (stderr) prints faults at or above `minimum`, as "[info] text", "[warning] text",
// "[error] text", and progress lines ("[error progress] text") only when `minimum` is Info.
// Default: Info. Captures and the file sink ignore it.
void setConsoleLevel(LogLevel minimum);
LogLevel consoleLevel();
// Turns console lines of every level off or back on (fuzzing, where nearly every input is refused
// with a line). Captures and the file sink still get every line.
void setConsoleEnabled(bool enabled);

// "info", "warning" or "error", in any letter case; anything else gives `fallback`.
LogLevel parseLevel(std::string_view name, LogLevel fallback);
// "info", "warning" or "error".
std::string_view levelName(LogLevel level);

// Appends every later line, of any level, to `file`, flushed per line; replaces an open file
// sink. Creates the parent folder if missing. On failure: false, one error line, no file sink.
// The file stays under about kMaxFileBytes: when it grows past that, at opening or while
// writing, it becomes "<file>.1" (replacing the older copy) and a new file starts.
// The log is the first to give up room on a full disk, before the game's saves: while its disk
// has less than `keepFree` bytes free the file takes no lines (false at opening), and a file
// that cannot be written stops; one warning says so, and the console goes on.
inline constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
inline constexpr std::uintmax_t kFileKeepsFree = 1024 * 1024;
bool openFile(const std::filesystem::path& file, std::uintmax_t keepFree = kFileKeepsFree);
void closeFile();

}  // namespace log

// Records every line written while it is alive, whatever the console level (for tests).
// Captures nest: each live one records. Create and destroy it on the same thread.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
        LogChannel channel = LogChannel::Fault;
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
    // Faults (not progress lines) of `level` or above.
    std::size_t countFaults(LogLevel minimum) const;
    std::vector<std::string> texts() const;
    void clear();

private:
    friend void log::write(LogLevel level, std::string_view text, LogChannel channel);
    std::vector<Line> lines_;
};

}  // namespace kiln
