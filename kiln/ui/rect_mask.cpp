/*
 * Gives the type registry a component type without fields.
 */
#include "kiln/ui/rect_mask.h"

#include "kiln/core/type_registry.h"

namespace kiln::ui {

void RectMask::describe(TypeBuilder<RectMask>&) {}

}  // namespace kiln::ui
