// The engine's private bookkeeping records, shared by its implementation files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kiln/core/engine.h"

namespace kiln {

struct Engine::TimedCall {
    Component* target;
    std::string method;
    std::function<void(Component&)> call;
    double due;
    std::uint64_t sequence;
};

struct Engine::RunningTask {
    TaskId id;
    std::string name;
    Component* owner;
    Task::Handle handle;
    double resumeAt = 0.0;
    std::uint64_t notBeforeFrame = 0;
    bool running = false;
    bool finished = false;
};

struct Engine::SceneOperation {
    enum class Kind { Load, Unload };
    Kind kind = Kind::Load;
    std::string name;
    std::shared_ptr<AsyncOperation> operation;
    Scene* scene = nullptr;
    std::vector<SceneObject*> built;  // a load's objects, read but not yet placed
    int stage = 0;
};

}  // namespace kiln
