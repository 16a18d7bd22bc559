// How a PhysicsMaterial field is written in scene and template files:
//   "material": { "staticFriction": 0.6, "dynamicFriction": 0.6, "bounciness": 0 }
// Missing members keep their defaults. Components with a PhysicsMaterial field include this.
#pragma once

#include "kiln/core/field_codec.h"
#include "kiln/physics/physics_material.h"

namespace kiln {

template <>
struct FieldCodec<PhysicsMaterial> : ValueCodec<PhysicsMaterial> {
    static void load(PhysicsMaterial& out, const Json& json, LoadContext& context);
};

}  // namespace kiln
