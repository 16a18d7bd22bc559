// How scene files write lenses and blends:
//   "lens": { "fieldOfView": 60, "nearClip": 0.3, "farClip": 1000 }   (any may be left out)
//   "defaultBlend": { "style": "EaseIn", "time": 0.5 }  style: Cut, EaseInOut, EaseIn, Linear
#pragma once

#include "kiln/core/field_codec.h"
#include "kiln/vcam/camera_blend.h"
#include "kiln/vcam/camera_state.h"

namespace kiln {

template <>
struct FieldCodec<Lens> : ValueCodec<Lens> {
    static void load(Lens& out, const Json& json, LoadContext& context);
};

template <>
struct FieldCodec<CameraBlend> : ValueCodec<CameraBlend> {
    static void load(CameraBlend& out, const Json& json, LoadContext& context);
};

}  // namespace kiln
