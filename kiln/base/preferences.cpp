#include "kiln/base/preferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "kiln/base/json_fault.h"
#include "kiln/base/log.h"

namespace kiln {
namespace {

using Json = nlohmann::json;
using Contents = Preferences::Contents;

constexpr std::size_t kChunkSize = 4096;
// Doubles from here on round to infinity as floats. The file's shortest form of FLT_MAX,
// 3.4028235e+38, lies above FLT_MAX but below this.
constexpr double kFloatOverflow = 0x1.ffffffp+127;
// Symlinks followed to the file they name, as the system itself follows them.
constexpr int kMaxSymlinks = 40;

std::string errnoText(int error) {
    return std::strerror(error);
}

// A 32-bit int as the file may write it: a whole number, or a float with no fraction (4242.0,
// as a hand edit or another tool may leave it).
std::optional<int> readInt(const Json& value) {
    constexpr auto kLeast = std::numeric_limits<int>::min();
    constexpr auto kMost = std::numeric_limits<int>::max();
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(kMost)) return static_cast<int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= kLeast && v <= kMost) return static_cast<int>(v);
    } else if (value.is_number_float()) {
        const double v = value.get<double>();
        if (std::trunc(v) == v && v >= kLeast && v <= kMost) return static_cast<int>(v);
    }
    return std::nullopt;
}

// Fills `contents` from a parsed document; returns the first fault, or "" when the document has
// the right shape. Members besides "ints" and "floats" are kept as they are.
std::string readDocument(const Json& doc, Contents& contents) {
    if (!doc.is_object()) return "expected an object at the top level";
    if (auto it = doc.find("ints"); it != doc.end()) {
        if (!it->is_object()) return "/ints: expected an object";
        for (const auto& [key, value] : it->items()) {
            const std::optional<int> v = readInt(value);
            if (!v) return "/ints/" + jsonPointerToken(key) + ": expected a 32-bit integer";
            contents.ints[key] = *v;
        }
    }
    if (auto it = doc.find("floats"); it != doc.end()) {
        if (!it->is_object()) return "/floats: expected an object";
        for (const auto& [key, value] : it->items()) {
            double d = value.is_number() ? value.get<double>() : HUGE_VAL;
            if (!(std::fabs(d) < kFloatOverflow)) {
                return "/floats/" + jsonPointerToken(key) + ": expected a 32-bit float";
            }
            contents.floats[key] = static_cast<float>(d);
        }
    }
    Json others = Json::object();
    for (const auto& [key, value] : doc.items()) {
        if (key != "ints" && key != "floats") others[key] = value;
    }
    if (!others.empty()) contents.others = std::make_shared<const Json>(std::move(others));
    return {};
}

// One reading of the file, at load, before a save merges with it, or for storedInt.
struct FileRead {
    enum class Outcome { Missing, Read, Damaged, Unreadable };
    Outcome outcome = Outcome::Missing;
    Contents contents;
    std::string problem;                    // what is wrong, when damaged or unreadable
    std::vector<std::string> repeatedKeys;  // JSON pointers of keys given twice
};

FileRead readPreferencesFile(const std::filesystem::path& file) {
    FileRead read;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return read;
    if (ec || status.type() != std::filesystem::file_type::regular) {
        read.outcome = FileRead::Outcome::Unreadable;
        read.problem = ec ? ec.message() : "not a regular file";
        return read;
    }
    std::ifstream in(file, std::ios::binary);
    std::string content;
    if (in) content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        read.outcome = FileRead::Outcome::Unreadable;
        read.problem = errnoText(errno);
        return read;
    }
    JsonParseFault parseFault;
    const auto doc = parseJson(content, parseFault, &read.repeatedKeys);
    if (!doc) {
        read.outcome = FileRead::Outcome::Damaged;
        read.problem = "line " + std::to_string(parseFault.line) + ", column " +
                       std::to_string(parseFault.column) + ": " + parseFault.reason;
        return read;
    }
    read.problem = readDocument(*doc, read.contents);
    read.outcome = read.problem.empty() ? FileRead::Outcome::Read : FileRead::Outcome::Damaged;
    if (!read.problem.empty()) read.contents = {};
    return read;
}

