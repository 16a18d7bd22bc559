/*
 * Turns a folder into one pack image and serves files back out of such an image. packFolder
 * gathers and sorts the paths, reads all contents, then writes the list followed by the bytes.
 * makePackSource goes through the whole list before it builds a PackSource, whose open relies on
 * those checks and does no bounds checks of its own. Paths are normalised both when the index is
 * filled and when it is searched, so different spellings of a path meet at one key.
 */
#include "kiln/assets/asset_pack.h"

#include <SDL_rwops.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

#include "kiln/assets/asset_path.h"
#include "kiln/assets/asset_reader.h"

namespace kiln {

namespace fs = std::filesystem;

namespace {

// Listed as single characters so that there is no closing zero and sizeof is exactly 8.
constexpr char kMagic[8] = {'K', 'I', 'L', 'N', 'P', 'A', 'C', 'K'};

// "scenes/./main.json", "scenes//main.json" and "scenes/" spell "scenes/main.json" and "scenes",
// as they do in a folder.
std::string normalPath(std::string_view path) {
    // Works on the spelling alone, without touching the disk. lexically_normal keeps a trailing
    // slash, so the loop after it takes that off.
    std::string result = fs::path(path).lexically_normal().generic_string();
    while (!result.empty() && result.back() == '/') result.pop_back();
    return result;
}

// SDL's memory streams refuse an empty block: an empty file gets a stream that has nothing.
SDL_RWops* emptyStream() {
    // All five callbacks must be set, since SDL calls them without a check.
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = [](SDL_RWops*) -> Sint64 { return 0; };
    // Start, current position and end are all 0 here, so the origin does not matter and only
    // offset 0 can be reached.
    stream->seek = [](SDL_RWops*, Sint64 offset, int) -> Sint64 { return offset == 0 ? 0 : -1; };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    // The stream was allocated on its own, so closing it has to free it.
    stream->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

// Lowest byte first, whatever the machine's own order: 300 in 4 bytes becomes 44, 1, 0, 0.
void putNumber(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads the image front to back; every read checks that the bytes are there.
class ImageCursor {
public:
    // Keeps a reference, so the image must stay alive and unmoved while the cursor reads.
    explicit ImageCursor(const std::vector<std::uint8_t>& image) : image_(image) {}

    bool number(std::uint64_t& out, int bytes) {
        // at_ never passes the end, so the subtraction cannot wrap. With 10 bytes and at_ at 8,
        // asking for 4 fails, and neither at_ nor out changes.
        if (image_.size() - at_ < static_cast<std::size_t>(bytes)) return false;
        out = 0;
        for (int i = 0; i < bytes; ++i) {
            // Widened before the shift, because a byte would otherwise be promoted to int, too
            // narrow for the upper bytes of a u64.
            out |= static_cast<std::uint64_t>(image_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
        }
        at_ += static_cast<std::size_t>(bytes);
        return true;
    }
    bool text(std::string& out, std::uint64_t length) {
        // The length comes from the image itself, so it is compared with what is left before a
        // string of that size is made.
        if (image_.size() - at_ < length) return false;
        out.assign(reinterpret_cast<const char*>(image_.data() + at_),
                   static_cast<std::size_t>(length));
        at_ += static_cast<std::size_t>(length);
        return true;
    }

private:
    const std::vector<std::uint8_t>& image_;
    std::size_t at_ = 0;
};

// Owns the image and an index into it. Streams from open read image_ in place, without a copy, so
// they must not be used after the source is gone.
class PackSource : public AssetSource {
public:
    // Holds positions rather than pointers, so an entry stays valid when the image vector is
    // moved.
    struct Entry {
        std::size_t offset;
        std::size_t size;
    };

    PackSource(std::vector<std::uint8_t> image, std::map<std::string, Entry, std::less<>> entries)
        : image_(std::move(image)), entries_(std::move(entries)) {}

    SDL_RWops* open(std::string_view path, std::string& error) const override {
        const auto found = entries_.find(normalPath(path));
        if (found == entries_.end()) {
            error = assetDisplayName(path) +
                    (isFolder(path) ? ": is a folder, not a file" : ": no such file");
            return nullptr;
        }
        // The cast to int loses nothing, because makePackSource refuses sizes above kMaxFile.
        SDL_RWops* stream = found->second.size == 0
                                ? emptyStream()
                                : SDL_RWFromConstMem(image_.data() + found->second.offset,
                                                     static_cast<int>(found->second.size));
        if (!stream) error = assetDisplayName(path) + ": cannot be read";
        return stream;
    }

    bool isFile(std::string_view path) const override {
        return entries_.find(normalPath(path)) != entries_.end();
    }

    // The map is sorted, so keys with one prefix stand together and the result is already in
    // order. The added slash keeps neighbours out: for "scenes", the walk starts at "scenes/a" and
    // stops at "scenes2/c".
    std::vector<std::string> files(std::string_view folder) const override {
        const std::string prefix = normalPath(folder) + "/";
        std::vector<std::string> found;
        for (auto it = entries_.lower_bound(prefix);
             it != entries_.end() && it->first.starts_with(prefix); ++it) {
            found.push_back(it->first);
        }
        return found;
    }

private:
    // The index has no entries for folders; a folder exists only as the start of some file's path,
    // so the first key at or after the prefix settles it.
    bool isFolder(std::string_view path) const {
        const std::string prefix = normalPath(path) + "/";
        const auto it = entries_.lower_bound(prefix);
        return it != entries_.end() && it->first.starts_with(prefix);
    }

    std::vector<std::uint8_t> image_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> packFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = folder.string() + ": no such folder";
        return std::nullopt;
    }
    const fs::path root = fs::weakly_canonical(folder, ec);
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            paths.push_back(it->path().lexically_relative(root).generic_string());
        }
    }
    // A failed step ends the walk above, and is reported here rather than leaving a pack with
    // files missing.
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Directory order is unspecified; sorting lets the same files give the same image.
    std::sort(paths.begin(), paths.end());

    std::vector<std::vector<std::uint8_t>> contents;
    for (const std::string& path : paths) {
        // The walk also lists links to files, and this refuses those that lead out of the folder.
        const auto file = resolveAssetPath(root, path, error);
        if (!file) return std::nullopt;
        std::ifstream in(*file, std::ios::binary);
        if (!in) {
            error = assetDisplayName(path) + ": cannot be read";
            return std::nullopt;
        }
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Offsets count from the image's start, so the list's full size must be known before the first
    // is written. Files "a.txt" and "b.txt" need 12 + 2 * 25 = 62 bytes; if the first holds 10
    // bytes, their offsets are 62 and 72.
    std::size_t headerSize = sizeof kMagic + 4;
    for (const std::string& path : paths) headerSize += 4 + path.size() + 8 + 8;
    std::vector<std::uint8_t> image(kMagic, kMagic + sizeof kMagic);
    putNumber(image, paths.size(), 4);
    std::uint64_t offset = headerSize;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        putNumber(image, paths[i].size(), 4);
        image.insert(image.end(), paths[i].begin(), paths[i].end());
        putNumber(image, offset, 8);
        putNumber(image, contents[i].size(), 8);
        offset += contents[i].size();
    }
    // Must follow the order of the list, as the offsets were summed in that order.
    for (const auto& bytes : contents) image.insert(image.end(), bytes.begin(), bytes.end());
    return image;
}

std::shared_ptr<const AssetSource> makePackSource(std::vector<std::uint8_t> image,
                                                  const std::string& name, std::string& error) {
    auto fail = [&](const std::string& problem) {
        error = name + ": " + problem;
        return nullptr;
    };
    // The size is tested first so that memcmp cannot read past a short image.
    if (image.size() < sizeof kMagic || std::memcmp(image.data(), kMagic, sizeof kMagic) != 0) {
        return fail("not an asset pack");
    }
    // SDL's memory streams take an int size.
    constexpr std::uint64_t kMaxFile = 0x7FFFFFFF;
    ImageCursor cursor(image);
    std::uint64_t skipped = 0;
    std::uint64_t count = 0;
    if (!cursor.number(skipped, 8) || !cursor.number(count, 4)) return fail("cut short");
    std::map<std::string, PackSource::Entry, std::less<>> entries;
    // The count reserves nothing; one that is too large simply runs out of bytes and fails.
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string where = "file " + std::to_string(i);
        std::uint64_t length = 0;
        std::string path;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        if (!cursor.number(length, 4) || !cursor.text(path, length) || !cursor.number(offset, 8) ||
            !cursor.number(size, 8)) {
            return fail(where + ": the list of files is cut short");
        }
        std::string pathError;
        // Checks the path as written, before normalPath could fold a ".." part away.
        if (!checkAssetPath(path, pathError)) return fail(where + ": " + pathError);
        // Comparing with the bytes left avoids offset + size, which could wrap. In a 100-byte
        // image, offset 90 with size 20 fails as 20 > 10, while offset 100 with size 0 passes.
        if (offset > image.size() || size > image.size() - offset || size > kMaxFile) {
            return fail(where + " (" + path + "): its bytes lie outside the pack");
        }
        // The key is the normal path, so "a//b" and "a/b" count as the same file.
        if (!entries.emplace(normalPath(path), PackSource::Entry{offset, size}).second) {
            return fail(where + " (" + path + "): the path is in the pack twice");
        }
    }
    // The cursor refers to the image moved from here, so nothing may be read through it
    // afterwards.
    return std::make_shared<PackSource>(std::move(image), std::move(entries));
}

}  // namespace kiln
