// Coroutine tasks for "wait 0.2 s, then ..." and "await a signal".
//
//   Task Panel::close_later() { co_await wait(0.2); queue_free(); }
//   node->start(close_later());
//
// A task belongs to the node that started it. When that node is freed the task is
// destroyed where it waits and never resumed. `co_await other_task()` runs a
// sub-routine in the same ownership.
#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Signal.h"

namespace mv {

class Node;

// Shared by a task and the sub-tasks it awaits; waits hold it weakly.
struct TaskState : Object {
    bool alive = true;
    Node* node = nullptr;
};

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::shared_ptr<TaskState> state;
        std::coroutine_handle<> continuation;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})), done_(std::move(o.done_)) {}
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    bool done() const { return !h_ || (done_ && *done_); }

    // Awaiting a task runs it as part of the caller.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class Node;
    friend class SceneTree;
    explicit Task(Handle h) : h_(h), done_(h.promise().done) {}
    void destroy();
    // Top-level start: give the task its state and run it until its first wait.
    void launch(std::shared_ptr<TaskState> state);

    Handle h_{};
    std::shared_ptr<bool> done_;
};

// Resumes `h` unless its task was destroyed in the meantime.
struct TaskWake {
    std::weak_ptr<TaskState> state;
    std::coroutine_handle<> handle;
    void operator()() const;
};

namespace detail {
void schedule_time_wait(double seconds, TaskWake wake);
void schedule_frames_wait(int frames, TaskWake wake);
void schedule_physics_wait(int frames, TaskWake wake);
void schedule_drawn_wait(TaskWake wake);

struct BasicAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of tree time (simulated in tests).
inline auto wait(double seconds) {
    struct A : detail::BasicAwaiter {
        double s;
        void await_suspend(Task::Handle h) { detail::schedule_time_wait(s, TaskWake{h.promise().state, h}); }
    };
    A a;
    a.s = seconds;
    return a;
}
// Whole seconds; also keeps `wait(0)` from meeting POSIX ::wait(int*).
inline auto wait(int seconds) { return wait(static_cast<double>(seconds)); }
// Waits until the next idle frame(s).
inline auto next_frame(int frames = 1) {
    struct A : detail::BasicAwaiter {
        int n;
        void await_suspend(Task::Handle h) { detail::schedule_frames_wait(n, TaskWake{h.promise().state, h}); }
    };
    A a;
    a.n = frames;
    return a;
}
// Waits a number of fixed physics steps.
inline auto physics_frames(int frames = 1) {
    struct A : detail::BasicAwaiter {
        int n;
        void await_suspend(Task::Handle h) { detail::schedule_physics_wait(n, TaskWake{h.promise().state, h}); }
    };
    A a;
    a.n = frames;
    return a;
}
// Waits until the next frame has been drawn.
inline auto drawn_frame() {
    struct A : detail::BasicAwaiter {
        void await_suspend(Task::Handle h) { detail::schedule_drawn_wait(TaskWake{h.promise().state, h}); }
    };
    return A{};
}

// Waits for a signal; yields nothing, its one argument, or a tuple of them.
template <class... Args>
auto until(Signal<Args...>& sig) {
    using Stored = std::tuple<std::decay_t<Args>...>;
    struct A {
        Signal<Args...>* sig;
        std::shared_ptr<std::optional<Stored>> got = std::make_shared<std::optional<Stored>>();
        bool await_ready() const noexcept { return false; }
        void await_suspend(Task::Handle h) {
            auto state = h.promise().state;
            TaskWake wake{state, h};
            auto slot = got;
            // Owned by the task state: the connection dies with the task.
            sig->connect(
                state.get(),
                [wake, slot](Args... a) {
                    slot->emplace(a...);
                    wake();
                },
                CONNECT_ONE_SHOT);
        }
        auto await_resume() {
            if constexpr (sizeof...(Args) == 0) {
                return;
            } else if constexpr (sizeof...(Args) == 1) {
                return std::get<0>(std::move(**got));
            } else {
                return std::move(**got);
            }
        }
    };
    return A{&sig};
}

}  // namespace mv
