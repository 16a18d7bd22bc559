/*
 * Formats each log line once and passes it to up to three places: stderr, an append-only file and
 * every live LogCapture. The sinks and their settings sit in one process-wide state behind a
 * single mutex, which write holds while it delivers a line, so lines keep one order everywhere.
 * The file sink checks free disk space before each line, moves a full file aside and closes itself
 * when it can't go on. That mutex is not recursive, so code that holds it must hand a message back
 * to be logged after the release, as appendToFile does.
 */
#include "kiln/base/log.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>

namespace kiln {
namespace {

struct LogState {
    // Guards every other member. Nothing that runs under it may call log::write or the functions
    // built on it, which would lock it a second time.
    std::mutex mutex;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
    std::filesystem::path filePath;
    std::ofstream file;
    // Counted up from the size found at opening, so the file's size is not asked for again at each
    // line.
    std::uintmax_t fileBytes = 0;
    std::uintmax_t fileKeepsFree = log::kFileKeepsFree;
    // Not owned: each capture adds itself when built and takes itself out when destroyed.
    std::vector<LogCapture*> captures;
};

// Built on first use, never destroyed, so that logging from static destructors stays safe.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

// The first kMaxLineBytes of a long line, backed up to the start of a UTF-8 character.
std::string cutLine(std::string_view text) {
    // The text must be longer than kMaxLineBytes, or text[end] would read past it. That byte is
    // the first one cut; while it continues a character, the cut moves back. With a two-byte
    // character at 4095 and 4096, a text of 5000 bytes keeps 4095 and reports 905 cut.
    std::size_t end = log::kMaxLineBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size() - end) +
           " more bytes cut)";
}

std::string formatLine(LogLevel level, std::string_view text, LogChannel channel) {
    std::string line;
    // The longest frame, "[warning progress] " and the newline, takes 20 bytes, so the line is
    // built without growing again.
    line.reserve(text.size() + 21);
    line += '[';
    line += log::levelName(level);
    if (channel == LogChannel::Progress) line += " progress";
    line += "] ";
    line += text;
    line += '\n';
    return line;
}

// The file gets a timestamp too, since it collects the lines of many runs.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S ", &local);
    return std::string(buffer, n);
}

// Opens the log file for appending, first moving a file that is already full to "<file>.1".
// A rotation that fails (say, a read-only folder) only means the file keeps growing.
std::ofstream openTrimmed(const std::filesystem::path& file, std::uintmax_t& bytes) {
    std::error_code ec;
    bytes = std::filesystem::file_size(file, ec);
    // A missing file ends up here too and counts as empty.
    if (ec) bytes = 0;
    if (bytes >= log::kMaxFileBytes) {
        std::filesystem::path older = file;
        older += ".1";
        std::filesystem::rename(file, older, ec);
        // Only a move that worked resets the count. Otherwise it stays at the limit or above, and
        // appendToFile tries the move again after the next line it writes.
        if (!ec) bytes = 0;
    }
    return std::ofstream(file, std::ios::out | std::ios::app);
}

// Whether the disk of `file` has `keepFree` bytes free; a disk that cannot be asked counts as
// roomy, and a failed write then stops the file.
bool roomFor(const std::filesystem::path& file, std::uintmax_t keepFree) {
    // A bare file name has an empty parent path, which statvfs could not look up.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0) return true;
    return static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize >= keepFree;
}

std::string tooLittleRoom(std::uintmax_t keepFree) {
    return "its disk has less than " + std::to_string(keepFree / 1024) +
           " KB free, kept for the game's saves";
}

