// Named integers and floats kept in one JSON file, written atomically on every save.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kiln {

// An int and a float with the same name are two separate entries: getFloat of a name that only
// has an int gives the default. The file reads {"ints": {name: int}, "floats": {name: number}}.
// Not thread-safe.
class Preferences {
public:
    // Loads `file` now. Missing file: empty. Damaged file (unparsable JSON or the wrong shape):
    // renamed aside to "<file>.damaged" (replacing an older one), one warning line naming the
    // file and the fault, and the preferences start empty. A file that is there but cannot be
    // read (or set aside) is never written over: the preferences start empty, live in memory
    // only, and one warning says so.
    explicit Preferences(std::filesystem::path file);

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    void setInt(std::string_view key, int value);
    // NaN and infinities cannot be stored in JSON: such a value is refused with a warning line.
    void setFloat(std::string_view key, float value);
    // True when the name has an int, a float, or both.
    bool hasKey(std::string_view key) const;
    // Removes the int and the float of that name.
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the whole file atomically, creating its folder if missing, under a save lock
    // ("<file>.lock") that a second copy of the game waits for up to two seconds; then it skips
    // its save with one warning. On failure: false, one line, the previous file intact. Always
    // false, quietly, when the file could not be read at load.
    bool save();
    // The same, passing `afterChunk` on to writeFileAtomically (test seam).
    bool save(const std::function<void(std::size_t)>& afterChunk);
    // Changed since the last load or successful save (setting a value it already has is no change).
    bool dirty() const;
    const std::filesystem::path& file() const;

private:
    void load();
    void setAside(const std::string& fault);
    void keepInMemory(const std::string& problem);

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    bool dirty_ = false;
    bool inMemoryOnly_ = false;
};

// Writes `content` to a temporary file of its own ("<path>.tmp.XXXXXX") in the same folder,
// flushes and fsyncs it, then renames it over `path`, so that `path` holds either its old or its
// new content, never a mix, even with several writers at once.
// `afterChunk(bytesWrittenSoFar)` runs after each 4096-byte chunk (test seam: throwing from it
// stands for a crash mid-write; the exception propagates, the temp file may stay behind, `path`
// is untouched). Returns false, with one error line, on I/O errors.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                         const std::function<void(std::size_t)>& afterChunk = {});

}  // namespace kiln
