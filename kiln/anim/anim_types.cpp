/*
 * Adds the animation components to the global type registry, each under its own class name.
 */
#include "kiln/anim/anim_types.h"

#include "kiln/anim/animator.h"
#include "kiln/anim/bobbing.h"
#include "kiln/core/type_registry.h"

namespace kiln {

void registerAnimTypes() {
    TypeRegistry& types = TypeRegistry::global();
    types.add<Animator>("Animator");
    types.add<Bobbing>("Bobbing");
}

}  // namespace kiln
