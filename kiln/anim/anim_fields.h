// How an animator controller is written in scene and template files: an asset path under
// assets/ ("animations/pickup.json"), the controller itself inline as an object, or null for
// none. A faulty controller is a problem of the scene file that names it, so that scene loads
// nothing. Copies made by instantiation share the same controller.
#pragma once

#include <memory>

#include "kiln/anim/animator_controller.h"
#include "kiln/core/field_codec.h"

namespace kiln {

template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>>
    : ValueCodec<std::shared_ptr<const AnimatorController>> {
    static void load(std::shared_ptr<const AnimatorController>& out, const Json& json,
                     LoadContext& context);
};

}  // namespace kiln
