/*
 * Makes an engine's lists of enabled render components when first asked for them; find only looks
 * them up and adds no system.
 */
#include "kiln/render/render_components.h"

#include <memory>

#include "kiln/core/engine.h"

namespace kiln {

RenderComponents& RenderComponents::of(Engine& engine) {
    if (RenderComponents* existing = engine.system<RenderComponents>()) return *existing;
    return engine.addSystem(std::make_unique<RenderComponents>());
}

const RenderComponents* RenderComponents::find(const Engine& engine) {
    return engine.system<RenderComponents>();
}

}  // namespace kiln