// The double with the shortest decimal form that reads back as `value`, so the file shows 0.1
// rather than 0.10000000149011612.
double shortestDouble(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double d = value;
    if (ec == std::errc()) {
        double parsed = 0.0;
        auto result = std::from_chars(buffer, end, parsed);
        if (result.ec == std::errc() && static_cast<float>(parsed) == value) d = parsed;
    }
    return d;
}

std::string fileText(const Contents& contents) {
    Json doc = contents.others ? *contents.others : Json::object();
    doc["ints"] = Json::object();
    doc["floats"] = Json::object();
    for (const auto& [key, value] : contents.ints) doc["ints"][key] = value;
    for (const auto& [key, value] : contents.floats) doc["floats"][key] = shortestDouble(value);
    // Replace rather than throw on a name that is not valid UTF-8.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

template <class Map>
std::optional<typename Map::mapped_type> lookup(const Map& map, std::string_view key) {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

// Applies to `result` (the file as it is now) each change this copy made, from `stored` (the
// file as this copy last read or wrote it) to `mine`. A value only this copy changed takes its
// value; one that the file changed as well is settled by `settle(key, mine, theirs, stored)`;
// a value this copy removed goes.
template <class Map, class Settle>
void applyChanges(const Map& stored, const Map& mine, Map& result, Settle settle) {
    auto apply = [&](const std::string& key) {
        const auto before = lookup(stored, key);
        const auto now = lookup(mine, key);
        if (now == before) return;
        if (!now) {
            result.erase(key);
            return;
        }
        const auto theirs = lookup(result, key);
        result[key] = theirs == before ? *now : settle(key, *now, theirs, before);
    };
    for (const auto& entry : mine) apply(entry.first);
    for (const auto& entry : stored) {
        if (!mine.contains(entry.first)) apply(entry.first);
    }
}

Contents merged(const Contents& stored, const Contents& mine, Contents theirs,
                const std::map<std::string, Preferences::Merge, std::less<>>& merges) {
    using Merge = Preferences::Merge;
    applyChanges(
        stored.ints, mine.ints, theirs.ints,
        [&](const std::string& key, int now, std::optional<int> other, std::optional<int> before) {
            switch (lookup(merges, key).value_or(Merge::Latest)) {
                case Merge::Latest:
                    break;
                case Merge::Greatest:
                    return other ? std::max(now, *other) : now;
                case Merge::AddChanges: {
                    const std::int64_t sum =
                        std::int64_t{other.value_or(0)} + now - before.value_or(0);
                    return static_cast<int>(std::clamp<std::int64_t>(
                        sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
                }
            }
            return now;
        });
    applyChanges(stored.floats, mine.floats, theirs.floats,
                 [](const std::string&, float now, std::optional<float>, std::optional<float>) {
                     return now;
                 });
    return theirs;
}

// Where a save writes: the file itself, or the file a symlink in its place leads to (link by
// link), so that a player's link to a file kept elsewhere stays a link.
std::filesystem::path writeTarget(const std::filesystem::path& file) {
    std::filesystem::path target = file;
    for (int link = 0; link < kMaxSymlinks; ++link) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) break;
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// Closes the descriptor however the write ends, also when afterChunk throws.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// The save lock of one preferences file, held while it is merged and written: "<file>.lock"
// beside it, locked with flock so that the lock ends with the process however it ends. A lock
// file the game cannot write (read-only, another user's) is locked through a read-only handle.
class SaveLock {
public:
    enum class State { Held, Busy, Unavailable };

    explicit SaveLock(const std::filesystem::path& file) : file_(file) {
        file_ += ".lock";
        fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            const int error = errno;
            fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd_ < 0) {
                problem_ = errnoText(error);
                return;
            }
        }
        // Another copy of the game holds it for the few milliseconds a save takes.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                state_ = State::Held;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                problem_ = errnoText(errno);
                return;
            }
            ::usleep(kPauseMicroseconds);
        }
        state_ = State::Busy;
    }
    ~SaveLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    State state() const { return state_; }
    const std::filesystem::path& file() const { return file_; }
    // Why the lock is unavailable.
    const std::string& problem() const { return problem_; }

private:
    static constexpr int kAttempts = 200;
    static constexpr useconds_t kPauseMicroseconds = 10'000;  // two seconds in all
    std::filesystem::path file_;
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string problem_;
};

