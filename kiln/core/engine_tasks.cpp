// Timed calls by method name and resumable tasks: the engine's step 4.
#include <algorithm>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/engine_internal.h"
#include "kiln/core/type_registry.h"

namespace kiln {

// Work that happens later is kept in two lists: timedCalls_, one-shot method calls found by name
// in the type registry, and tasks_, coroutines resumed over many frames. Each pass first collects
// what is due and then runs it, so callbacks can add entries without disturbing the loop. A task's
// first step runs inside startTask, and later ones come from runTasks. Stopping a task marks it
// finished, and runTasks erases the entry at the end of a pass.
void Engine::invoke(Component& component, std::string_view method, float delay) {
    const TypeInfo* type = component.typeInfo();
    const auto* call = type ? type->findMethod(method) : nullptr;
    if (!call) {
        log::error(detail::describe(component) + ": no method '" + std::string(method) +
                   "' can be called by name");
        return;
    }
    // A negative delay counts as zero: at time 10, a delay of -2 is due at 10 and one of 0.5 at
    // 10.5. The sequence number records the order of scheduling.
    timedCalls_.push_back(std::make_unique<TimedCall>(
        TimedCall{&component, std::string(method), *call, time_.time + std::max(0.0f, delay),
                  ++timedCallSequence_}));
}

// An empty method name matches all of the component's pending calls; isInvoking follows the same
// rule.
void Engine::cancelInvoke(const Component& component, std::string_view method) {
    std::erase_if(timedCalls_, [&](const auto& call) {
        return call->target == &component && (method.empty() || call->method == method);
    });
}

bool Engine::isInvoking(const Component& component, std::string_view method) const {
    return std::any_of(timedCalls_.begin(), timedCalls_.end(), [&](const auto& call) {
        return call->target == &component && (method.empty() || call->method == method);
    });
}

void Engine::runTimedCalls() {
    // Calls scheduled while these run wait for a later frame.
    std::vector<std::unique_ptr<TimedCall>> due;
    for (auto& call : timedCalls_) {
        if (call->due <= time_.time + kTimeEpsilon) due.push_back(std::move(call));
    }
    if (due.empty()) return;
    // Moving calls out left null entries behind. They must go before any callback runs, because
    // cancelInvoke and isInvoking dereference each entry.
    std::erase(timedCalls_, nullptr);
    // std::sort doesn't keep equal elements in order, so sequence breaks ties: calls (due 2.0, seq
    // 5), (1.5, 7) and (2.0, 3) run as 7, 3, 5.
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    for (auto& call : due) {
        // Cancelled or destroyed since: the target would have been erased from timedCalls_, so
        // check that it still lives.
        if (!call->target->alive()) continue;
        dispatch(*call->target, call->method.c_str(), [&] { call->call(*call->target); });
    }
}

TaskId Engine::startTask(Component& owner, std::string name, Task task) {
    // From here the coroutine frame is ours to destroy, hence the explicit destroy() on the
    // refusal path below.
    Task::Handle handle = task.release();
    if (!handle) return {};
    if (!owner.alive() || !owner.gameObject().activeInHierarchy()) {
        handle.destroy();
        log::error(detail::describe(owner) + ": task '" + name +
                   "' cannot start while the object is inactive");
        return {};
    }
    // Held by unique_ptr so that the reference stays valid when the task's first step starts other
    // tasks and tasks_ reallocates.
    tasks_.push_back(std::make_unique<RunningTask>());
    RunningTask& running = *tasks_.back();
    running.id = TaskId{nextTaskId_++};
    running.name = std::move(name);
    running.owner = &owner;
    running.handle = handle;
    const TaskId id = running.id;
    resumeTask(running);
    return id;
}

void Engine::resumeTask(RunningTask& task) {
    // While this flag is set, stopTask only marks the task, since destroying a coroutine that is
    // executing is undefined behaviour.
    task.running = true;
    task.handle.resume();
    task.running = false;
    auto& promise = task.handle.promise();
    // The promise lives inside the coroutine frame, so the error is reported before the handle is
    // destroyed.
    if (promise.error) {
        reportFailure(task.owner, task.name.empty() ? "task" : task.name.c_str(), promise.error);
        task.finished = true;
    }
    if (task.handle.done()) task.finished = true;
    if (task.finished) {
        task.handle.destroy();
        task.handle = {};
        return;
    }
    // Both limits must pass. At time 3.0 in frame 120, a wait of 0.5 gives 3.5 and frame 121; a
    // wait of 0 gives 3.0, yet still holds the task until frame 121.
    task.resumeAt = time_.time + std::max(0.0f, promise.waitSeconds);
    task.notBeforeFrame = time_.frameCount + 1;
}

void Engine::runTasks() {
    std::vector<RunningTask*> due;
    for (auto& task : tasks_) {
        if (!task->finished && time_.frameCount >= task->notBeforeFrame &&
            time_.time + kTimeEpsilon >= task->resumeAt) {
            due.push_back(task.get());
        }
    }
    for (RunningTask* task : due) {
        if (!task->finished) resumeTask(*task);  // an earlier task may have stopped this one
    }
    // Entries are erased after the loop because due holds raw pointers to them.
    std::erase_if(tasks_, [](const auto& task) { return task->finished && !task->running; });
}

void Engine::stopTasks(const Component& owner, std::string_view name, bool allNames) {
    for (auto& task : tasks_) {
        if (task->owner == &owner && (allNames || task->name == name)) stopTask(task->id);
    }
}

// An unknown id or an already finished task is ignored, so stopping twice is harmless. Destroying
// the handle also runs the destructors of the coroutine's live locals.
void Engine::stopTask(TaskId id) {
    for (auto& task : tasks_) {
        if (task->id != id || task->finished) continue;
        task->finished = true;
        // A task that stops itself is destroyed once it has suspended; see resumeTask.
        if (!task->running) {
            task->handle.destroy();
            task->handle = {};
        }
    }
}

// A task waiting between steps counts as running; one that is finished but not yet erased doesn't.
bool Engine::isTaskRunning(const Component& owner, std::string_view name) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& task) {
        return task->owner == &owner && !task->finished && task->name == name;
    });
}

// Matches tasks owned by components of this very object; those on its children are not touched.
void Engine::stopTasksOf(const SceneObject& object) {
    for (auto& task : tasks_) {
        if (!task->finished && task->owner->object_ == &object) stopTask(task->id);
    }
}

}  // namespace kiln
