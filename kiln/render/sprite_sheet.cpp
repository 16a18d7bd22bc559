#include "kiln/render/sprite_sheet.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "kiln/core/log.h"
#include "kiln/render/texture.h"

namespace kiln {

glm::vec4 Sprite::uvRect() const {
    if (!texture) return {0.0f, 0.0f, 1.0f, 1.0f};
    const auto w = static_cast<float>(texture->width());
    const auto h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

namespace {

using nlohmann::json;

// Line and column of a byte offset, for parse errors.
std::string lineAndColumn(const std::string& text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

bool readInt(const json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    out = it->get<int>();
    return true;
}

}  // namespace

std::shared_ptr<SpriteSheet> SpriteSheet::load(const std::filesystem::path& jsonFile) {
    const std::string file = jsonFile.string();
    std::ifstream in(jsonFile, std::ios::binary);
    if (!in) {
        log::error(file + ": cannot open the sprite sheet");
        return nullptr;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        log::error(file + ":" + lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) +
                   ": not valid JSON");
        return nullptr;
    }
    auto fail = [&](const std::string& where, const std::string& problem) {
        log::error(file + ": " + where + ": " + problem);
        return nullptr;
    };
    if (!doc.is_object()) return fail("/", "expected an object");
    auto image = doc.find("image");
    if (image == doc.end() || !image->is_string()) return fail("/image", "expected a file name");
    const std::filesystem::path imagePath = jsonFile.parent_path() / image->get<std::string>();
    const std::filesystem::path relative = std::filesystem::path(image->get<std::string>());
    if (relative.is_absolute() || relative.lexically_normal().string().starts_with("..")) {
        return fail("/image", "the image must lie beside the sheet");
    }
    auto texture = Texture::loadPng(imagePath);
    if (!texture) return fail("/image", "cannot load '" + imagePath.string() + "'");

    auto sheet = std::make_shared<SpriteSheet>();
    sheet->name_ = jsonFile.stem().string();
    const auto texH = static_cast<float>(texture->height());

    if (auto grid = doc.find("grid"); grid != doc.end()) {
        int columns = 0;
        int rows = 0;
        if (!grid->is_object() || !readInt(*grid, "columns", columns) || columns <= 0) {
            return fail("/grid/columns", "expected a positive integer");
        }
        if (!readInt(*grid, "rows", rows) || rows <= 0) {
            return fail("/grid/rows", "expected a positive integer");
        }
        int count = columns * rows;
        if (grid->contains("count") &&
            (!readInt(*grid, "count", count) || count < 0 || count > columns * rows)) {
            return fail("/grid/count", "expected an integer from 0 to columns × rows");
        }
        const float cellW = static_cast<float>(texture->width()) / static_cast<float>(columns);
        const float cellH = texH / static_cast<float>(rows);
        for (int i = 0; i < count; ++i) {
            const int c = i % columns;
            const int r = i / columns;
            Sprite s;
            s.name = sheet->name_ + "_" + std::to_string(i);
            s.texture = texture;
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
            s.name = name != entry.end() && name->is_string()
                         ? name->get<std::string>()
                         : sheet->name_ + "_" + std::to_string(i);
            auto rect = entry.find("rect");
            if (rect == entry.end() || !rect->is_array() || rect->size() != 4) {
                return fail(where + "/rect", "expected [x, y, width, height]");
            }
            float r[4];
            for (std::size_t k = 0; k < 4; ++k) {
                if (!(*rect)[k].is_number())
                    return fail(where + "/rect/" + std::to_string(k), "expected a number");
                r[k] = (*rect)[k].get<float>();
            }
            if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 ||
                r[0] + r[2] > static_cast<float>(texture->width()) || r[1] + r[3] > texH) {
                return fail(where + "/rect", "the rectangle leaves the image");
            }
            s.rect = {r[0], texH - r[1] - r[3], r[2], r[3]};
            if (auto pivot = entry.find("pivot"); pivot != entry.end()) {
                if (!pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() ||
                    !(*pivot)[1].is_number()) {
                    return fail(where + "/pivot", "expected [x, y]");
                }
                s.pivot = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
            }
            sheet->sprites_.push_back(std::move(s));
        }
    } else {
        return fail("/", "expected \"grid\" or \"sprites\"");
    }
    return sheet;
}

std::shared_ptr<SpriteSheet> SpriteSheet::loadResource(const std::filesystem::path& assetsRoot,
                                                       std::string_view name) {
    const std::string n(name);
    if (n.empty() || n.find("..") != std::string::npos || n.front() == '/') {
        log::error("sprite resource '" + n + "': not a resource name");
        return nullptr;
    }
    const std::filesystem::path base = assetsRoot / "resources";
    const std::filesystem::path json = base / (n + ".json");
    if (std::filesystem::exists(json)) return load(json);
    const std::filesystem::path png = base / (n + ".png");
    if (!std::filesystem::exists(png)) {
        log::error("sprite resource '" + n + "': neither " + json.string() + " nor " +
                   png.string() + " exists");
        return nullptr;
    }
    auto texture = Texture::loadPng(png);
    if (!texture) return nullptr;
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

const Sprite* SpriteSheet::find(std::string_view spriteName) const {
    for (const Sprite& s : sprites_) {
        if (s.name == spriteName) return &s;
    }
    return nullptr;
}

}  // namespace kiln
