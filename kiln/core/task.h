// Resumable tasks: C++20 coroutines owned by a component.
//
//   kiln::Task Door::Open() {
//       co_await kiln::Wait{0.5f};      // half a second of game time
//       co_await kiln::NextFrame{};     // one frame
//   }
//   startTask("Open", Open());
//
// A task never resumes in the frame it suspended in: every wait ends in a later frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace kiln {

struct TaskId {
    std::uint64_t value = 0;
    friend bool operator==(TaskId, TaskId) = default;
};

class Task {
public:
    struct promise_type {
        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        float waitSeconds = 0.0f;  // the wait the task suspended on
        std::exception_ptr error;  // an error thrown inside the task, rethrown by the engine
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Task() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the engine.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Suspends the task for `seconds` of game time (scaled time); zero or less waits one frame.
struct Wait {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle handle) const noexcept {
        handle.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Suspends the task until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle handle) const noexcept { handle.promise().waitSeconds = 0.0f; }
    void await_resume() const noexcept {}
};

}  // namespace kiln
