/*
 * Checks coroutine tasks that are started on a node and resumed by frames, by signals or by the
 * notice that a frame was drawn. start runs a task at once up to its first wait, and tree.advance
 * or emit carries it on from there. A task belongs to its node, so freeing the node ends it
 * wherever it is suspended. Most tests compare a log or counter with the exact number of frames
 * that passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/core/Task.h"

using namespace mv;

namespace {

// At this step 0.25 s is 15 frames, 0.5 s is 30 and 1.0 s is 60; the frame counts in the tests
// rest on this.
constexpr double kFrame = 1.0 / 60.0;

void frames(SceneTree& tree, int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) tree.advance(dt);
}

// One log entry per resumption, with the frame in which it happened, so that timing can be checked
// after the run.
struct Resume {
    int id;
    int step;
    uint64_t frame;
};

// Parameters are copied into the coroutine frame; nothing here points at the node.
Task two_waits(SceneTree* tree, std::vector<Resume>* log, int id) {
    co_await wait(0.5);
    log->push_back({id, 1, tree->frame()});
    // Measured from the first resumption, so the second entry falls 30 + 60 = 90 frames after the
    // start.
    co_await wait(1.0);
    log->push_back({id, 2, tree->frame()});
}

// Calls itself with a smaller depth and logs "leave" only after the inner task has ended, so the
// leave entries come out in reverse order. Depth 0 skips the wait and finishes without ever
// suspending.
Task counting_child(std::vector<std::string>* log, int depth) {
    log->push_back("enter " + std::to_string(depth));
    if (depth > 0) {
        co_await wait(0.25);
        co_await counting_child(log, depth - 1);
    }
    log->push_back("leave " + std::to_string(depth));
}

}  // namespace

// 200 tasks on 200 nodes, started 20 frames apart in groups; some nodes freed while they
// wait (some at frame end, some at once). Every surviving task resumes exactly 30 and 90
// frames after its start; a freed one never again.
TEST(Task, ManyConcurrentTasksResumeOnTimeAndFreedOnesNever) {
    SceneTree tree;
    std::vector<Resume> log;
    std::vector<Ref<Node>> nodes;
    std::vector<uint64_t> started_at(200);
    // Ten groups of twenty start three frames apart. When the loop ends the first group has run
    // for 30 frames and the last for 3.
    for (int f = 0; f < 10; ++f) {
        for (int i = f * 20; i < f * 20 + 20; ++i) {
            Node* n = tree.root()->create_child<Node>("Worker");
            nodes.emplace_back(n);
            started_at[static_cast<size_t>(i)] = tree.frame();
            n->start(two_waits(&tree, &log, i));
        }
        frames(tree, 3);
    }
    // Frame 30: the first groups are between their two waits, the later ones in their first.
    std::vector<bool> freed(200, false);
    // Every seventh node goes, and i % 3 picks the way: 0 is queued for the frame end, 7 is taken
    // out now and freed later, 14 is destroyed on the spot.
    for (int i = 0; i < 200; i += 7) {
        freed[static_cast<size_t>(i)] = true;
        Node* n = nodes[static_cast<size_t>(i)].get();
        if (i % 3 == 0) n->queue_free();
        else if (i % 3 == 1) tree.root()->remove_and_free(n);
        else tree.root()->remove_child(n).reset();
    }
    // Entries before this index were written while the nodes were alive, so a task that is freed
    // later may rightly appear among them. Only the entries after it are held against the freed
    // list.
    const size_t logged_before_free = log.size();
    // Long enough for the last group, which needs 90 frames from its start and has had 3.
    frames(tree, 200);
    for (int i = 0; i < 200; i += 7) EXPECT_FALSE(nodes[static_cast<size_t>(i)]) << i;

    std::vector<int> seen(200, 0);
    for (size_t k = 0; k < log.size(); ++k) {
        const Resume& r = log[k];
        const size_t id = static_cast<size_t>(r.id);
        if (k >= logged_before_free) {
            EXPECT_FALSE(freed[id]) << "freed task " << r.id << " resumed";
        }
        // Task 45 is in group 2, which starts 6 frames after the first, so it must log 6 + 30 and
        // 6 + 90 frames after that first start.
        EXPECT_EQ(r.frame, started_at[id] + (r.step == 1 ? 30u : 90u)) << "task " << r.id << " step " << r.step;
        ++seen[id];
    }
    for (size_t i = 0; i < 200; ++i) {
        if (!freed[i]) {
            // Exactly two entries rule out both a lost resumption and a repeated one.
            EXPECT_EQ(seen[i], 2) << i;
        }
    }
    for (auto& n : nodes) {
        if (n) {
            EXPECT_EQ(n->running_tasks(), 0u);
        }
    }
}

TEST(Task, AwaitingASignalYieldsItsArguments) {
    SceneTree tree;
    Signal<int> one;
    Signal<std::string, int> two;
    Signal<> none;
    std::vector<std::string> got;
    // A lambda coroutine reaches its captures through the closure object, so the closure is kept
    // in a named variable that lives until the task is done. A temporary would be gone at the
    // first resumption.
    auto routine = [&]() -> Task {
        int v = co_await until(one);
        got.push_back("one " + std::to_string(v));
        // A signal with several arguments yields them together, to be unpacked here; the single
        // argument above arrives as a plain value.
        auto [s, n] = co_await until(two);
        got.push_back("two " + s + " " + std::to_string(n));
        co_await until(none);
        got.push_back("none");
    };
    Node* n = tree.root()->create_child<Node>("N");
    n->start(routine());
    two.emit("early", 0);  // not awaited yet
    // Resumes the task inside this call, so by the next line it is already waiting on two and the
    // 8 reaches nobody.
    one.emit(7);
    one.emit(8);  // the wait is over: one-shot
    two.emit("frog", 3);
    none.emit();
    EXPECT_EQ(got, (std::vector<std::string>{"one 7", "two frog 3", "none"}));
    EXPECT_EQ(one.connection_count() + two.connection_count() + none.connection_count(), 0u);
}

TEST(Task, SubTaskChainRunsInOrderAndResumesTheCaller) {
    SceneTree tree;
    std::vector<std::string> log;
    auto top = [&]() -> Task {
        co_await counting_child(&log, 2);
        log.push_back("top done");
        co_await counting_child(&log, 0);  // finishes without waiting
        log.push_back("after sync child");
    };
    Node* n = tree.root()->create_child<Node>("N");
    n->start(top());
    // Logged before any frame has run, because start executes the task up to its first wait.
    EXPECT_EQ(log, (std::vector<std::string>{"enter 2"}));
    frames(tree, 15);
    EXPECT_EQ(log.size(), 2u);  // entered 1 at 0.25 s
    frames(tree, 15);
    // The second wait ends here and no other follows, so everything from "enter 0" to the end of
    // the top task happens in one resumption.
    EXPECT_EQ(log, (std::vector<std::string>{"enter 2", "enter 1", "enter 0", "leave 0", "leave 1", "leave 2",
                                             "top done", "enter 0", "leave 0", "after sync child"}));
    EXPECT_EQ(n->running_tasks(), 0u);
}

TEST(Task, FreedNodeWhileAwaitingSignalNeverResumes) {
    SceneTree tree;
    Signal<int> sig;
    int resumed = 0;
    auto routine = [&]() -> Task {
        co_await until(sig);
        ++resumed;
    };
    // Freed at frame end, freed at once, and freed while nested in a sub-task.
    auto nested = [&]() -> Task {
        // The closure is a local of the outer coroutine and so stays alive while the inner task is
        // suspended.
        auto inner = [&]() -> Task { co_await until(sig); };
        co_await inner();
        ++resumed;
    };
    Node* a = tree.root()->create_child<Node>("A");
    Node* b = tree.root()->create_child<Node>("B");
    Node* c = tree.root()->create_child<Node>("C");
    a->start(routine());
    b->start(routine());
    c->start(nested());
    // Each task has already run to its await, and the nested one holds a connection through its
    // inner task.
    EXPECT_EQ(sig.connection_count(), 3u);
    a->queue_free();
    tree.root()->remove_child(b).reset();
    tree.root()->remove_and_free(c);
    tree.advance(kFrame);
    // The dropped tasks must also take their connections with them, or the emit below would resume
    // destroyed coroutines.
    EXPECT_EQ(sig.connection_count(), 0u);
    sig.emit(1);
    EXPECT_EQ(resumed, 0);
}

TEST(Task, SameRoutineStartedTwiceRunsTwiceIndependently) {
    SceneTree tree;
    std::vector<std::string> log;
    // tag is taken by value, so the coroutine keeps its own copy across the wait.
    auto routine = [&](std::string tag, double delay) -> Task {
        co_await wait(delay);
        log.push_back(tag);
    };
    Node* n = tree.root()->create_child<Node>("N");
    n->start(routine("slow", 1.0));
    n->start(routine("fast", 0.5));
    EXPECT_EQ(n->running_tasks(), 2u);
    frames(tree, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"fast"}));
    EXPECT_EQ(n->running_tasks(), 1u);
    frames(tree, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_EQ(n->running_tasks(), 0u);
}

// A task's first run starts more tasks on its own node, growing the node's task list
// under the running one; each still runs and resumes once.
TEST(Task, FirstRunStartingMoreTasksOnTheSameNode) {
    SceneTree tree;
    Node* n = tree.root()->create_child<Node>("N");
    std::vector<int> resumed;
    auto leaf = [&](int id) -> Task {
        co_await next_frame();
        resumed.push_back(id);
    };
    auto spawner = [&]() -> Task {
        // Runs inside the outer n->start, so these forty calls re-enter start on the same node
        // before the first has returned.
        for (int i = 0; i < 40; ++i) n->start(leaf(i));
        co_await next_frame();
        resumed.push_back(-1);
    };
    n->start(spawner());
    // Forty leaves and the spawner, all suspended in their first wait.
    EXPECT_EQ(n->running_tasks(), 41u);
    tree.advance(kFrame);
    EXPECT_EQ(resumed.size(), 41u);
    EXPECT_EQ(resumed.back(), -1);  // its wait was asked for after theirs
    EXPECT_EQ(n->running_tasks(), 0u);
}

TEST(Task, FrameWaitsCountFrames) {
    SceneTree tree;
    struct Case {
        const char* what;
        // The counter comes in as a parameter, which the coroutine copies, and the lambdas capture
        // nothing, so no closure has to outlive the wait.
        std::function<Task(int*)> routine;
        double dt;
        // The advance after these must resume the task. For three physics frames at 30 fps each
        // advance makes two steps: the first reaches 2 and the second passes 3, so one advance
        // comes before.
        int frames_before;  // advances that must not resume it
    };
    const Case cases[] = {
        // Qualified: a bare wait(0) also matches POSIX ::wait(int*).
        {"wait(0)", [](int* r) -> Task { co_await mv::wait(0); ++*r; }, kFrame, 0},
        {"next_frame()", [](int* r) -> Task { co_await next_frame(); ++*r; }, kFrame, 0},
        {"next_frame(3)", [](int* r) -> Task { co_await next_frame(3); ++*r; }, kFrame, 2},
        {"physics_frames(3) at 60 fps", [](int* r) -> Task { co_await physics_frames(3); ++*r; }, kFrame, 2},
        {"physics_frames(3) at 30 fps", [](int* r) -> Task { co_await physics_frames(3); ++*r; }, 2 * kFrame, 1},
    };
    for (const auto& c : cases) {
        int resumed = 0;
        Node* n = tree.root()->create_child<Node>("N");
        n->start(c.routine(&resumed));
        EXPECT_EQ(resumed, 0) << c.what;
        frames(tree, c.frames_before, c.dt);
        EXPECT_EQ(resumed, 0) << c.what;
        tree.advance(c.dt);
        EXPECT_EQ(resumed, 1) << c.what;
        // Takes the node out so that the next case starts with an empty root.
        tree.root()->remove_and_free(n);
    }
}

TEST(Task, DrawnFrameWaitsForTheLoopToDraw) {
    SceneTree tree;
    int resumed = 0;
    auto routine = [&]() -> Task {
        co_await drawn_frame();
        ++resumed;
        co_await drawn_frame();
        ++resumed;
    };
    tree.root()->create_child<Node>("N")->start(routine());
    // Advancing alone is not drawing, so five frames leave the task where it was.
    frames(tree, 5);
    EXPECT_EQ(resumed, 0);
    tree.notify_frame_drawn();
    // The second wait is asked for during this very notice and must hold out for the next one, so
    // the count is 1 and not 2.
    EXPECT_EQ(resumed, 1);
    tree.notify_frame_drawn();
    EXPECT_EQ(resumed, 2);
}

namespace {
// Starts a zero wait from inside its own processing.
struct ZeroWaiter : Node {
    // Stays at -1 until the wait is over, and then holds the frame number of the resumption.
    int resumed_at = -1;
    bool started = false;
    Task waiter(SceneTree* t) {
        co_await wait(0);
        resumed_at = static_cast<int>(t->frame());
    }
    void process(double) override {
        // Without this guard each frame would start another task and overwrite resumed_at.
        if (started) return;
        started = true;
        start(waiter(get_tree()));
    }
};
}  // namespace

TEST(Task, ZeroWaitAskedDuringAFrameResumesInTheNextOne) {
    SceneTree tree;
    auto* n = tree.root()->create_child<ZeroWaiter>();
    tree.advance(1.0 / 60);
    // The wait was asked for during frame 1, after that frame had begun, and must not end within
    // it. A zero wait asked for between frames ends in the very next advance, as the table of
    // frame waits shows.
    EXPECT_EQ(n->resumed_at, -1);
    tree.advance(1.0 / 60);
    EXPECT_EQ(n->resumed_at, 2);
}
