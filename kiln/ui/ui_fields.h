// How UI values are written in scene and template files:
//  - enumerations by name ("renderMode": "WorldSpace", "type": "Filled") or by number, with
//    the names declared beside each enumeration (kiln/core/enum_names.h);
//  - sprites as "<resource>" (the first sprite of resources/<resource>.json or .png),
//    "<resource>:<sprite name>", or an image path ending in ".png" ("textures/bar.png": the
//    whole texture), or null;
//  - fonts as an asset path ("fonts/DejaVuSans-Bold.ttf"), or null for the default font;
//  - designer-bound method calls as kiln/ui/method_call.h shows.
// Copies made by instantiation share the same sprite and font.
#pragma once

#include <memory>

#include "kiln/core/field_codec.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/image.h"
#include "kiln/ui/method_call.h"
#include "kiln/ui/text_layout.h"

namespace kiln {

struct Sprite;

namespace ui {
class Font;
}

template <>
struct FieldCodec<std::shared_ptr<const Sprite>> : ValueCodec<std::shared_ptr<const Sprite>> {
    static void load(std::shared_ptr<const Sprite>& out, const Json& json, LoadContext& context);
};

template <>
struct FieldCodec<std::shared_ptr<const ui::Font>> : ValueCodec<std::shared_ptr<const ui::Font>> {
    static void load(std::shared_ptr<const ui::Font>& out, const Json& json, LoadContext& context);
};

template <>
struct FieldCodec<ui::MethodCall> {
    static void load(ui::MethodCall& out, const Json& json, LoadContext& context);
    static void copy(const ui::MethodCall& from, ui::MethodCall& to, const CopyContext& remap);
    static bool locate(const ui::MethodCall& call, const void* address, std::string& where);
};

}  // namespace kiln
