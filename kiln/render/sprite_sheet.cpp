/*
 * Turns a sheet description or a lone PNG into named sprites that share one texture, and finds
 * them by name. loadResource maps a resource name to a path and hands over to load when there is a
 * JSON file; load decodes the image first, because the grid and the rectangles are checked against
 * its size. Sheets count rows from the top and textures from the bottom, so both slicing branches
 * flip y as they fill in rect, and uvRect can divide without flipping. A sheet is returned after
 * its last sprite has passed, so a failure part way gives nullptr, not a partial sheet.
 */
#include "kiln/render/sprite_sheet.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "kiln/assets/asset_path.h"
#include "kiln/assets/asset_reader.h"
#include "kiln/base/log.h"
#include "kiln/render/texture.h"

namespace kiln {

// Divides the pixel rectangle by the texture's size: {32, 64, 32, 32} in a 256×128 texture gives u
// 0.125 to 0.25 and v 0.5 to 0.75. The Texture constructor keeps both sides at 1 or more, so the
// division is defined. Without a texture the answer is the full range.
glm::vec4 Sprite::uvRect() const {
    if (!texture) return {0.0f, 0.0f, 1.0f, 1.0f};
    const auto w = static_cast<float>(texture->width());
    const auto h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

namespace {

using nlohmann::json;

// An integer from `low` to `high`; anything else (a float, a number beyond int) is refused.
bool readInt(const json& j, const char* key, int low, int high, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    // Must come before the signed read, which would turn 2^64 - 1 into -1. The cast of `high`
    // relies on it not being negative.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
        return false;
    }
    const auto value = it->get<std::int64_t>();
    if (value < low || value > high) return false;
    // Written on success alone, so a default the caller put in `out` survives a refusal.
    out = static_cast<int>(value);
    return true;
}

// A number as a float, refusing what a float cannot hold.
bool readFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // The negated <= also refuses a NaN, for which the comparison is false.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

std::shared_ptr<SpriteSheet> SpriteSheet::load(const AssetReader& assets,
                                               std::string_view jsonPath) {
    const std::string file = assetDisplayName(jsonPath);
    std::string error;
    const auto parsed = assets.readJson(jsonPath, error);
    if (!parsed) {
        log::error(error);
        return nullptr;
    }
    const json& doc = *parsed;
    // Logs one line and yields a null pointer that converts to load's return type, so each check
    // can end with `return fail(...)`.
    auto fail = [&](const std::string& where, const std::string& problem) {
        log::error(file + ": " + where + ": " + problem);
        return nullptr;
    };
    if (!doc.is_object()) return fail("/", "expected an object");
    auto image = doc.find("image");
    if (image == doc.end() || !image->is_string()) return fail("/image", "expected a file name");
    const std::filesystem::path relative = std::filesystem::path(image->get<std::string>());
    // Normalising first exposes a climb hidden inside the path: "a/../../b.png" becomes "../b.png"
    // and is refused.
    if (relative.is_absolute() || relative.lexically_normal().string().starts_with("..")) {
        return fail("/image", "the image must lie beside the sheet");
    }
    const std::filesystem::path jsonFile{std::string(jsonPath)};
    const std::string imagePath =
        (jsonFile.parent_path() / relative).lexically_normal().generic_string();
    // Shared by reading and decoding, so the one check below reports whichever step failed.
    std::string imageError;
    const auto png = assets.read(imagePath, imageError);
    auto texture = png ? Texture::decodePng(*png, relative.stem().string(),
                                            assetDisplayName(imagePath), imageError)
                       : nullptr;
    if (!texture) return fail("/image", imageError);

    auto sheet = std::make_shared<SpriteSheet>();
    sheet->name_ = jsonFile.stem().string();
    const auto texH = static_cast<float>(texture->height());

    // The grid wins when a sheet has both keys; "sprites" is then not looked at.
    if (auto grid = doc.find("grid"); grid != doc.end()) {
        int columns = 0;
        int rows = 0;
        // A cell is at least one pixel, which also keeps columns × rows within int.
        if (!grid->is_object() || !readInt(*grid, "columns", 1, texture->width(), columns)) {
            return fail("/grid/columns", "expected a positive integer up to the image width");
        }
        if (!readInt(*grid, "rows", 1, texture->height(), rows)) {
            return fail("/grid/rows", "expected a positive integer up to the image height");
        }
        // Without "count" every cell becomes a sprite. A count of 0 is accepted and gives an empty
        // sheet.
        int count = columns * rows;
        if (grid->contains("count") && !readInt(*grid, "count", 0, columns * rows, count)) {
            return fail("/grid/count", "expected an integer from 0 to columns × rows");
        }
        // Float division: 100 pixels in 8 columns make cells 12.5 wide, so cells need not start on
        // whole pixels.
        const float cellW = static_cast<float>(texture->width()) / static_cast<float>(columns);
        const float cellH = texH / static_cast<float>(rows);
        for (int i = 0; i < count; ++i) {
            const int c = i % columns;
            const int r = i / columns;
            Sprite s;
            s.name = sheet->name_ + "_" + std::to_string(i);
            s.texture = texture;
            // r + 1 because rect starts at the cell's bottom edge. In a 256×128 image with 8
            // columns and 4 rows, index 9 is column 1, row 1, and its rect starts at (32, 128 - 2
            // × 32) = (32, 64).
            s.rect = {static_cast<float>(c) * cellW, texH - static_cast<float>(r + 1) * cellH,
                      cellW, cellH};
            sheet->sprites_.push_back(std::move(s));
        }
    } else if (auto list = doc.find("sprites"); list != doc.end()) {
        if (!list->is_array()) return fail("/sprites", "expected an array");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& entry = (*list)[i];
            const std::string where = "/sprites/" + std::to_string(i);
            if (!entry.is_object()) return fail(where, "expected an object");
            Sprite s;
            s.texture = texture;
            auto name = entry.find("name");
            // A name that is missing or not a string falls back to the grid's naming scheme,
            // counted by position in the array. Duplicates are not refused; see find.
            s.name = name != entry.end() && name->is_string()
                         ? name->get<std::string>()
                         : sheet->name_ + "_" + std::to_string(i);
            auto rect = entry.find("rect");
            if (rect == entry.end() || !rect->is_array() || rect->size() != 4) {
                return fail(where + "/rect", "expected [x, y, width, height]");
            }
            float r[4];
            for (std::size_t k = 0; k < 4; ++k) {
                if (!readFloat((*rect)[k], r[k]))
                    return fail(where + "/rect/" + std::to_string(k), "expected a number");
            }
            // Tested in the file's top-left coordinates, before the flip. Touching the right or
            // bottom edge is allowed, an empty rectangle is not.
            if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 ||
                r[0] + r[2] > static_cast<float>(texture->width()) || r[1] + r[3] > texH) {
                return fail(where + "/rect", "the rectangle leaves the image");
            }
            // The bottom edge in texture rows: [10, 20, 30, 40] in an image 100 high starts at y =
            // 100 - 20 - 40 = 40.
            s.rect = {r[0], texH - r[1] - r[3], r[2], r[3]};
            // An entry without a pivot keeps Sprite's default, the centre.
            if (auto pivot = entry.find("pivot"); pivot != entry.end()) {
                if (!pivot->is_array() || pivot->size() != 2 ||
                    !readFloat((*pivot)[0], s.pivot.x) || !readFloat((*pivot)[1], s.pivot.y)) {
                    return fail(where + "/pivot", "expected [x, y]");
                }
            }
            sheet->sprites_.push_back(std::move(s));
        }
    } else {
        return fail("/", "expected \"grid\" or \"sprites\"");
    }
    return sheet;
}