// Appends one line to the open file sink; the warning to give when the file stops instead.
std::string appendToFile(LogState& s, const std::string& line) {
    // Runs with the mutex held, so the warning is returned to write instead of being logged here.
    std::string stopped;
    if (!roomFor(s.filePath, s.fileKeepsFree)) {
        stopped = tooLittleRoom(s.fileKeepsFree);
    } else {
        const std::string stamped = timestamp() + line;
        s.file << stamped;
        s.file.flush();
        // The stamp counts too, since it takes room in the file as well.
        s.fileBytes += stamped.size();
        if (!s.file) {
            stopped = "it cannot be written";
        } else if (s.fileBytes >= log::kMaxFileBytes) {
            s.file.close();
            s.file = openTrimmed(s.filePath, s.fileBytes);
        }
    }
    if (stopped.empty()) return {};
    // Once closed, the file gets no more lines, even if room comes back, until openFile is called
    // again.
    s.file.close();
    return "the log file " + s.filePath.string() + " stops here: " + stopped;
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view text, LogChannel channel) {
    LogState& s = state();
    std::string cut;
    if (text.size() > kMaxLineBytes) {
        // The view now points into `cut`, which is declared outside this block so that it lives
        // until the captures have copied the text.
        cut = cutLine(text);
        text = cut;
    }
    const std::string line = formatLine(level, text, channel);
    std::string stopped;
    {
        std::lock_guard lock(s.mutex);
        // Relies on LogLevel running from Info up to Error. With the console at Warning, an error
        // fault is shown but an error progress line is not.
        const bool shown = channel == LogChannel::Fault ? level >= s.consoleLevel
                                                        : s.consoleLevel == LogLevel::Info;
        if (s.consoleEnabled && shown) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fflush(stderr);
        }
        if (s.file.is_open()) stopped = appendToFile(s, line);
        for (LogCapture* capture : s.captures) {
            // Captures keep the text without its level tag or newline, but already cut to length.
            capture->lines_.push_back({level, std::string(text), channel});
        }
    }
    // The file is closed by now: the warning goes to the console and the captures.
    if (!stopped.empty()) warning(stopped);
}

void info(std::string_view text) {
    write(LogLevel::Info, text);
}
void warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void error(std::string_view text) {
    write(LogLevel::Error, text);
}
void progress(LogLevel level, std::string_view text) {
    write(level, text, LogChannel::Progress);
}

void setConsoleLevel(LogLevel minimum) {
    std::lock_guard lock(state().mutex);
    state().consoleLevel = minimum;
}

LogLevel consoleLevel() {
    std::lock_guard lock(state().mutex);
    return state().consoleLevel;
}

void setConsoleEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().consoleEnabled = enabled;
}

LogLevel parseLevel(std::string_view name, LogLevel fallback) {
    std::string lower(name);
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (lower == levelName(level)) return level;
    }
    return fallback;
}

std::string_view levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

bool openFile(const std::filesystem::path& file, std::uintmax_t keepFree) {
    // Closing first means that a failure below leaves no file sink, and that the messages about it
    // don't go to the old file.
    closeFile();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // If the folder could not be made, the room check is skipped and the open is still tried;
    // should that fail, the error line gives the folder's fault as the reason.
    if (!ec && !roomFor(file, keepFree)) {
        warning("the log file " + file.string() + " is not written: " + tooLittleRoom(keepFree));
        return false;
    }
    std::uintmax_t bytes = 0;
    std::ofstream stream = openTrimmed(file, bytes);
    if (!stream) {
        error("cannot open the log file " + file.string() +
              (ec ? ": " + ec.message() : std::string()));
        return false;
    }
    // Locked only now, because the warning and error above take the same mutex.
    std::lock_guard lock(state().mutex);
    state().file = std::move(stream);
    state().filePath = file;
    state().fileBytes = bytes;
    state().fileKeepsFree = keepFree;
    return true;
}

void closeFile() {
    std::lock_guard lock(state().mutex);
    if (state().file.is_open()) state().file.close();
}

}  // namespace log

LogCapture::LogCapture() {
    std::lock_guard lock(state().mutex);
    state().captures.push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a line being delivered, so write never holds a pointer to a capture that is gone.
    std::lock_guard lock(state().mutex);
    auto& captures = state().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

// The reference is to the live list: a line logged later may move the elements, and clear()
// empties it.
const std::vector<LogCapture::Line>& LogCapture::lines() const {
    return lines_;
}

std::size_t LogCapture::count(std::string_view text) const {
    // A line cut for length matches only in its cut form.
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const Line& line) { return line.text == text; }));
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

std::size_t LogCapture::countContaining(std::string_view fragment) const {
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(),
        [&](const Line& line) { return line.text.find(fragment) != std::string::npos; }));
}

std::size_t LogCapture::countLevel(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const Line& line) { return line.level == level; }));
}

std::size_t LogCapture::countFaults(LogLevel minimum) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
            // With one info, one warning and one error fault and one error progress line, a
            // minimum of Warning gives 2.
            return line.channel == LogChannel::Fault && line.level >= minimum;
        }));
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> result;
    result.reserve(lines_.size());
    for (const Line& line : lines_) result.push_back(line.text);
    return result;
}

void LogCapture::clear() {
    // The capture stays registered and goes on recording.
    lines_.clear();
}

}  // namespace kiln
