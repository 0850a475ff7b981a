/*
 * Drives tweens frame by frame and checks what they write, when they call back and when they are
 * freed. Most tests use a fixture that holds a scene tree and one Puppet node: they make a tween,
 * queue its steps, connect signals, then advance the tree in fixed frames and compare the results.
 * Steps run one after another in the order queued, and parallel() before a step makes it run
 * beside the previous one. Values move only when the tree advances, so the number of frames run is
 * the clock. The easing test needs no tree, and the teardown and orphan tests control the tree's
 * lifetime themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"

using namespace mv;

namespace {

// Step lengths here are mostly whole numbers of frames, such as 0.1 s = 6, 0.25 s = 15 and 0.5 s =
// 30, so a test can land on the exact end of a step.
constexpr double kFrame = 1.0 / 60.0;

// A node with a few animatable properties; counts the sets.
struct Puppet : Node {
    Vector2 position;
    Color modulate;
    double volume = 0.0;
    // Counts writes made through the property setters below. A direct assignment such as
    // puppet->volume = 4.0 does not pass through them and leaves the count alone.
    int sets = 0;
    explicit Puppet(std::string n = "Puppet") : Node(std::move(n)) {}
    // Builds the table once, on first use, on top of Node's own table. That is how an inherited
    // property such as "name" can be tweened on a Puppet too.
    static const Properties& class_properties() {
        static const Properties table = Properties::declare<Puppet>("Puppet", Node::class_properties())
            .add("position", &Puppet::position, [](Puppet& p, Vector2 v) { ++p.sets, p.position = v; })
            .add("modulate", &Puppet::modulate, [](Puppet& p, Color c) { ++p.sets, p.modulate = c; })
            .add("volume", &Puppet::volume, [](Puppet& p, double v) { ++p.sets, p.volume = v; });
        return table;
    }
    // Virtual, so code that holds only a Node still gets the Puppet's table and finds "volume" and
    // the others.
    const Properties& properties() const override { return class_properties(); }
};

class TweenTest : public ::testing::Test {
protected:
    // Must stay above puppet: members are initialised in declaration order, and puppet's
    // initialiser calls into the tree.
    SceneTree tree;
    // Owned by the tree, not by the fixture. Once a test frees the node, this pointer must not be
    // used again.
    Puppet* puppet = tree.root()->create_child<Puppet>();

    // Advances until `done` holds; the number of frames it took, or -1.
    template <class F>
    int frames_until(F done, int limit = 10000) {
        // Advances before it asks, so the result counts the frame in which done became true, and
        // the smallest result is 1. The limit ends the wait when done never holds.
        for (int i = 1; i <= limit; ++i) {
            tree.advance(kFrame);
            if (done()) return i;
        }
        return -1;
    }
    void run(double seconds) {
        // Rounds to the nearest whole frame, because a quotient such as 0.35 / kFrame may fall
        // just under 21 and truncation would then lose a frame.
        for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) tree.advance(kFrame);
    }
};

}  // namespace

// Measures a tween's total length in frames. Steps in sequence add up, while steps running
// together last as long as the longest of them.
TEST_F(TweenTest, SequentialAddsUpParallelTakesTheLongest) {
    struct Case {
        const char* what;
        bool set_parallel;
        std::vector<bool> beside;  // step i joins the previous one
        std::vector<double> durations;
        int frames;
    };
    // In frames: the sequence is 30 + 15 + 15 = 60; the pair is max(30, 15) + 15 = 45; with
    // set_parallel(true) all three start together, so max(30, 15, 60) = 60.
    const Case cases[] = {
        {"sequence", false, {false, false, false}, {0.5, 0.25, 0.25}, 60},
        {"parallel() pairs", false, {false, true, false}, {0.5, 0.25, 0.25}, 45},
        {"set_parallel(true)", true, {false, false, false}, {0.5, 0.25, 1.0}, 60},
        {"single", false, {false}, {0.75}, 45},
    };
    for (const auto& c : cases) {
        Tween* tw = create_tween(puppet);
        tw->set_parallel(c.set_parallel);
        for (size_t i = 0; i < c.durations.size(); ++i) {
            // parallel() acts on the step added next, so it has to come before tween_interval.
            if (c.beside[i]) tw->parallel();
            tw->tween_interval(c.durations[i]);
        }
        bool finished = false;
        tw->finished.connect([&] { finished = true; });
        // An exact match also shows that the signal comes in the frame that completes the last
        // step, not one frame later.
        EXPECT_EQ(frames_until([&] { return finished; }), c.frames) << c.what;
    }
}

// Checks each curve at its ends, outside its range and by symmetry, then a few points with known
// values.
TEST(TweenEase, EndpointsExactAndShapesRight) {
    using T = Tween::Trans;
    using E = Tween::Ease;
    for (T trans : {T::Linear, T::Sine, T::Quad, T::Cubic, T::Expo, T::Back}) {
        for (E ease : {E::In, E::Out, E::InOut, E::OutIn}) {
            // Puts the failing pair in the message as one number: the tens are the transition, the
            // last digit the ease.
            SCOPED_TRACE(static_cast<int>(trans) * 10 + static_cast<int>(ease));
            // Compared without tolerance, since a tween has to end exactly on its target. Times
            // below 0 or above 1 are clamped to the ends.
            EXPECT_EQ(Tween::ease_weight(trans, ease, 0.0), 0.0);
            EXPECT_EQ(Tween::ease_weight(trans, ease, 1.0), 1.0);
            EXPECT_EQ(Tween::ease_weight(trans, ease, -0.5), 0.0);
            EXPECT_EQ(Tween::ease_weight(trans, ease, 1.5), 1.0);
            // In and Out mirror each other; InOut and OutIn pass the middle.
            for (double t : {0.1, 0.3, 0.7}) {
                EXPECT_NEAR(Tween::ease_weight(trans, E::In, t) + Tween::ease_weight(trans, E::Out, 1.0 - t), 1.0, 1e-12);
            }
            if (ease == E::InOut || ease == E::OutIn) {
                EXPECT_NEAR(Tween::ease_weight(trans, ease, 0.5), 0.5, 1e-12);
            }
        }
        // A linear weight equals t for every ease, so the strict comparisons below would fail for
        // it.
        if (trans == T::Linear) continue;
        // In starts slowly and lies under the straight line at the middle, and Out lies over it.
        // InOut behaves like In during its first half and OutIn like Out, hence the check at a
        // quarter.
        EXPECT_LT(Tween::ease_weight(trans, E::In, 0.5), 0.5);
        EXPECT_GT(Tween::ease_weight(trans, E::Out, 0.5), 0.5);
        EXPECT_LT(Tween::ease_weight(trans, E::InOut, 0.25), 0.25);
        EXPECT_GT(Tween::ease_weight(trans, E::OutIn, 0.25), 0.25);
    }
    // By hand: 0.5 squared is 0.25; 1 - 0.5 cubed is 0.875; the sine of a third of a right angle,
    // 30 degrees, is 0.5.
    EXPECT_NEAR(Tween::ease_weight(T::Quad, E::In, 0.5), 0.25, 1e-12);
    EXPECT_NEAR(Tween::ease_weight(T::Cubic, E::Out, 0.5), 0.875, 1e-12);
    EXPECT_NEAR(Tween::ease_weight(T::Sine, E::Out, 1.0 / 3.0), 0.5, 1e-12);
    EXPECT_LT(Tween::ease_weight(T::Back, E::In, 0.2), 0.0);   // winds up
    EXPECT_GT(Tween::ease_weight(T::Back, E::Out, 0.8), 1.0);  // overshoots
}

// Three value types run side by side over 42 frames. The final comparisons are exact because a
// rounding error left over from interpolation would otherwise stay in the property for good.
TEST_F(TweenTest, PropertiesLandExactlyOnTheTarget) {
    puppet->position = Vector2(3, 4);
    Tween* tw = create_tween(puppet);
    tw->tween_property(puppet, "position", Vector2(10.1, -20.7), 0.7).set_trans(Tween::Trans::Sine);
    tw->parallel()->tween_property(puppet, "modulate", Color(0.1, 0.2, 0.3, 0.0), 0.7).set_trans(Tween::Trans::Back);
    tw->parallel()->tween_property(puppet, "volume", -80.0, 0.7).set_trans(Tween::Trans::Expo).set_ease(Tween::Ease::Out);
    run(0.35);
    EXPECT_GT(puppet->position.x, 3.0);
    EXPECT_LT(puppet->position.x, 10.1);
    run(0.35);
    EXPECT_EQ(puppet->position, Vector2(10.1, -20.7));
    EXPECT_EQ(puppet->modulate, Color(0.1, 0.2, 0.3, 0.0));
    EXPECT_EQ(puppet->volume, -80.0);
}

TEST_F(TweenTest, IntCounterStepsInWholeNumbersAndEndsOnTarget) {
    struct GameState {
        int money = 0;
        double volume_db = 0.0;
    } gs;
    struct Case {
        int from, to;
        double seconds;
        Tween::Trans trans;
    };
    // Covers a long climb, a fall, a single unit spread over 120 frames, and a climb from below
    // zero that takes big jumps in only 18 frames.
    const Case cases[] = {{0, 1234, 1.0, Tween::Trans::Linear},
                          {1234, 7, 0.5, Tween::Trans::Quad},
                          {5, 6, 2.0, Tween::Trans::Sine},
                          {-3, 999999, 0.3, Tween::Trans::Cubic}};
    for (const auto& c : cases) {
        // Has to be set before the frames run, because the tween takes its start value from the
        // variable when the step begins.
        gs.money = c.from;
        std::vector<int> seen;
        Tween* tw = create_tween(puppet);
        tw->tween_value(&gs.money, c.to, c.seconds).set_trans(c.trans);
        tw->parallel()->tween_value(&gs.volume_db, -12.5, c.seconds);
        // Samples the counter once a frame. It is queued after the step that writes money, so it
        // sees the value of the same frame.
        tw->parallel()->tween_method([&](double) { seen.push_back(gs.money); }, 0.0, 1.0, c.seconds);
        run(c.seconds + kFrame);
        EXPECT_EQ(gs.money, c.to);
        EXPECT_EQ(gs.volume_db, -12.5);
        // Never past the target and never backwards.
        for (size_t i = 1; i < seen.size(); ++i) {
            if (c.to > c.from) {
                EXPECT_GE(seen[i], seen[i - 1]);
            } else {
                EXPECT_LE(seen[i], seen[i - 1]);
            }
            EXPECT_LE(std::abs(seen[i] - c.from), std::abs(c.to - c.from));
        }
    }
}

// Whole-number targets are rounded, not truncated: 7 * 4/60 = 0.47 still gives 0, and the fifth
// frame's 0.58 gives 1.
TEST_F(TweenTest, IntValuesRoundToNearest) {
    int count = 0;
    std::vector<int> seen;
    Tween* tw = create_tween(puppet);
    tw->tween_value(&count, 7, 1.0);
    tw->parallel()->tween_method([&](double) { seen.push_back(count); }, 0.0, 1.0, 1.0);
    run(5 * kFrame);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0, 1}));  // 7 * 5/60 = 0.58
    // 2.6 becomes 3 and -2.6 becomes -3, so rounding is symmetric about zero.
    EXPECT_EQ(Tween::lerp_value(0, 10, 0.26), Variant(3));
    EXPECT_EQ(Tween::lerp_value(0, -10, 0.26), Variant(-3));
}

TEST_F(TweenTest, StartValueIsReadWhenTheStepStarts) {
    puppet->volume = 0.0;
    Tween* tw = create_tween(puppet);
    tw->tween_interval(0.5);
    tw->tween_property(puppet, "volume", 20.0, 0.5);                   // 0.5 .. 1.0
    tw->tween_property(puppet, "volume", 0.0, 0.5).set_delay(0.25);    // holds to 1.25, runs to 1.75
    tw->tween_property(puppet, "volume", 0.0, 0.5).from(100.0);        // 1.75 .. 2.25
    run(0.25);
    puppet->volume = 10.0;  // moved by someone else before the step starts
    run(0.5);
    EXPECT_NEAR(puppet->volume, 15.0, 1e-9);  // halfway from 10, not from 0
    run(0.25);
    EXPECT_EQ(puppet->volume, 20.0);
    run(0.1);
    EXPECT_EQ(puppet->volume, 20.0);  // the delay sets nothing
    puppet->volume = 40.0;            // and the start is read after it
    // The time is now 1.5, halfway through the run from 40 to 0, which gives 20.
    run(0.4);
    EXPECT_NEAR(puppet->volume, 20.0, 1e-9);
    // The time is now 2.0, halfway through the last step. from(100.0) overrides the value the
    // property had, so the result is 50.
    run(0.5);
    EXPECT_NEAR(puppet->volume, 50.0, 1e-9);
    run(0.25);
    EXPECT_EQ(puppet->volume, 0.0);
}

// A method step passes each interpolated value to a function. as_relative() adds its value to the
// start, so (1, 1) moves by (5, -1) to (6, 0).
TEST_F(TweenTest, MethodRelativeAndDiscreteValues) {
    std::vector<double> fed;
    puppet->position = Vector2(1, 1);
    Tween* tw = create_tween(puppet);
    tw->tween_method([&](double v) { fed.push_back(v); }, 10.0, 20.0, 0.1);
    tw->tween_property(puppet, "position", Vector2(5, -1), 0.1).as_relative();
    tw->tween_property(puppet, "name", "Renamed", 0.1);  // strings jump at the end
    run(0.1);
    // 0.1 s is six frames and so six calls. The first comes after one frame has passed, with 10 +
    // 10/6, so the start value 10 itself is not fed.
    ASSERT_EQ(fed.size(), 6u);
    EXPECT_NEAR(fed.front(), 10.0 + 10.0 / 6.0, 1e-9);
    EXPECT_EQ(fed.back(), 20.0);
    run(0.1);
    EXPECT_EQ(puppet->position, Vector2(6, 0));
    run(0.05);
    EXPECT_EQ(puppet->name(), "Puppet");
    run(0.05);
    EXPECT_EQ(puppet->name(), "Renamed");
}

// Each loop reads the start value afresh, so a relative step of 1 carries the volume from 0 to 1,
// 2 and 3.
TEST_F(TweenTest, LoopsRepeatAndReadStartValuesEachLoop) {
    int calls = 0;
    std::vector<int> loops_seen;
    Tween* tw = create_tween(puppet);
    tw->set_loops(3);
    tw->tween_callback([&] { ++calls; });
    tw->tween_property(puppet, "volume", 1.0, 0.5).as_relative();
    tw->loop_finished.connect([&](int n) { loops_seen.push_back(n); });
    int finished = 0;
    tw->finished.connect([&] { ++finished; });
    // Three loops of 30 frames. The callback takes no time, so it adds no frame to any loop.
    EXPECT_EQ(frames_until([&] { return finished > 0; }), 90);
    EXPECT_EQ(calls, 3);
    // The last loop is reported by finished alone, so loop_finished gives 1 and 2 but no 3.
    EXPECT_EQ(loops_seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(puppet->volume, 3.0);
    run(1.0);
    EXPECT_EQ(finished, 1);

    Tween* forever = create_tween(puppet);
    // Zero loops means repeat until killed.
    forever->set_loops(0);
    int ticks = 0;
    forever->tween_callback([&] { ++ticks; });
    forever->tween_interval(0.1);
    run(10.0);
    EXPECT_EQ(ticks, 101);  // one at the start of each of 100 loops, and the 101st begun
    EXPECT_TRUE(forever->is_running());
    // The fixture's tree outlives ticks, which the callback holds by reference, so the tween is
    // ended before this scope closes.
    forever->kill();
}

// A loop with no length would fit endlessly often into one frame and advance() would not return.
// It is therefore held to one pass per frame.
TEST_F(TweenTest, ZeroLengthForeverLoopRunsOncePerFrame) {
    int calls = 0;
    Tween* tw = create_tween(puppet);
    tw->set_loops(0)->tween_callback([&] { ++calls; });
    run(10 * kFrame);
    EXPECT_EQ(calls, 10);
    tw->kill();
}

TEST_F(TweenTest, KillMidwayStopsEverythingAndFreesAtFrameEnd) {
    Tween* tw = create_tween(puppet);
    tw->tween_property(puppet, "volume", 100.0, 1.0);
    bool finished = false, later = false;
    tw->finished.connect([&] { finished = true; });
    tw->tween_callback([&] { later = true; });
    // A Ref turns null once its tween is freed, so it can be asked about a tween whose raw pointer
    // may already dangle.
    Ref<Tween> ref(tw);
    run(0.5);
    const double at = puppet->volume;
    EXPECT_NEAR(at, 50.0, 1e-9);
    // kill() makes the tween invalid at once but frees it only when the next frame ends. That is
    // why tw can still be read here, and only ref after the advance.
    tw->kill();
    EXPECT_FALSE(tw->is_running());
    EXPECT_FALSE(tw->is_valid());
    EXPECT_TRUE(ref);  // still there until the frame ends
    tree.advance(kFrame);
    EXPECT_FALSE(ref);
    run(1.0);
    EXPECT_EQ(puppet->volume, at);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(later);
}

TEST_F(TweenTest, FinishedTweenIsFreedAtTheEndOfItsFrame) {
    Tween* tw = create_tween(puppet);
    tw->tween_interval(0.1);
    Ref<Tween> ref(tw);
    bool valid_in_handler = true;
    tw->finished.connect([&] { valid_in_handler = ref.get() != nullptr; });
    // Five of the six frames, so the tween is one frame short of its end.
    run(0.1 - kFrame);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->is_running());
    tree.advance(kFrame);
    // The tween still exists while its finished handlers run and is freed later in the same frame.
    EXPECT_TRUE(valid_in_handler);
    EXPECT_FALSE(ref);
}

TEST_F(TweenTest, BoundNodeFreedMidTweenStopsSetting) {
    // The tween is bound to puppet but writes to this node, so freeing puppet tests the binding
    // and not the loss of the target.
    Puppet* other = tree.root()->create_child<Puppet>("Other");
    Tween* tw = create_tween(puppet);
    int after = 0;
    tw->tween_property(other, "volume", 10.0, 1.0);
    tw->tween_callback([&] { ++after; });
    Ref<Tween> ref(tw);
    run(0.5);
    const int sets = other->sets;
    EXPECT_GT(sets, 0);
    puppet->queue_free();
    run(1.0);
    // Equal counts mean that not even the first frame after queue_free() wrote a value.
    EXPECT_EQ(other->sets, sets);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(ref);

    // Freed from inside one of its own steps: nothing after it runs.
    Puppet* host = tree.root()->create_child<Puppet>("Host");
    Tween* t2 = create_tween(host);
    // remove_child() hands over ownership and reset() deletes the node on the spot, while the
    // tween bound to it is still inside this callback.
    t2->tween_callback([&] { tree.root()->remove_child(host).reset(); });
    t2->tween_callback([&] { ++after; });
    run(0.1);
    EXPECT_EQ(after, 0);
}

// Losing the target differs from losing the bound node: only the step that writes to the target
// drops out, and the callback after it still runs.
TEST_F(TweenTest, FreedTargetSkipsItsStepAndTheRestGoesOn) {
    Puppet* target = tree.root()->create_child<Puppet>("Target");
    std::vector<std::string> log;
    Tween* tw = create_tween(puppet);
    tw->tween_property(target, "volume", 10.0, 0.5);
    tw->tween_callback([&] { log.push_back("after"); });
    run(0.25);
    tree.root()->remove_child(target).reset();
    run(0.25 + kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST_F(TweenTest, AwaitableFromATask) {
    std::vector<double> at;
    // The coroutine reaches its captures through this closure object, so routine has to stay alive
    // until the task is done.
    auto routine = [&]() -> Task {
        Tween* tw = create_tween(puppet);
        tw->tween_property(puppet, "volume", 1.0, 0.5);
        co_await until(tw->finished);
        at.push_back(tree.time());
        // Makes a new tween in the frame in which the first one finished, since that one is freed
        // as the frame ends.
        tw = create_tween(puppet);
        tw->tween_interval(0.25);
        co_await until(tw->finished);
        at.push_back(tree.time());
    };
    puppet->start(routine());
    run(1.0);
    ASSERT_EQ(at.size(), 2u);
    // The wait ends in the finishing frame itself, and the second tween loses no frame: 30 frames,
    // then 15 more.
    EXPECT_NEAR(at[0], 0.5, 1e-9);
    EXPECT_NEAR(at[1], 0.75, 1e-9);
}

TEST_F(TweenTest, CallbacksAndSignalsInOrder) {
    std::vector<std::string> log;
    Tween* tw = create_tween(puppet);
    tw->tween_callback([&] { log.push_back("a"); });
    tw->tween_interval(0.1);
    tw->tween_callback([&] { log.push_back("b"); });
    // The delay belongs to this callback alone. b and d do not wait for it, but the step stays
    // open until c has run, so e comes three frames later.
    tw->parallel()->tween_callback([&] { log.push_back("c"); }).set_delay(0.05);
    tw->parallel()->tween_callback([&] { log.push_back("d"); });
    tw->tween_callback([&] { log.push_back("e"); });
    tw->step_finished.connect([&](int i) { log.push_back("step" + std::to_string(i)); });
    tw->finished.connect([&] { log.push_back("finished"); });
    run(0.1);
    // The interval ends in the sixth frame, and the next step starts within that same frame, so b
    // and d are already logged.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "step0", "step1", "b", "d"}));
    run(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "step0", "step1", "b", "d", "c", "step2", "e", "step3", "finished"}));
}

TEST_F(TweenTest, KillingOrStoppingFromItsOwnCallbackIsSafe) {
    std::vector<std::string> log;
    Tween* tw = create_tween(puppet);
    Ref<Tween> ref(tw);
    tw->tween_callback([&] {
        log.push_back("kill");
        // Takes effect at once: the callback beside this one, the next step and step_finished are
        // all dropped, though they were due in the same frame.
        tw->kill();
    });
    tw->parallel()->tween_callback([&] { log.push_back("beside"); });
    tw->tween_callback([&] { log.push_back("never"); });
    tw->step_finished.connect([&](int) { log.push_back("step"); });
    run(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(ref);

    // stop() rewinds; play() starts over and reads start values again.
    puppet->volume = 0.0;
    Tween* t2 = create_tween(puppet);
    int stops = 0;
    t2->tween_property(puppet, "volume", 10.0, 0.5);
    t2->tween_callback([&] {
        // Stops only on the first pass, so the second can run to its end. A stopped tween is kept,
        // not freed, which allows play() below.
        if (stops++ == 0) t2->stop();
    });
    bool done = false;
    t2->finished.connect([&] { done = true; });
    run(0.6);
    EXPECT_FALSE(t2->is_running());
    // Stopping rewinds the tween, not the property, so the volume keeps the value it had reached.
    EXPECT_EQ(puppet->volume, 10.0);
    puppet->volume = 4.0;
    t2->play();
    run(0.25);
    // The replay starts from 4, so halfway to 10 is 7.
    EXPECT_NEAR(puppet->volume, 7.0, 1e-9);
    run(0.25);
    EXPECT_TRUE(done);
    EXPECT_EQ(stops, 2);
}

TEST_F(TweenTest, PauseHoldsAndSpeedScaleStretches) {
    Tween* tw = create_tween(puppet);
    tw->tween_property(puppet, "volume", 10.0, 1.0);
    // Doubled speed covers half of the one-second step in 0.25 s, so the volume is 5. The pause
    // neither loses nor adds progress, and another 0.25 s completes it.
    tw->set_speed_scale(2.0);
    run(0.25);
    EXPECT_NEAR(puppet->volume, 5.0, 1e-9);
    tw->pause();
    run(1.0);
    EXPECT_NEAR(puppet->volume, 5.0, 1e-9);
    tw->play();
    run(0.25);
    EXPECT_EQ(puppet->volume, 10.0);
}

TEST_F(TweenTest, BoundNodeOutsideTheTreeHoldsTheTween) {
    Tween* tw = create_tween(puppet);
    tw->tween_property(puppet, "volume", 10.0, 1.0);
    run(0.5);
    // Keeps the removed node alive. Dropping the returned owner would delete the node and end the
    // tween with it.
    auto detached = tree.root()->remove_child(puppet);
    run(1.0);
    EXPECT_NEAR(puppet->volume, 5.0, 1e-9);
    tree.root()->add_child(std::move(detached));
    // Time spent outside the tree did not count, so exactly the second half of the step is left.
    run(0.5);
    EXPECT_EQ(puppet->volume, 10.0);
}

TEST_F(TweenTest, EmptyOrMisdirectedTweensFinishWithoutHarm) {
    ConsoleCapture console;
    Tween* empty = create_tween(tree);
    bool finished = false;
    empty->finished.connect([&] { finished = true; });
    tree.advance(kFrame);
    EXPECT_TRUE(finished);

    Tween* tw = create_tween(puppet);
    // Three steps that cannot work: an unknown property, no node, and no getter. Each leaves a
    // message in the console, and the tween still finishes within their combined 0.3 s.
    tw->tween_property(puppet, "no_such_thing", 1.0, 0.1);
    tw->tween_property(nullptr, "volume", 1.0, 0.1);
    tw->tween_property(nullptr, nullptr, [](const Variant&) {}, 1.0, 0.1);
    finished = false;
    tw->finished.connect([&] { finished = true; });
    run(0.3);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(console.contains("no property 'no_such_thing'"));
    EXPECT_TRUE(console.contains("no node"));
    EXPECT_TRUE(console.contains("no getter"));
}

TEST(TweenTeardown, TreeDestroyedWithRunningTweensAndWaiters) {
    double level = 0.0;
    for (int round = 0; round < 2; ++round) {  // a new tree may reuse the old one's address
        SceneTree tree;
        Node* n = tree.root()->create_child<Node>("N");
        Tween* forever = create_tween(n);
        forever->set_loops(0)->tween_value(&level, 1.0, 0.5);
        Tween* unbound = create_tween(tree);
        unbound->tween_interval(100.0);
        bool resumed = false;
        // Takes its data as parameters, which are copied into the coroutine. The lambda itself is
        // a temporary that is gone after this statement, so captures would dangle once the task
        // resumed.
        n->start([](Tween* tw, bool* r) -> Task {
            co_await until(tw->finished);
            *r = true;
        }(unbound, &resumed));
        for (int i = 0; i < 10; ++i) tree.advance(kFrame);
        EXPECT_GT(level, 0.0);
        EXPECT_FALSE(resumed);
    }
}

// With no tree at all a tween is kept for the caller's chained calls but never runs;
// killed ones and those whose node is gone are dropped when the next one is made.
TEST(TweenOrphan, NoTreeTweensNeverRunAndDoNotPileUp) {
    ConsoleCapture console;
    // The rest depends on there being no current tree, so earlier tests must have destroyed
    // theirs.
    ASSERT_EQ(SceneTree::current(), nullptr);
    int calls = 0;
    auto node = std::make_unique<Puppet>();
    Ref<Tween> bound(create_tween(node.get()));
    Ref<Tween> killed(create_tween(nullptr));
    Ref<Tween> kept(create_tween(nullptr));
    for (const Ref<Tween>& t : {bound, killed, kept}) t->tween_callback([&] { ++calls; });
    EXPECT_TRUE(console.contains("no scene tree"));
    killed->kill();
    EXPECT_TRUE(killed);  // the caller may still look at it
    node.reset();
    // Making this tween triggers the clean-up: the killed one and the one whose node is gone are
    // freed, and the untouched one stays.
    create_tween(nullptr)->kill();
    EXPECT_FALSE(bound);
    EXPECT_FALSE(killed);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->is_valid());
    SceneTree tree;  // a later tree does not take them over
    for (int i = 0; i < 5; ++i) tree.advance(kFrame);
    EXPECT_EQ(calls, 0);
}
