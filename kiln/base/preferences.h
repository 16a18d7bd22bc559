// Named integers and floats kept in one JSON file, which several copies of the game may share.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace kiln {

// The file reads {"ints": {name: int}, "floats": {name: number}}; other top-level members (a
// later version's, say) are written back as they were read. An int and a float with the same
// name are two separate entries: getFloat of a name that only has an int gives the default.
//
// Two copies of the game may run on one file at once. A save writes only when something
// changed, and then merges under a lock: it reads the file again, keeps whatever another copy
// saved since this one last read or wrote it, and adds this copy's own changes. Where both
// changed the same int, its merge rule decides; by default this copy's value wins.
//
// Not thread-safe.
class Preferences {
public:
    // How a save joins this copy's change of an int with another copy's change of the same int.
    enum class Merge {
        Latest,      // this copy's value
        Greatest,    // the greater of the two: a level reached never goes back
        AddChanges,  // the other copy's value plus this copy's change: money both collected
    };

    // Loads `file` now. Missing file: empty. Damaged file (unparsable JSON or the wrong shape):
    // renamed aside to "<file>.damaged" (replacing an older one), one warning line naming the
    // file and the fault, and the preferences start empty. A file that is there but cannot be
    // read (or set aside) is never written over: the preferences start empty, live in memory
    // only, and one warning says so. A key given twice warns once per repetition; the last one
    // counts. An int written as a whole float (4242.0) reads as that int.
    explicit Preferences(std::filesystem::path file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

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
    // The rule for the int `key` when this copy and another both changed it (Latest until set).
    void setMerge(std::string_view key, Merge merge);

    // Marks the file as used by this copy of the game for the preferences' lifetime (a shared
    // lock on "<file>.in-use"). When another copy uses it already, one warning says so; true then.
    bool shareWithOtherCopies();

    // Writes the changes made since the file was last read or written, if any, merged with the
    // file as it is now. The file is replaced atomically (a temporary file of its own, then a
    // rename), through a symlink to its target, creating its folder if missing. It is written
    // under a save lock ("<file>.lock") that another copy holds for the moment of its own save:
    // a save waits up to two seconds for it, then fails. A lock that cannot be opened at all
    // warns once, saying why, and saves go on without it. On failure: false, one line, the
    // previous file intact, the changes kept for the next save. Always false when the file could
    // not be read at load.
    bool save();
    // The same, passing `afterChunk` on to writeFileAtomically (test seam).
    bool save(const std::function<void(std::size_t)>& afterChunk);
    // Holds values the file does not (setting a value it already has is no change).
    bool dirty() const;
    // Why the last save failed, or "" when it succeeded or none was tried.
    const std::string& saveError() const;
    // An int as the file holds it now, read afresh (another copy may have saved since);
    // `defaultValue` when the file or the int is missing or cannot be read.
    int storedInt(std::string_view key, int defaultValue = 0) const;
    const std::filesystem::path& file() const;

    // The values of one file: the named ints and floats, and the other top-level members.
    struct Contents {
        std::map<std::string, int, std::less<>> ints;
        std::map<std::string, float, std::less<>> floats;
        std::shared_ptr<const nlohmann::json> others;  // an object; null when there are none
    };

private:
    void load();
    // Renames a damaged file aside to "<file>.damaged" with one warning that ends in `goingOn`;
    // false when it cannot be moved.
    bool setAside(const std::string& fault, std::string_view goingOn);
    void keepInMemory(const std::string& problem);
    bool fail(const std::string& problem);

    std::filesystem::path file_;
    Contents values_;
    // What the file held when this copy last read or wrote it: the changes to save are the
    // differences from it.
    Contents stored_;
    std::map<std::string, Merge, std::less<>> merges_;
    std::string saveError_;
    bool inMemoryOnly_ = false;
    bool lockWarned_ = false;
    int inUseLock_ = -1;
};

// Writes `content` to a temporary file of its own ("<path>.tmp.XXXXXX") in the same folder,
// flushes and fsyncs it, then renames it over `path`, so that `path` holds either its old or its
// new content, never a mix, even with several writers at once.
// `afterChunk(bytesWrittenSoFar)` runs after each 4096-byte chunk (test seam: throwing from it
// stands for a crash mid-write; the exception propagates, the temp file may stay behind, `path`
// is untouched). On an I/O error: false, with `error` saying which step failed and why.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                         std::string& error,
                         const std::function<void(std::size_t)>& afterChunk = {});

}  // namespace kiln
