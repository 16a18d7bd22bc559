/*
 * Caches parsed animator controllers by asset path. A lookup that misses reads and parses the
 * file, then stores the outcome, whether a controller or a list of errors, and later lookups are
 * answered from that entry.
 */
#include "kiln/anim/animation_assets.h"

#include <nlohmann/json.hpp>

#include "kiln/anim/animator_controller.h"
#include "kiln/assets/asset_path.h"
#include "kiln/assets/asset_reader.h"
#include "kiln/core/engine.h"
#include "kiln/core/load_context.h"

namespace kiln {

AnimationAssets& AnimationAssets::of(Engine& engine) {
    if (auto* existing = engine.system<AnimationAssets>()) return *existing;
    // The constructor is private, so std::make_unique could not call it from outside the class.
    return engine.addSystem(std::unique_ptr<AnimationAssets>(new AnimationAssets(engine)));
}

std::shared_ptr<const AnimatorController> AnimationAssets::controller(
    std::string_view assetPath, std::vector<std::string>& errors) {
    auto found = controllers_.find(assetPath);
    if (found == controllers_.end()) {
        found = controllers_.emplace(std::string(assetPath), read(assetPath)).first;
    }
    // Assigned on success too, which replaces whatever the caller's list held before.
    errors = found->second.errors;
    return found->second.controller;
}

AnimationAssets::Entry AnimationAssets::read(std::string_view assetPath) const {
    const std::string displayName = assetDisplayName(assetPath);
    std::string error;
    const auto json = engine_.assets().readJson(assetPath, error);
    // Without JSON there is nothing to parse, so the read error is the entry's only one.
    if (!json) return {nullptr, {error}};
    LoadContext context(engine_, displayName);
    auto controller = AnimatorController::parse(*json, context);
    return {std::move(controller), context.errors()};
}

}  // namespace kiln
