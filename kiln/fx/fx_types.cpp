/*
 * Adds GlassPane to the global registry; a repeated call changes nothing.
 */
#include "kiln/fx/fx_types.h"

#include "kiln/core/type_registry.h"
#include "kiln/fx/glass_pane.h"

namespace kiln {

void registerFxTypes() {
    TypeRegistry::global().add<GlassPane>("GlassPane");
}

}  // namespace kiln
