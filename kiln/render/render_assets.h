// RenderAssets: the meshes, textures, materials, sprite sheets and built-in shaders of one engine
// (or, made on its own, of one asset source), each read once and shared. As an engine system it
// has no part in the frame but answers low memory; it lives as long as its engine. Names are asset
// paths under assets/ ("materials/glass.json"); meshes
// may also be built-in shapes by name ("Sphere", "Box", "Cylinder", "Capsule", "Plane",
// "Torus", at their unit sizes).
//
// A material file:
//   { "shader": "Glass",
//     "properties": { "_Color": [0.8, 0.9, 1, 0.2], "_Use_Crack": 0, "_FresnelPower": 3.0,
//                     "_Crack_Map_bw": "textures/crack1.png" } }
// Whole numbers are int properties, other numbers floats, arrays of 3 or 4 numbers or "#rrggbb"
// / "#rrggbbaa" strings colours, other strings texture paths.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "kiln/assets/asset_reader.h"
#include "kiln/core/engine_system.h"

namespace kiln {

class Engine;
class Material;
class Mesh;
class Shader;
class SpriteSheet;
class Texture;

class RenderAssets : public EngineSystem {
public:
    // A cache of its own, for tools and tests that load assets with no engine.
    explicit RenderAssets(AssetReader assets);
    ~RenderAssets() override;
    RenderAssets(const RenderAssets&) = delete;
    RenderAssets& operator=(const RenderAssets&) = delete;

    // The engine's cache, over its asset reader, made on first use.
    static RenderAssets& of(Engine& engine);

    // Each returns nullptr with `error` set ("assets/<path>: <problem>") when it cannot load.
    std::shared_ptr<Mesh> mesh(std::string_view name, std::string& error);
    std::shared_ptr<Texture> texture(std::string_view path, std::string& error);
    std::shared_ptr<Material> material(std::string_view path, std::string& error);
    // A material written inline (the same shape as a material file). `where` names it in errors.
    std::shared_ptr<Material> parseMaterial(const nlohmann::json& json, const std::string& where,
                                            std::string& error);
    // A material written inline in a scene or template, shared like a material file by every
    // inline material of the same content: the track's many pieces of one colour are one
    // material and draw together. A renderer that changes its material takes its own copy
    // (MeshRenderer::material()), so sharing never shows.
    std::shared_ptr<Material> inlineMaterial(const nlohmann::json& json, std::string& error);
    // Sprite sheets by resource name (see SpriteSheet::loadResource); errors are logged.
    std::shared_ptr<SpriteSheet> spriteSheet(std::string_view resourceName);
    // A built-in shader by name (see Shader::builtin), one per cache, so that the materials of
    // one engine share its program; nullptr (logged) for an unknown name.
    std::shared_ptr<const Shader> shader(std::string_view name);

    const AssetReader& assets() const { return assets_; }

    // Forgets every asset that only the cache holds (it is read again when next asked for);
    // returns how many were dropped. Assets in use stay shared.
    int releaseUnused();
    // The platform is short of memory: the same.
    int releaseMemory() override { return releaseUnused(); }

private:
    AssetReader assets_;
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
    // By the inline material's text, its keys in order.
    std::map<std::string, std::shared_ptr<Material>, std::less<>> inlineMaterials_;
    std::map<std::string, std::shared_ptr<SpriteSheet>, std::less<>> sheets_;
    std::map<std::string, std::shared_ptr<const Shader>, std::less<>> shaders_;
};

}  // namespace kiln
