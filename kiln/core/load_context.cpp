/*
 * Collects load problems and deferred object references while a file is read, then binds the
 * references in one pass, adding failures to the same error list.
 */
#include "kiln/core/load_context.h"

#include "kiln/core/scene_object.h"

namespace kiln {

std::string LoadContext::pointer() const {
    std::string result;
    for (const std::string& segment : path_) result += "/" + segment;
    return result.empty() ? "/" : result;
}

void LoadContext::error(std::string_view message) {
    errors_.push_back(file_ + ": " + pointer() + ": " + std::string(message));
}

void LoadContext::deferReference(std::string objectPath, Binder bind) {
    // The pointer is rendered now because path_ keeps changing as reading moves on, and a failed
    // bind must name this place.
    pending_.push_back({std::move(objectPath), pointer(), std::move(bind)});
}

void LoadContext::bindReferences(const std::function<SceneObject*(std::string_view)>& resolve) {
    for (const Pending& pending : pending_) {
        SceneObject* target = resolve(pending.objectPath);
        std::string problem =
            target ? pending.bind(*target) : "no object at path '" + pending.objectPath + "'";
        if (!problem.empty())
            errors_.push_back(file_ + ": " + pending.jsonPointer + ": " + problem);
    }
    pending_.clear();
}

}  // namespace kiln
