/*
 * Checks Timer against simulated time, with frames of fixed length fed in through tree.advance.
 * The tests count timeouts or note the tree time of each, then look at time_left and is_stopped.
 * Much of it concerns long frames that cover several periods, and handlers that restart, stop or
 * free the timer during such a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"

using namespace mv;

namespace {

// Rounds the frame count, because a quotient such as 10 / (1/60) may land just under a whole
// number and truncation would lose a frame.
void run(SceneTree& tree, double seconds, double dt) {
    const long n = std::lround(seconds / dt);
    for (long i = 0; i < n; ++i) tree.advance(dt);
}

// The tree owns the timer, and it is returned stopped, so the caller can connect handlers before
// calling start.
Timer* add_timer(SceneTree& tree, double wait, bool one_shot) {
    auto* t = tree.root()->create_child<Timer>();
    t->wait_time = wait;
    t->one_shot = one_shot;
    return t;
}

}  // namespace

TEST(Timer, CountsTimeoutsExactlyOverSimulatedTime) {
    struct Case {
        const char* what;
        double wait;
        bool one_shot;
        double dt;
        double seconds;
        int expect;
    };
    // The 0.25 s case at 10 fps expects 10 / 0.25 = 40, which holds only if the overshoot is
    // carried over; counting anew from each late frame would give one timeout per 0.3 s. At 2 fps
    // each frame covers ten periods of 0.05 s, so 20 frames give 200. The last case has 100
    // periods due per frame, and the cap cuts that down in each of its ten frames.
    const Case cases[] = {
        {"0.5 s repeating, 60 fps, 10 s", 0.5, false, 1.0 / 60, 10.0, 20},
        {"0.5 s one-shot, 60 fps, 10 s", 0.5, true, 1.0 / 60, 10.0, 1},
        {"0.1 s repeating, 30 fps, 1 s", 0.1, false, 1.0 / 30, 1.0, 10},
        {"0.25 s repeating, 10 fps: overshoot keeps phase", 0.25, false, 0.1, 10.0, 40},
        {"1/60 s repeating, 60 fps, 2 s", 1.0 / 60, false, 1.0 / 60, 2.0, 120},
        {"0.05 s repeating, 2 fps: several per frame", 0.05, false, 0.5, 10.0, 200},
        {"0.001 s repeating, 10 fps: capped per frame", 0.001, false, 0.1, 1.0, 10 * Timer::kMaxFiresPerFrame},
    };
    for (const auto& c : cases) {
        SceneTree tree;
        Timer* t = add_timer(tree, c.wait, c.one_shot);
        int fired = 0;
        t->timeout.connect([&] { ++fired; });
        t->start();
        run(tree, c.seconds, c.dt);
        EXPECT_EQ(fired, c.expect) << c.what;
    }
}

TEST(Timer, OvershootShortensTheNextPeriod) {
    SceneTree tree;
    Timer* t = add_timer(tree, 0.25, false);
    std::vector<double> at;
    t->timeout.connect([&] { at.push_back(tree.time()); });
    t->start();
    run(tree, 1.5, 0.1);
    // Deadlines 0.25, 0.5, 0.75, ... land in the frames ending at 0.3, 0.5, 0.8, 1.0, 1.3, 1.5.
    const std::vector<double> expect{0.3, 0.5, 0.8, 1.0, 1.3, 1.5};
    ASSERT_EQ(at.size(), expect.size());
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], expect[i], 1e-9) << i;
    // The sixth deadline coincides with the end of the last frame, so a whole period is left.
    EXPECT_NEAR(t->time_left(), 0.25, 1e-9);
}

TEST(Timer, StopPauseAndTimeLeft) {
    SceneTree tree;
    Timer* t = add_timer(tree, 1.0, true);
    int fired = 0;
    t->timeout.connect([&] { ++fired; });
    EXPECT_TRUE(t->is_stopped());
    EXPECT_EQ(t->time_left(), 0.0);
    t->start();
    run(tree, 0.25, 1.0 / 60);
    EXPECT_NEAR(t->time_left(), 0.75, 1e-9);
    t->paused = true;
    // Far longer than the remaining 0.75 s, so a timer that still counted while paused would have
    // fired.
    run(tree, 5.0, 1.0 / 60);
    EXPECT_NEAR(t->time_left(), 0.75, 1e-9);
    // Paused is a state apart from stopped: the remaining time is kept, whereas stop below sets it
    // to zero.
    EXPECT_FALSE(t->is_stopped());
    t->paused = false;
    t->stop();
    EXPECT_TRUE(t->is_stopped());
    EXPECT_EQ(t->time_left(), 0.0);
    run(tree, 2.0, 1.0 / 60);
    EXPECT_EQ(fired, 0);
    t->start(0.5);  // a given time becomes the wait time
    EXPECT_EQ(t->wait_time, 0.5);
    run(tree, 0.5, 1.0 / 60);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(t->is_stopped());
}

TEST(Timer, RestartFromItsOwnTimeout) {
    SceneTree tree;
    Timer* t = add_timer(tree, 1.0, true);
    std::vector<double> at;
    t->timeout.connect([&] {
        at.push_back(tree.time());
        // A one-shot is stopped by its own timeout, so this start must not be undone once the
        // handler returns. The timeouts come at 1.0, 1.3 and 1.6 s, and the third leaves it
        // stopped.
        if (at.size() < 3) t->start(0.3);
    });
    t->start();
    run(tree, 5.0, 0.05);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 1.0, 1e-9);
    EXPECT_NEAR(at[1], 1.3, 1e-9);
    EXPECT_NEAR(at[2], 1.6, 1e-9);
    EXPECT_TRUE(t->is_stopped());
}

TEST(Timer, HandlerTakesOverInsideAFrameOfManyPeriods) {
    SceneTree tree;
    // A restart or stop from the handler ends the catch-up of a long frame.
    Timer* restarted = add_timer(tree, 0.1, false);
    Timer* stopped = add_timer(tree, 0.1, false);
    int r = 0, s = 0;
    restarted->timeout.connect([&] {
        ++r;
        restarted->start(10.0);
    });
    stopped->timeout.connect([&] {
        ++s;
        stopped->stop();
    });
    restarted->start();
    stopped->start();
    tree.advance(1.0);  // ten periods in one frame
    EXPECT_EQ(r, 1);
    EXPECT_EQ(s, 1);
    // The full ten seconds are left, so the rest of the long frame is not charged to the restarted
    // timer.
    EXPECT_NEAR(restarted->time_left(), 10.0, 1e-9);
    EXPECT_TRUE(stopped->is_stopped());
}

TEST(Timer, FreedByItsOwnTimeoutMidCatchUp) {
    for (bool at_once : {true, false}) {
        SceneTree tree;
        Timer* t = add_timer(tree, 0.1, false);
        Ref<Node> ref(t);
        int fired = 0;
        t->timeout.connect([&] {
            ++fired;
            // The timer is destroyed while its own process() is still running, so the loop over
            // the nine remaining periods must end without touching it.
            if (at_once) tree.root()->remove_child(t).reset();  // freed inside process()
            else tree.root()->remove_and_free(t);             // out now, freed at frame end
        });
        t->start();
        tree.advance(1.0);  // ten periods due in one frame
        EXPECT_EQ(fired, 1) << at_once;
        EXPECT_EQ(tree.root()->get_child_count(), 0u) << at_once;
        EXPECT_FALSE(ref) << at_once;
    }
}

TEST(Timer, AutostartOnReadyAndZeroWaitRefused) {
    SceneTree tree;
    auto made = std::make_unique<Timer>("Auto");
    made->wait_time = 0.5;
    made->autostart = true;
    // The timer starts while it is being added, so it is already running on the next line, before
    // any frame.
    Timer* t = tree.root()->add_child(std::move(made));
    EXPECT_FALSE(t->is_stopped());
    int fired = 0;
    // Connected after the start, which loses nothing, since timeouts come only with an advance.
    t->timeout.connect([&] { ++fired; });
    run(tree, 1.0, 1.0 / 60);
    EXPECT_EQ(fired, 2);

    // Set up before start, so that the message about the refused wait time is captured.
    ConsoleCapture console;
    Timer* zero = add_timer(tree, 0.0, false);
    zero->start();
    EXPECT_TRUE(zero->is_stopped());
    EXPECT_TRUE(console.contains("wait_time"));
}
