// How render assets are written in scene and template files: meshes, materials and textures
// by asset path under assets/ (see RenderAssets), a material also inline as an object (inline
// materials of the same content are one shared material). Copies made by instantiation share the
// same asset.
#pragma once

#include <memory>

#include "kiln/core/engine.h"
#include "kiln/core/field_codec.h"
#include "kiln/render/material.h"
#include "kiln/render/mesh.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/texture.h"

namespace kiln {

namespace detail {
// Loads the asset named by `json` (a path string, or null for none) through `load`.
template <class T, class Load>
void loadRenderAsset(std::shared_ptr<T>& out, const Json& json, LoadContext& context, Load load) {
    if (json.is_null()) {
        out.reset();
        return;
    }
    if (!json.is_string()) return context.error("expected an asset path or null");
    std::string error;
    auto asset = load(RenderAssets::of(context.engine()), json.get<std::string>(), error);
    if (!asset) return context.error(error);
    out = std::move(asset);
}
}  // namespace detail

template <>
struct FieldCodec<std::shared_ptr<Mesh>> : ValueCodec<std::shared_ptr<Mesh>> {
    static void load(std::shared_ptr<Mesh>& out, const Json& json, LoadContext& context) {
        detail::loadRenderAsset(
            out, json, context,
            [](RenderAssets& a, const std::string& n, std::string& e) { return a.mesh(n, e); });
    }
};

template <>
struct FieldCodec<std::shared_ptr<Texture>> : ValueCodec<std::shared_ptr<Texture>> {
    static void load(std::shared_ptr<Texture>& out, const Json& json, LoadContext& context) {
        detail::loadRenderAsset(
            out, json, context,
            [](RenderAssets& a, const std::string& n, std::string& e) { return a.texture(n, e); });
    }
};

template <>
struct FieldCodec<std::shared_ptr<Material>> : ValueCodec<std::shared_ptr<Material>> {
    static void load(std::shared_ptr<Material>& out, const Json& json, LoadContext& context) {
        if (json.is_object()) {
            std::string error;
            auto material = RenderAssets::of(context.engine()).inlineMaterial(json, error);
            if (!material) return context.error(error);
            out = std::move(material);
            return;
        }
        detail::loadRenderAsset(
            out, json, context,
            [](RenderAssets& a, const std::string& n, std::string& e) { return a.material(n, e); });
    }
};

}  // namespace kiln
