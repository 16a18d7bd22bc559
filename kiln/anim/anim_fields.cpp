/*
 * Loads a controller field from JSON: an inline object is parsed into a controller of its own,
 * while a path string goes through the engine's shared cache.
 */
#include "kiln/anim/anim_fields.h"

#include <string>
#include <vector>

#include "kiln/anim/animation_assets.h"

namespace kiln {

void FieldCodec<std::shared_ptr<const AnimatorController>>::load(
    std::shared_ptr<const AnimatorController>& out, const Json& json, LoadContext& context) {
    // Cleared first, so that null or a value of the wrong kind leaves no earlier controller
    // behind.
    out.reset();
    if (json.is_null()) return;
    if (json.is_object()) {
        out = AnimatorController::parse(json, context);
        return;
    }
    if (!json.is_string())
        return context.error("expected a controller asset path, an object or null");
    std::vector<std::string> errors;
    out = AnimationAssets::of(context.engine()).controller(json.get<std::string>(), errors);
    // Each problem of the controller file is reported where the scene names it.
    for (const std::string& error : errors) context.error(error);
}

}  // namespace kiln