// Removes the temporary files of saves that never finished ("<name>.tmp.XXXXXX" beside the
// file). Only called under the save lock, when no other save can be writing one.
void removeUnfinishedSaves(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp.";
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                         std::string& error, const std::function<void(std::size_t)>& afterChunk) {
    // A name of this save's own, so that two writers never share a half-written file.
    std::string tempName = path.string() + ".tmp.XXXXXX";
    auto fail = [&](const std::string& step, int code) {
        error = step + ": " + errnoText(code);
        return false;
    };
    auto failAndRemove = [&](const std::string& step) {
        int code = errno;
        ::unlink(tempName.c_str());
        return fail(step, code);
    };

    FileDescriptor fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (fd.get() < 0) return fail("cannot create " + tempName, errno);
    if (::fchmod(fd.get(), 0644) != 0) return failAndRemove("chmod");
    std::size_t written = 0;
    while (written < content.size()) {
        std::size_t chunk = std::min(kChunkSize, content.size() - written);
        if (!writeAll(fd.get(), content.data() + written, chunk)) return failAndRemove("write");
        written += chunk;
        if (afterChunk) afterChunk(written);
    }
    if (::fsync(fd.get()) != 0) return failAndRemove("fsync");
    if (fd.close() != 0) return failAndRemove("close");
    if (::rename(tempName.c_str(), path.c_str()) != 0) return failAndRemove("rename");

    // Make the rename itself durable; a failure here leaves a complete file either way.
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

Preferences::~Preferences() {
    if (inUseLock_ >= 0) ::close(inUseLock_);
}

void Preferences::load() {
    FileRead read = readPreferencesFile(file_);
    switch (read.outcome) {
        case FileRead::Outcome::Missing:
            return;
        case FileRead::Outcome::Unreadable:
            keepInMemory("cannot read the preferences file " + file_.string() + ": " +
                         read.problem);
            return;
        case FileRead::Outcome::Damaged:
            if (!setAside(read.problem, "starting from defaults")) {
                keepInMemory("the preferences file " + file_.string() + " is damaged (" +
                             read.problem + ") and could not be set aside");
            }
            return;
        case FileRead::Outcome::Read:
            break;
    }
    for (const std::string& key : read.repeatedKeys) {
        log::warning(file_.string() + ": " + key +
                     ": the key is given more than once; the last one counts");
    }
    stored_ = std::move(read.contents);
    values_ = stored_;
}

bool Preferences::setAside(const std::string& fault, std::string_view goingOn) {
    // A symlinked file is set aside beside its target, which a save then writes anew.
    const std::filesystem::path damaged = writeTarget(file_);
    std::filesystem::path aside = damaged;
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(damaged, aside, ec);
    if (ec) return false;
    log::warning("the preferences file " + file_.string() + " is damaged (" + fault +
                 "); set aside as " + aside.string() + "; " + std::string(goingOn));
    return true;
}
void Preferences::keepInMemory(const std::string& problem) {
    inMemoryOnly_ = true;
    log::warning(problem + "; starting from defaults, and nothing will be saved over it");
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
    return lookup(values_.ints, key).value_or(defaultValue);
}

float Preferences::getFloat(std::string_view key, float defaultValue) const {
    return lookup(values_.floats, key).value_or(defaultValue);
}

void Preferences::setInt(std::string_view key, int value) {
    values_.ints.insert_or_assign(std::string(key), value);
}

void Preferences::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        log::warning("preference \"" + std::string(key) + "\" not set: " + std::to_string(value) +
                     " cannot be stored");
        return;
    }
    values_.floats.insert_or_assign(std::string(key), value);
}