std::shared_ptr<SpriteSheet> SpriteSheet::loadResource(const AssetReader& assets,
                                                       std::string_view name) {
    const std::string n(name);
    if (n.empty() || n.find("..") != std::string::npos || n.front() == '/') {
        log::error("sprite resource '" + n + "': not a resource name");
        return nullptr;
    }
    const std::string json = "resources/" + n + ".json";
    // Once the JSON exists its result is final: a broken sheet gives nullptr and does not fall
    // back to the PNG.
    if (assets.isFile(json)) return load(assets, json);
    const std::string png = "resources/" + n + ".png";
    if (!assets.isFile(png)) {
        log::error("sprite resource '" + n + "': neither " + assetDisplayName(json) + " nor " +
                   assetDisplayName(png) + " exists");
        return nullptr;
    }
    std::string error;
    const auto bytes = assets.read(png, error);
    auto texture = bytes ? Texture::decodePng(*bytes, n, assetDisplayName(png), error) : nullptr;
    if (!texture) {
        log::error(error);
        return nullptr;
    }
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->name_ = n;
    Sprite s;
    s.name = n;
    s.texture = texture;
    s.rect = {0.0f, 0.0f, static_cast<float>(texture->width()),
              static_cast<float>(texture->height())};
    sheet->sprites_.push_back(std::move(s));
    return sheet;
}

// A linear search for the exact name; the first of several equal names wins. The pointer leads
// into the sheet's own vector, so the caller must keep the sheet alive while using it.
const Sprite* SpriteSheet::find(std::string_view spriteName) const {
    for (const Sprite& s : sprites_) {
        if (s.name == spriteName) return &s;
    }
    return nullptr;
}

}  // namespace kiln
