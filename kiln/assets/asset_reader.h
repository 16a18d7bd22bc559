// AssetReader: the one way the engine reads its asset files, as bytes through SDL's streams, so
// that the same loaders read a folder on a desktop and the files packed inside a phone's app.
//
// Where the files come from is an AssetSource:
//   - a folder (the assets/ folder of the source tree by default), read with SDL_RWFromFile;
//   - a pack image (a pack file made by tools/pack_assets, or one built in memory), served from
//     memory with SDL_RWFromConstMem.
// Asset paths are relative to assets/ ("textures/crack1.png") and can never leave it. Errors name
// the file as "assets/<path>: <problem>".
//
// A reader is a cheap handle: copies share one source, which lives as long as any copy.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_RWops;

namespace kiln {

class AssetSource {
public:
    virtual ~AssetSource() = default;

    // A stream over the file at a path already checked with checkAssetPath, or nullptr with
    // `error` naming the file. The caller closes the stream.
    virtual SDL_RWops* open(std::string_view path, std::string& error) const = 0;
    // Whether a file (not a folder) is at that path.
    virtual bool isFile(std::string_view path) const = 0;
    // The asset paths of every file below `folder` ("scenes"), sorted.
    virtual std::vector<std::string> files(std::string_view folder) const = 0;
};

class AssetReader {
public:
    // The files of a folder. A folder path converts to its reader, so that code handing an
    // assets folder to a loader keeps working. An empty path has no files at all.
    AssetReader(std::filesystem::path folder);  // NOLINT(google-explicit-constructor)
    explicit AssetReader(std::shared_ptr<const AssetSource> source);

    // The files of a pack image held in memory; `name` names the image in messages. Nothing,
    // with `error` set, when the image is not a well-formed pack.
    static std::optional<AssetReader> fromPackImage(std::vector<std::uint8_t> image,
                                                    const std::string& name, std::string& error);
    // The same from a pack file, read into memory once.
    static std::optional<AssetReader> fromPackFile(const std::filesystem::path& file,
                                                   std::string& error);

    // The whole file, or nothing with `error` set ("assets/<path>: no such file",
    // "assets/../x: asset path '../x' leaves assets/", ...).
    std::optional<std::vector<std::uint8_t>> read(std::string_view path, std::string& error) const;
    std::optional<std::string> readText(std::string_view path, std::string& error) const;
    // The parsed JSON file; a syntax error is given as "assets/<path>:<line>:<column>: <problem>".
    std::optional<nlohmann::json> readJson(std::string_view path, std::string& error) const;
    // A stream over the file, for readers that pull from one themselves; the caller closes it.
    SDL_RWops* open(std::string_view path, std::string& error) const;

    bool isFile(std::string_view path) const;
    std::vector<std::string> files(std::string_view folder) const { return source_->files(folder); }

private:
    std::shared_ptr<const AssetSource> source_;
};

}  // namespace kiln