bool Preferences::hasKey(std::string_view key) const {
    return values_.ints.contains(key) || values_.floats.contains(key);
}

void Preferences::deleteKey(std::string_view key) {
    if (auto it = values_.ints.find(key); it != values_.ints.end()) values_.ints.erase(it);
    if (auto it = values_.floats.find(key); it != values_.floats.end()) values_.floats.erase(it);
}

void Preferences::deleteAll() {
    values_.ints.clear();
    values_.floats.clear();
}

void Preferences::setMerge(std::string_view key, Merge merge) {
    merges_.insert_or_assign(std::string(key), merge);
}

bool Preferences::shareWithOtherCopies() {
    if (inUseLock_ >= 0) return false;
    std::filesystem::path marker = file_;
    marker += ".in-use";
    inUseLock_ = ::open(marker.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (inUseLock_ < 0) inUseLock_ = ::open(marker.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a notice: without the marker the saves merge all the same.
    if (inUseLock_ < 0) return false;
    const bool alone = ::flock(inUseLock_, LOCK_EX | LOCK_NB) == 0;
    ::flock(inUseLock_, LOCK_SH);
    if (alone) return false;
    log::warning("another copy of the game is using " + file_.string() +
                 "; the saves of both are merged, keeping the greater progress");
    return true;
}

bool Preferences::save() {
    return save({});
}

bool Preferences::fail(const std::string& problem) {
    log::error(problem);
    saveError_ = problem;
    return false;
}

bool Preferences::save(const std::function<void(std::size_t)>& afterChunk) {
    // The file is there but could not be read: writing over it would lose the player's
    // progress. Load said so once; saves stay in memory.
    if (inMemoryOnly_) {
        saveError_ = "the preferences file " + file_.string() + " could not be read at start";
        return false;
    }
    saveError_.clear();
    if (!dirty()) return true;
    const std::string cannotSave = "cannot save " + file_.string() + ": ";
    if (file_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) return fail(cannotSave + "cannot create its folder: " + ec.message());
    }
    const SaveLock lock(file_);
    if (lock.state() == SaveLock::State::Busy) {
        return fail(cannotSave + "another copy of the game is saving it; this save is skipped");
    }
    if (lock.state() == SaveLock::State::Unavailable && !lockWarned_) {
        lockWarned_ = true;
        log::warning("the save lock " + lock.file().string() + " cannot be used (" +
                     lock.problem() + "); saves of " + file_.string() + " go on without it");
    }
    const std::filesystem::path target = writeTarget(file_);
    if (lock.state() == SaveLock::State::Held) removeUnfinishedSaves(target);

    // What another copy may have saved since this one last read or wrote the file.
    FileRead now = readPreferencesFile(file_);
    Contents theirs;
    switch (now.outcome) {
        case FileRead::Outcome::Missing:
            break;
        case FileRead::Outcome::Read:
            theirs = std::move(now.contents);
            break;
        case FileRead::Outcome::Damaged:
            if (!setAside(now.problem, "this save writes it anew")) {
                return fail(cannotSave + "it is damaged (" + now.problem +
                            ") and cannot be set aside");
            }
            theirs = stored_;
            break;
        case FileRead::Outcome::Unreadable:
            return fail(cannotSave + "it cannot be read to merge with: " + now.problem);
    }
    Contents result = merged(stored_, values_, std::move(theirs), merges_);
    std::string error;
    if (!writeFileAtomically(target, fileText(result), error, afterChunk)) {
        return fail(cannotSave + error);
    }
    values_ = result;
    stored_ = std::move(result);
    return true;
}

bool Preferences::dirty() const {
    return values_.ints != stored_.ints || values_.floats != stored_.floats;
}

const std::string& Preferences::saveError() const {
    return saveError_;
}

int Preferences::storedInt(std::string_view key, int defaultValue) const {
    const FileRead read = readPreferencesFile(file_);
    if (read.outcome != FileRead::Outcome::Read) return defaultValue;
    return lookup(read.contents.ints, key).value_or(defaultValue);
}

const std::filesystem::path& Preferences::file() const {
    return file_;
}

}  // namespace kiln
