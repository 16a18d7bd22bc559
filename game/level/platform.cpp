/*
 * Looks the layer up by name at start, and throws before setLayer could get a negative index.
 */
#include "game/level/platform.h"

#include "kiln/assets/project_settings.h"
#include "kiln/base/errors.h"
#include "kiln/core/engine.h"

void Platform::Start() {
    const int ground = gameObject().engine().project().layerIndex("Ground");
    if (ground < 0) throw kiln::CallbackError("the project has no physics layer \"Ground\"");
    gameObject().setLayer(ground);
}
