#include "kiln/base/preferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "kiln/base/json_fault.h"
#include "kiln/base/log.h"

namespace kiln {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kChunkSize = 4096;
// Doubles from here on round to infinity as floats. The file's shortest form of FLT_MAX,
// 3.4028235e+38, lies above FLT_MAX but below this.
constexpr double kFloatOverflow = 0x1.ffffffp+127;

std::string pointerToken(const std::string& key) {
    std::string token;
    for (char c : key) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

// Fills `ints` and `floats` from a parsed document; returns the first fault, or "" when the
// document has the right shape. Unknown top-level members are ignored, for later versions.
std::string readDocument(const Json& doc, std::map<std::string, int, std::less<>>& ints,
                         std::map<std::string, float, std::less<>>& floats) {
    if (!doc.is_object()) return "expected an object at the top level";
    if (auto it = doc.find("ints"); it != doc.end()) {
        if (!it->is_object()) return "/ints: expected an object";
        for (const auto& [key, value] : it->items()) {
            bool fits = false;
            if (value.is_number_unsigned()) {
                fits = value.get<std::uint64_t>() <=
                       static_cast<std::uint64_t>(std::numeric_limits<int>::max());
            } else if (value.is_number_integer()) {
                auto v = value.get<std::int64_t>();
                fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
            }
            if (!fits) return "/ints/" + pointerToken(key) + ": expected a 32-bit integer";
            ints[key] = value.get<int>();
        }
    }
    if (auto it = doc.find("floats"); it != doc.end()) {
        if (!it->is_object()) return "/floats: expected an object";
        for (const auto& [key, value] : it->items()) {
            double d = value.is_number() ? value.get<double>() : HUGE_VAL;
            if (!(std::fabs(d) < kFloatOverflow)) {
                return "/floats/" + pointerToken(key) + ": expected a 32-bit float";
            }
            floats[key] = static_cast<float>(d);
        }
    }
    return {};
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

std::string errnoText(int error) {
    return std::strerror(error);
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

// The save lock of one preferences file, held while it is written: "<file>.lock" beside it,
// locked with flock so that the lock ends with the process however it ends.
class SaveLock {
public:
    explicit SaveLock(const std::filesystem::path& file) {
        std::filesystem::path lockFile = file;
        lockFile += ".lock";
        fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        // Another copy of the game holds it for the few milliseconds a save takes.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return;
            ::usleep(kPauseMicroseconds);
        }
    }
    ~SaveLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    bool held() const { return held_; }

private:
    static constexpr int kAttempts = 200;
    static constexpr useconds_t kPauseMicroseconds = 10'000;  // two seconds in all
    int fd_ = -1;
    bool held_ = false;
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
                         const std::function<void(std::size_t)>& afterChunk) {
    // A name of this save's own, so that two writers never share a half-written file.
    std::string tempName = path.string() + ".tmp.XXXXXX";
    auto fail = [&](const std::string& step, int error) {
        log::error("cannot save " + path.string() + ": " + step + ": " + errnoText(error));
        return false;
    };
    auto failAndRemove = [&](const std::string& step) {
        int error = errno;
        ::unlink(tempName.c_str());
        return fail(step, error);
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

void Preferences::load() {
    std::error_code ec;
    auto status = std::filesystem::status(file_, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;
    if (ec || status.type() != std::filesystem::file_type::regular) {
        keepInMemory("cannot read the preferences file " + file_.string() + ": " +
                     (ec ? ec.message() : "not a regular file"));
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::string content;
    if (in) content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        keepInMemory("cannot read the preferences file " + file_.string());
        return;
    }

    JsonParseFault parseFault;
    const auto doc = parseJson(content, parseFault);
    if (!doc) {
        setAside("line " + std::to_string(parseFault.line) + ", column " +
                 std::to_string(parseFault.column) + ": " + parseFault.reason);
        return;
    }
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    if (std::string fault = readDocument(*doc, ints, floats); !fault.empty()) {
        setAside(fault);
        return;
    }
    ints_ = std::move(ints);
    floats_ = std::move(floats);
}

void Preferences::setAside(const std::string& fault) {
    std::filesystem::path aside = file_;
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    const std::string damaged =
        "the preferences file " + file_.string() + " is damaged (" + fault + ")";
    if (ec) {
        keepInMemory(damaged + " and could not be set aside (" + ec.message() + ")");
        return;
    }
    log::warning(damaged + "; set aside as " + aside.string() + "; starting from defaults");
}

void Preferences::keepInMemory(const std::string& problem) {
    inMemoryOnly_ = true;
    log::warning(problem + "; starting from defaults, and nothing will be saved over it");
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? defaultValue : it->second;
}

float Preferences::getFloat(std::string_view key, float defaultValue) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? defaultValue : it->second;
}

void Preferences::setInt(std::string_view key, int value) {
    auto [it, added] = ints_.try_emplace(std::string(key), value);
    if (added || it->second != value) dirty_ = true;
    it->second = value;
}

void Preferences::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        log::warning("preference \"" + std::string(key) + "\" not set: " + std::to_string(value) +
                     " cannot be stored");
        return;
    }
    auto [it, added] = floats_.try_emplace(std::string(key), value);
    if (added || it->second != value) dirty_ = true;
    it->second = value;
}

bool Preferences::hasKey(std::string_view key) const {
    return ints_.find(key) != ints_.end() || floats_.find(key) != floats_.end();
}

void Preferences::deleteKey(std::string_view key) {
    if (auto it = ints_.find(key); it != ints_.end()) {
        ints_.erase(it);
        dirty_ = true;
    }
    if (auto it = floats_.find(key); it != floats_.end()) {
        floats_.erase(it);
        dirty_ = true;
    }
}

void Preferences::deleteAll() {
    if (ints_.empty() && floats_.empty()) return;
    ints_.clear();
    floats_.clear();
    dirty_ = true;
}

bool Preferences::save() {
    return save({});
}

bool Preferences::save(const std::function<void(std::size_t)>& afterChunk) {
    Json doc = {{"ints", Json::object()}, {"floats", Json::object()}};
    for (const auto& [key, value] : ints_) doc["ints"][key] = value;
    for (const auto& [key, value] : floats_) doc["floats"][key] = shortestDouble(value);
    // Replace rather than throw on a name that is not valid UTF-8.
    std::string content = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

    // The file is there but could not be read: writing over it would lose the player's
    // progress. Load said so once; saves stay in memory.
    if (inMemoryOnly_) return false;
    if (file_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) {
            log::error("cannot save " + file_.string() +
                       ": cannot create its folder: " + ec.message());
            return false;
        }
    }
    const SaveLock lock(file_);
    if (!lock.held()) {
        log::warning("cannot save " + file_.string() +
                     ": another copy of the game is saving it; this save is skipped");
        return false;
    }
    removeUnfinishedSaves(file_);
    if (!writeFileAtomically(file_, content, afterChunk)) return false;
    dirty_ = false;
    return true;
}

bool Preferences::dirty() const {
    return dirty_;
}

const std::filesystem::path& Preferences::file() const {
    return file_;
}

}  // namespace kiln
