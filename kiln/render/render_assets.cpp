/*
 * Loads the render assets of one engine and shares them by name or path. A lookup tries the cache
 * first, then builds the asset and stores it only on success, so a failed load is tried again the
 * next time it is asked for. Materials lead on to the rest: parsing one fetches its shader and
 * textures through the same caches, so two materials that name one texture hold the same object.
 * The caches keep a reference to what they store; releaseUnused drops the entries nobody else
 * refers to, but leaves shaders in place.
 */
#include "kiln/render/render_assets.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "kiln/assets/asset_path.h"
#include "kiln/core/engine.h"
#include "kiln/render/material.h"
#include "kiln/render/obj_loader.h"
#include "kiln/render/primitives.h"
#include "kiln/render/shader.h"
#include "kiln/render/sprite_sheet.h"
#include "kiln/render/texture.h"

namespace kiln {

namespace {

// A null result tells mesh() that the name is no shape and has to be an asset path.
std::shared_ptr<Mesh> builtinMesh(std::string_view name) {
    if (name == "Sphere") return primitives::sphere();
    if (name == "Box" || name == "Cube") return primitives::box();
    if (name == "Cylinder") return primitives::cylinder();
    if (name == "Capsule") return primitives::capsule();
    if (name == "Plane") return primitives::plane();
    if (name == "Torus") return primitives::torus();
    return nullptr;
}

// "#rrggbb" or "#rrggbbaa" into a colour; false if the text is not one.
bool parseHexColour(const std::string& text, glm::vec4& out) {
    // Seven characters give three pairs and leave alpha at 1; nine give four. "#ff8000" is read as
    // ff, 80 and 00 at i = 0, 2 and 4, which become 1, 128 / 255 = 0.502 and 0.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const std::string pair = text.substr(i + 1, 2);
        // std::stoi throws on text without digits and accepts a sign or leading space, so both
        // characters are checked first.
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        c[i / 2] = static_cast<float>(std::stoi(pair, nullptr, 16)) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace

RenderAssets::RenderAssets(AssetReader assets) : assets_(std::move(assets)) {}

RenderAssets::~RenderAssets() = default;

RenderAssets& RenderAssets::of(Engine& engine) {
    if (RenderAssets* existing = engine.system<RenderAssets>()) return *existing;
    return engine.addSystem(std::make_unique<RenderAssets>(engine.assets()));
}

// A null result is not stored, so an unknown name goes to Shader::builtin each time it is asked
// for.
std::shared_ptr<const Shader> RenderAssets::shader(std::string_view name) {
    if (auto it = shaders_.find(name); it != shaders_.end()) return it->second;
    auto shader = Shader::builtin(name);
    if (shader) shaders_.emplace(std::string(name), shader);
    return shader;
}

// Shapes are tried before files. The cache is keyed by the name as given, so "Box" and "Cube" are
// two entries.
std::shared_ptr<Mesh> RenderAssets::mesh(std::string_view name, std::string& error) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    std::shared_ptr<Mesh> mesh = builtinMesh(name);
    if (!mesh) {
        // Both checks come before the read, so a bad path or another file type is refused without
        // reading anything.
        if (!checkAssetPath(name, error)) return nullptr;
        if (!name.ends_with(".obj")) {
            error = assetDisplayName(name) +
                    ": meshes are OBJ files or built-in shapes (Sphere, "
                    "Box, Cylinder, Capsule, Plane, Torus)";
            return nullptr;
        }
        const auto text = assets_.readText(name, error);
        if (!text) return nullptr;
        mesh = parseObj(*text, assetDisplayName(name), error);
        if (!mesh) return nullptr;
    }
    meshes_.emplace(std::string(name), mesh);
    return mesh;
}

std::shared_ptr<Texture> RenderAssets::texture(std::string_view path, std::string& error) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    const auto bytes = assets_.read(path, error);
    if (!bytes) return nullptr;
    auto texture =
        Texture::decodePng(*bytes, std::filesystem::path(std::string(path)).stem().string(),
                           assetDisplayName(path), error);
    if (!texture) return nullptr;
    textures_.emplace(std::string(path), texture);
    return texture;
}

// Callers get the shared object itself, so a change made through one pointer shows for every other
// holder.
std::shared_ptr<Material> RenderAssets::material(std::string_view path, std::string& error) {
    if (auto it = materials_.find(path); it != materials_.end()) return it->second;
    const std::string display = assetDisplayName(path);
    const auto json = assets_.readJson(path, error);
    if (!json) return nullptr;
    auto material = parseMaterial(*json, display, error);
    if (!material) return nullptr;
    // The name is the file name without folder or extension: "materials/glass.json" gives "glass".
    material->setName(std::filesystem::path(std::string(path)).stem().string());
    materials_.emplace(std::string(path), material);
    return material;
}

std::shared_ptr<Material> RenderAssets::inlineMaterial(const nlohmann::json& json,
                                                       std::string& error) {
    // The dumped text is the key, so two objects match only if their values are written alike: 1
    // and 1.0 give two materials, just as they set properties of different types.
    std::string text = json.dump();
    if (auto it = inlineMaterials_.find(text); it != inlineMaterials_.end()) return it->second;
    auto material = parseMaterial(json, "inline material", error);
    if (material) inlineMaterials_.emplace(std::move(text), material);
    return material;
}

// Stops at the first problem, and the half-built material is dropped. Textures it had already
// loaded stay in the texture cache until releaseUnused finds them without a user.
std::shared_ptr<Material> RenderAssets::parseMaterial(const nlohmann::json& json,
                                                      const std::string& where,
                                                      std::string& error) {
    // Returns nullptr so that a caller can set the error and leave in one statement. The message
    // reads like "inline material: /shader: expected a shader name".
    auto fail = [&](const std::string& pointer, const std::string& problem) {
        error = where + ": " + pointer + ": " + problem;
        return nullptr;
    };
    if (!json.is_object()) return fail("/", "expected a material object");
    auto shaderName = json.find("shader");
    if (shaderName == json.end() || !shaderName->is_string()) {
        return fail("/shader", "expected a shader name");
    }
    auto shader = this->shader(shaderName->get<std::string>());
    if (!shader) return fail("/shader", "no shader named '" + shaderName->get<std::string>() + "'");
    auto material = std::make_shared<Material>(shader, "Material");
    if (auto queue = json.find("queue"); queue != json.end()) {
        if (!queue->is_number_integer()) return fail("/queue", "expected a whole number");
        material->setRenderQueue(queue->get<int>());
    }
    auto properties = json.find("properties");
    if (properties == json.end()) return material;
    if (!properties->is_object()) return fail("/properties", "expected an object");
    for (const auto& [name, value] : properties->items()) {
        const std::string pointer = "/properties/" + name;
        // Has to come before is_number, which is true for whole numbers too: 3 sets an int
        // property, 3.0 a float one.
        if (value.is_number_integer()) {
            material->setInt(name, value.get<int>());
        } else if (value.is_number()) {
            material->setFloat(name, value.get<float>());
        } else if (value.is_array()) {
            if (value.size() != 3 && value.size() != 4) {
                return fail(pointer, "expected a colour of 3 or 4 numbers");
            }
            // Alpha starts at 1, which is what a colour of three numbers keeps.
            float c[4] = {0, 0, 0, 1};
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_number()) {
                    return fail(pointer + "/" + std::to_string(i), "expected a number");
                }
                c[i] = value[i].get<float>();
            }
            material->setColor(name, {c[0], c[1], c[2], c[3]});
        } else if (value.is_string()) {
            const std::string text = value.get<std::string>();
            glm::vec4 colour;
            if (!text.empty() && text[0] == '#') {
                if (!parseHexColour(text, colour)) {
                    return fail(pointer, "expected a colour as #rrggbb or #rrggbbaa");
                }
                material->setColor(name, colour);
            } else {
                // The texture's own message goes in a separate string, so that fail can put the
                // material and the property in front of it.
                std::string textureError;
                auto texture = this->texture(text, textureError);
                if (!texture) return fail(pointer, textureError);
                material->setTexture(name, texture);
            }
        } else {
            return fail(pointer, "expected a number, a colour or a texture path");
        }
    }
    return material;
}

std::shared_ptr<SpriteSheet> RenderAssets::spriteSheet(std::string_view resourceName) {
    if (auto it = sheets_.find(resourceName); it != sheets_.end()) return it->second;
    auto sheet = SpriteSheet::loadResource(assets_, resourceName);
    if (sheet) sheets_.emplace(std::string(resourceName), sheet);
    return sheet;
}

// A count of 1 means that the cache's own pointer is the last one. Take a material and its
// texture, both otherwise unused: the texture's count is 2 until the material is erased, then 1,
// so both go in one call and the result is 2.
int RenderAssets::releaseUnused() {
    int dropped = 0;
    auto dropUnused = [&dropped](auto& cache) {
        dropped += static_cast<int>(
            std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; }));
    };
    // Materials and sheets hold textures: they go first, so their textures can follow.
    dropUnused(materials_);
    dropUnused(inlineMaterials_);
    dropUnused(sheets_);
    dropUnused(textures_);
    dropUnused(meshes_);
    return dropped;
}

}  // namespace kiln
