/*
 * Reads asset files whole, as text or as JSON, from a folder or a pack behind one interface.
 * AssetReader checks a path's spelling and then hands it to its source, which finds the file and
 * returns a stream. read drains and closes that stream, readText builds on read and readJson on
 * readText, so a failure at the bottom comes up as an empty result with its message unchanged.
 */
#include "kiln/assets/asset_reader.h"

#include <SDL_error.h>
#include <SDL_rwops.h>

#include <algorithm>

#include "kiln/assets/asset_pack.h"
#include "kiln/assets/asset_path.h"
#include "kiln/base/json_fault.h"

namespace kiln {

namespace fs = std::filesystem;

namespace {

// The files of a folder on disk. Paths are resolved inside it, links leading out refused.
class FolderSource : public AssetSource {
public:
    // An empty root is allowed and means that there are no files: open reports it, isFile gives
    // false and files gives an empty list.
    explicit FolderSource(fs::path root) : root_(std::move(root)) {}

    SDL_RWops* open(std::string_view path, std::string& error) const override {
        const std::string display = assetDisplayName(path);
        if (root_.empty()) {
            error = display + ": no assets folder to read it from";
            return nullptr;
        }
        const auto file = resolveAssetPath(root_, path, error);
        if (!file) {
            // resolveAssetPath leaves the reason in error; the file's name is put in front of it
            // here.
            error = display + ": " + error;
            return nullptr;
        }
        std::error_code ec;
        // status follows links, so the type is that of the target. Passing ec makes a failure show
        // in the type instead of throwing.
        const auto type = fs::status(*file, ec).type();
        if (type == fs::file_type::not_found) {
            error = display + ": no such file";
            return nullptr;
        }
        if (type == fs::file_type::directory) {
            error = display + ": is a folder, not a file";
            return nullptr;
        }
        SDL_RWops* stream = SDL_RWFromFile(file->c_str(), "rb");
        if (!stream) error = display + ": cannot be read (" + SDL_GetError() + ")";
        return stream;
    }

    bool isFile(std::string_view path) const override {
        std::string error;
        // The root is tested first, so an empty one never reaches resolveAssetPath. The reason for
        // a refusal is dropped, as the caller asks only yes or no.
        const auto file = root_.empty() ? std::nullopt : resolveAssetPath(root_, path, error);
        std::error_code ec;
        return file && fs::is_regular_file(*file, ec);
    }

    std::vector<std::string> files(std::string_view folder) const override {
        std::vector<std::string> found;
        std::string error;
        const auto dir = root_.empty() ? std::nullopt : resolveAssetPath(root_, folder, error);
        std::error_code ec;
        if (!dir || !fs::is_directory(*dir, ec)) return found;
        const fs::path root = fs::weakly_canonical(root_, ec);
        for (auto it = fs::recursive_directory_iterator(*dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec)) {
                // Names are relative to the assets root, not to the folder asked for, so "scenes"
                // yields "scenes/main.json", which can be passed straight to open.
                found.push_back(it->path().lexically_relative(root).generic_string());
            }
        }
        // The directory walk has no set order, while AssetSource promises a sorted list.
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    fs::path root_;
};

}  // namespace

AssetReader::AssetReader(fs::path folder)
    : source_(std::make_shared<FolderSource>(std::move(folder))) {}

// The source must not be null, since the methods call through it without a check.
AssetReader::AssetReader(std::shared_ptr<const AssetSource> source) : source_(std::move(source)) {}

std::optional<AssetReader> AssetReader::fromPackImage(std::vector<std::uint8_t> image,
                                                      const std::string& name, std::string& error) {
    // The image is moved along rather than copied, and makePackSource fills in error when it
    // refuses it.
    auto source = makePackSource(std::move(image), name, error);
    if (!source) return std::nullopt;
    return AssetReader(std::move(source));
}

std::optional<AssetReader> AssetReader::fromPackFile(const fs::path& file, std::string& error) {
    // The pack is the app's package, not an asset: it is opened by its own path.
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    if (!stream) {
        error = file.string() + ": cannot be read (" + SDL_GetError() + ")";
        return std::nullopt;
    }
    std::vector<std::uint8_t> image;
    std::uint8_t chunk[64 * 1024];
    // A read may return less than a full chunk, so only the bytes got are appended. 100000 bytes
    // can arrive as 65536 and then 34464; a read of 0 ends the loop.
    for (std::size_t got; (got = SDL_RWread(stream, chunk, 1, sizeof chunk)) > 0;) {
        image.insert(image.end(), chunk, chunk + got);
    }
    SDL_RWclose(stream);
    return fromPackImage(std::move(image), file.string(), error);
}

SDL_RWops* AssetReader::open(std::string_view path, std::string& error) const {
    // Comes before the source is asked, because AssetSource::open expects a path that has already
    // passed this check.
    if (!checkAssetPath(path, error)) {
        error = assetDisplayName(path) + ": " + error;
        return nullptr;
    }
    return source_->open(path, error);
}

bool AssetReader::isFile(std::string_view path) const {
    std::string error;
    return checkAssetPath(path, error) && source_->isFile(path);
}

// An empty file gives an empty vector, which differs from the nothing returned on failure.
std::optional<std::vector<std::uint8_t>> AssetReader::read(std::string_view path,
                                                           std::string& error) const {
    SDL_RWops* stream = open(path, error);
    if (!stream) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // The size is a hint only: some streams cannot tell it.
    if (const Sint64 size = SDL_RWsize(stream); size > 0) {
        bytes.reserve(static_cast<std::size_t>(size));
    }
    std::uint8_t chunk[64 * 1024];
    for (std::size_t got; (got = SDL_RWread(stream, chunk, 1, sizeof chunk)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // Streams from open belong to the caller, which here is read itself.
    SDL_RWclose(stream);
    return bytes;
}

std::optional<std::string> AssetReader::readText(std::string_view path, std::string& error) const {
    auto bytes = read(path, error);
    if (!bytes) return std::nullopt;
    // Bytes are copied as they are, with no change of encoding or line endings, and zero bytes are
    // kept.
    return std::string(bytes->begin(), bytes->end());
}

std::optional<nlohmann::json> AssetReader::readJson(std::string_view path,
                                                    std::string& error) const {
    const auto text = readText(path, error);
    if (!text) return std::nullopt;
    JsonParseFault fault;
    auto json = parseJson(*text, fault);
    // A file that cannot be read has already returned with read's message, so this one covers
    // parse faults only.
    if (!json) error = describeFault(assetDisplayName(path), fault);
    return json;
}

}  // namespace kiln
