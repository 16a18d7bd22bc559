// AnimationAssets: the animator controllers of one engine, each file read and checked once and
// then shared. It is an engine system, made on first use; it lives as long as its engine.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/engine_system.h"

namespace kiln {

class AnimatorController;
class Engine;

class AnimationAssets : public EngineSystem {
public:
    // The engine's controller cache, made on first use.
    static AnimationAssets& of(Engine& engine);

    AnimationAssets(const AnimationAssets&) = delete;
    AnimationAssets& operator=(const AnimationAssets&) = delete;
    ~AnimationAssets() override = default;

    // The controller file at `assetPath` under assets/ ("animations/pickup.json"). Returns
    // nullptr with `errors` set, each "assets/<path>: <JSON path>: <problem>" (or a line and
    // column for malformed JSON), when it cannot be read or has any problem. A failed file is
    // not read again: later calls give the same errors.
    std::shared_ptr<const AnimatorController> controller(std::string_view assetPath,
                                                         std::vector<std::string>& errors);

private:
    struct Entry {
        std::shared_ptr<const AnimatorController> controller;
        std::vector<std::string> errors;
    };

    explicit AnimationAssets(Engine& engine) : engine_(engine) {}
    Entry read(std::string_view assetPath) const;

    Engine& engine_;
    std::map<std::string, Entry, std::less<>> controllers_;
};

}  // namespace kiln
