// How UI values are written in scene and template files:
//  - enumerations by name ("renderMode": "WorldSpace", "type": "Filled") or by number;
//  - sprites as "<resource>" (the first sprite of resources/<resource>.json or .png),
//    "<resource>:<sprite name>", or an image path ending in ".png" ("textures/bar.png": the
//    whole texture), or null;
//  - fonts as an asset path ("fonts/DejaVuSans-Bold.ttf"), or null for the default font;
//  - designer-bound method calls as kiln/ui/method_call.h shows.
// Copies made by instantiation share the same sprite and font.
#pragma once

#include <iterator>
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

namespace detail {
// Reads an enumeration written as one of `names` (index = value) or as a number in range.
void loadEnumByName(int& out, const Json& json, LoadContext& context, const char* const* names,
                    int count);

template <class E, const auto& Names>
struct NamedEnumCodec : ValueCodec<E> {
    static void load(E& out, const Json& json, LoadContext& context) {
        int value = static_cast<int>(out);
        loadEnumByName(value, json, context, std::data(Names), static_cast<int>(std::size(Names)));
        out = static_cast<E>(value);
    }
};

inline constexpr const char* kCanvasModeNames[] = {"ScreenOverlay", "WorldSpace"};
inline constexpr const char* kScaleModeNames[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
inline constexpr const char* kMatchModeNames[] = {"MatchWidthOrHeight", "Expand", "Shrink"};
inline constexpr const char* kImageTypeNames[] = {"Simple", "Filled"};
inline constexpr const char* kFillMethodNames[] = {"Horizontal", "Vertical"};
inline constexpr const char* kFillOriginNames[] = {"Start", "End"};
inline constexpr const char* kTextAlignmentNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
}  // namespace detail

template <>
struct FieldCodec<ui::CanvasMode>
    : detail::NamedEnumCodec<ui::CanvasMode, detail::kCanvasModeNames> {};
template <>
struct FieldCodec<ui::ScaleMode> : detail::NamedEnumCodec<ui::ScaleMode, detail::kScaleModeNames> {
};
template <>
struct FieldCodec<ui::ScreenMatchMode>
    : detail::NamedEnumCodec<ui::ScreenMatchMode, detail::kMatchModeNames> {};
template <>
struct FieldCodec<ui::ImageType> : detail::NamedEnumCodec<ui::ImageType, detail::kImageTypeNames> {
};
template <>
struct FieldCodec<ui::FillMethod>
    : detail::NamedEnumCodec<ui::FillMethod, detail::kFillMethodNames> {};
template <>
struct FieldCodec<ui::FillOrigin>
    : detail::NamedEnumCodec<ui::FillOrigin, detail::kFillOriginNames> {};
template <>
struct FieldCodec<ui::TextAlignment>
    : detail::NamedEnumCodec<ui::TextAlignment, detail::kTextAlignmentNames> {};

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
