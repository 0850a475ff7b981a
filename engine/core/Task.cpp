/*
 * Runs coroutine tasks from launch to destruction: launch() runs the body to its first wait, the
 * helpers below hand a TaskWake to the current tree, and calling that wake resumes the body.
 * Sub-tasks share their parent's TaskState, so one alive flag covers the chain. A finished
 * sub-task passes control straight back to its awaiter.
 */
#include "engine/core/Task.h"

#include <exception>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"

namespace mv {

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    *h.promise().done = true;
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

// Swallows the exception after printing; the coroutine still reaches final_suspend, so an awaiting
// parent resumes as if the sub-task had returned.
void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        print_line(std::string("Task stopped by an exception: ") + e.what());
    } catch (...) {
        print_line("Task stopped by an unknown exception");
    }
}

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        destroy();
        h_ = std::exchange(o.h_, {});
        done_ = std::move(o.done_);
    }
    return *this;
}

void Task::destroy() {
    if (!h_) return;
    // A finished sub-task still has its continuation and shares the parent's state: clearing alive
    // for it would silence the parent's later waits.
    if (auto& st = h_.promise().state; st && !h_.promise().continuation) st->alive = false;
    auto h = std::exchange(h_, {});
    h.destroy();
}

void Task::launch(std::shared_ptr<TaskState> state) {
    // The first run may start more tasks on the node and move this Task in its list:
    // after resume() only the local handle is used.
    Handle h = h_;
    h.promise().state = std::move(state);
    h.resume();
}

std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
    auto& p = h_.promise();
    p.state = parent.promise().state;
    p.continuation = parent;
    return h_;
}

void TaskWake::operator()() const {
    auto s = state.lock();
    // Test alive before handle.done(), which is undefined on a destroyed frame.
    if (!s || !s->alive || !handle || handle.done()) return;
    handle.resume();
}

namespace detail {
static SceneTree* tree_or_warn() {
    SceneTree* t = SceneTree::current();
    // The wake is then dropped, and the coroutine stays suspended until its Task is destroyed.
    if (!t) print_line("wait: no scene tree; the task will not resume");
    return t;
}
void schedule_time_wait(double s, TaskWake w) {
    if (auto* t = tree_or_warn()) t->schedule_time(s, std::move(w));
}
void schedule_frames_wait(int n, TaskWake w) {
    if (auto* t = tree_or_warn()) t->schedule_frames(n, std::move(w));
}
void schedule_physics_wait(int n, TaskWake w) {
    if (auto* t = tree_or_warn()) t->schedule_physics(n, std::move(w));
}
void schedule_drawn_wait(TaskWake w) {
    if (auto* t = tree_or_warn()) t->schedule_drawn(std::move(w));
}
}  // namespace detail

}  // namespace mv
