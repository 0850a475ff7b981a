/*
 * Drives animations over a small scene tree by stepping the tree's clock by hand, then checks node
 * properties, the playback position and an ordered log of events. A fixture builds the tree, a
 * target node and a player as siblings, and loads one animation that most tests share. Method keys
 * and the finish signal write into the same log, so one comparison covers both which events
 * happened and their order. Sampling is tested apart from the tree, on bare tracks. Nothing moves
 * between steps: time passes only when a test advances the tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"

using namespace mv;

namespace {

constexpr double kFrame = 1.0 / 60.0;
using Log = std::vector<std::string>;

// A target with one property of each kind the tracks drive: a vector, a color and an int. Tracks
// find these by the names registered in the table below, not by the C++ members.
struct Sprite : Node {
    Vector2 position;
    Color modulate;
    int frame = 0;
    explicit Sprite(std::string n) : Node(std::move(n)) {}
    // The table is built on the first call and then shared by all instances. It is declared on top
    // of Node's own table, which has to be passed in as the base.
    static const Properties& class_properties() {
        static const Properties table = Properties::declare<Sprite>("Sprite", Node::class_properties())
            .add("position", &Sprite::position)
            .add("modulate", &Sprite::modulate)
            .add("frame", &Sprite::frame);
        return table;
    }
    const Properties& properties() const override { return class_properties(); }
};

// The member order matters: each initialiser uses the ones before it, so the tree must come first
// and the scene before its children. The raw pointers don't own their nodes; the tree does.
class AnimationPlayerTest : public ::testing::Test {
protected:
    SceneTree tree;
    Node* scene = tree.root()->create_child<Node>("Scene");
    Sprite* sprite = scene->create_child<Sprite>("Sprite");
    AnimationPlayer* player = scene->create_child<AnimationPlayer>();
    Log log;
    int finished = 0;

    void SetUp() override {
        player->animation_finished.connect([this](const std::string& n) {
            ++finished;
            log.push_back("finished " + n);
        });
        // "move": position (0,0) -> (10,0) over 1 s, with keys at the ends and inside.
        Animation move(1.0);
        // The later key is given first on purpose, so the shared animation also relies on tracks
        // sorting their keys. The path "Sprite" is found from the player's parent, where the two
        // are siblings.
        move.add_value_track("Sprite", "position", {{1.0, Vector2(10, 0)}, {0.0, Vector2(0, 0)}});
        move.add_method_track({{0.0, [this] { log.push_back("k0"); }},
                               {0.5, [this] { log.push_back("k0.5"); }},
                               {1.0, [this] { log.push_back("k1"); }}});
        // This key sits in a track of its own, so the expected order k0, k0.25, k0.5, k1 holds
        // only if keys are merged by time across tracks.
        move.add_method_track({{0.25, [this] { log.push_back("k0.25"); }}});
        player->add_animation("move", std::move(move));
    }
    void run(double seconds, double dt = kFrame) {
        // Rounding keeps the step count right when the division lands just under a whole number.
        // Three seconds in steps of 1/7 must give 21 advances, and truncation could give 20.
        for (long i = 0, n = std::lround(seconds / dt); i < n; ++i) tree.advance(dt);
    }
};

}  // namespace

TEST(Animation, SampleInterpolatesOrHolds) {
    using I = Animation::Interp;
    struct Case {
        const char* what;
        std::vector<Animation::Key> keys;
        I interp;
        double at;
        Variant expect;
    };
    // Linear cases blend by the time elapsed between the two surrounding keys: at 1.5, between 10
    // at 1.0 and 20 at 2.0, the result is 15. Int keys hold even when Linear is asked for, so at
    // 0.45 the frame is still 0, not 2.7.
    const Case cases[] = {
        {"float midway", {{0.0, 0.0}, {1.0, 10.0}}, I::Linear, 0.25, 2.5},
        {"before the first key", {{0.5, 3.0}, {1.0, 10.0}}, I::Linear, 0.1, 3.0},
        {"after the last key", {{0.0, 0.0}, {1.0, 10.0}}, I::Linear, 7.0, 10.0},
        {"keys given out of order", {{2.0, 20.0}, {0.0, 0.0}, {1.0, 10.0}}, I::Linear, 1.5, 15.0},
        {"vector2", {{0.0, Vector2(0, 0)}, {2.0, Vector2(10, -20)}}, I::Linear, 0.5, Vector2(2.5, -5)},
        {"color", {{0.0, Color(0, 0, 0, 0)}, {1.0, Color(1, 1, 1, 1)}}, I::Linear, 0.5, Color(0.5, 0.5, 0.5, 0.5)},
        {"int and float mix as float", {{0.0, 0}, {1.0, 1.5}}, I::Linear, 0.5, 0.75},
        {"discrete float holds", {{0.0, 0.0}, {1.0, 10.0}}, I::Discrete, 0.99, 0.0},
        {"discrete on the key", {{0.0, 0.0}, {1.0, 10.0}}, I::Discrete, 1.0, 10.0},
        {"int frames hold", {{0.0, 0}, {0.5, 3}}, I::Linear, 0.45, 0},
        {"strings hold", {{0.0, "a"}, {1.0, "b"}}, I::Linear, 0.99, "a"},
        {"no keys", {}, I::Linear, 0.5, Variant()},
    };
    for (const auto& c : cases) {
        Animation a;
        int t = a.add_value_track("X", "p", c.keys, c.interp);
        EXPECT_EQ(Animation::sample(a.value_tracks[static_cast<size_t>(t)], c.at), c.expect) << c.what;
    }
    // add_key keeps order and replaces a key at the same time.
    Animation a;
    int t = a.add_value_track("X", "p");
    a.add_key(t, 1.0, 10.0);
    a.add_key(t, 0.0, 0.0);
    // The same time as the first key, so its 10 becomes 20 and the count stays at two. The
    // midpoint below then reads 10; the old key would have given 5.
    a.add_key(t, 1.0, 20.0);
    EXPECT_EQ(a.value_tracks[0].keys.size(), 2u);
    EXPECT_EQ(Animation::sample(a.value_tracks[0], 0.5), Variant(10.0));
}

TEST_F(AnimationPlayerTest, PlayDrivesPropertiesAndFinishesOnce) {
    player->play("move");
    EXPECT_TRUE(player->is_playing());
    // No frame has run yet: play itself applies the values at the starting position.
    EXPECT_EQ(sprite->position, Vector2(0, 0));
    run(0.5);
    EXPECT_NEAR(sprite->position.x, 5.0, 1e-9);
    EXPECT_NEAR(player->current_animation_position(), 0.5, 1e-9);
    EXPECT_EQ(player->current_animation(), "move");
    EXPECT_EQ(player->current_animation_length(), 1.0);
    run(0.5);
    // Compared exactly, unlike the midway check: the end must land on the last key's value, not on
    // a sum of sixty small steps.
    EXPECT_EQ(sprite->position, Vector2(10, 0));
    EXPECT_FALSE(player->is_playing());
    run(1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(log.back(), "finished move");
    EXPECT_EQ(player->current_animation_position(), 1.0);
}

TEST_F(AnimationPlayerTest, MethodKeysFireOnceInPlayOrderWhateverTheFrameLength) {
    // The steps run from many frames between keys to one frame that crosses the whole animation.
    // With 1/7 or 3.0 the keys fall inside a frame, and they must still fire in time order,
    // reversed when playing backwards.
    for (double dt : {kFrame, 1.0 / 7.0, 0.25, 0.5, 3.0}) {
        log.clear();
        player->play("move");
        run(3.0, dt);
        EXPECT_EQ(log, (Log{"k0", "k0.25", "k0.5", "k1", "finished move"})) << dt;
        log.clear();
        player->play_backwards("move");
        run(3.0, dt);
        EXPECT_EQ(log, (Log{"k1", "k0.5", "k0.25", "k0", "finished move"})) << dt;
    }
}

TEST_F(AnimationPlayerTest, BackwardsPlayStartsAtTheEndAndFinishesAtTheStart) {
    player->play_backwards("move");
    EXPECT_EQ(sprite->position, Vector2(10, 0));
    run(0.5);
    EXPECT_NEAR(sprite->position.x, 5.0, 1e-9);
    EXPECT_EQ(finished, 0);
    run(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(sprite->position, Vector2(0, 0));
    EXPECT_EQ(player->current_animation_position(), 0.0);
    // Played forward again, it starts over.
    player->play("move");
    run(1.0);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(sprite->position, Vector2(10, 0));
}

TEST_F(AnimationPlayerTest, LoopingNeverFinishesAndFiresEveryLap) {
    int mid = 0, start = 0;
    Animation bob(1.0, true);
    bob.add_value_track("Sprite", "frame", {{0.0, 0}, {0.5, 1}});
    bob.add_method_track({{0.0, [&] { ++start; }}, {0.5, [&] { ++mid; }}});
    player->add_animation("bob", std::move(bob));
    player->play("bob");
    run(10.0);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(player->is_playing());
    EXPECT_EQ(mid, 10);
    EXPECT_EQ(start, 11);  // the first lap's start and each new lap's, the last at 10 s
    // Eleven seconds less a quarter leaves the position at 0.75, past the key at 0.5, so the frame
    // is 1.
    run(0.75);
    EXPECT_EQ(sprite->frame, 1);
    mid = 0;
    player->play_backwards("bob");  // already playing: turns round where it is
    // Going back from 0.75, the key at 0.5 is crossed after 0.25 s and then once a second up to
    // 9.25 s, which makes ten.
    run(10.0);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(mid, 10);
}

TEST_F(AnimationPlayerTest, SeekSetsValuesWithoutPlayingOrCalling) {
    player->assign("move");
    player->seek(0.25);
    EXPECT_NEAR(sprite->position.x, 2.5, 1e-9);
    EXPECT_FALSE(player->is_playing());
    run(1.0);
    EXPECT_NEAR(sprite->position.x, 2.5, 1e-9);
    // With false the position moves but the values are not applied, so the sprite stays at 2.5
    // until play applies them.
    player->seek(0.75, false);
    EXPECT_NEAR(sprite->position.x, 2.5, 1e-9);
    EXPECT_EQ(player->current_animation_position(), 0.75);
    EXPECT_TRUE(log.empty());
    // play() goes on from the sought position: only the later keys fire.
    player->play();
    EXPECT_NEAR(sprite->position.x, 7.5, 1e-9);
    run(0.25);
    EXPECT_EQ(log, (Log{"k1", "finished move"}));

    ConsoleCapture console;
    AnimationPlayer* empty = scene->create_child<AnimationPlayer>("Empty");
    empty->seek(0.5);
    empty->play("nope");
    EXPECT_FALSE(empty->is_playing());
    EXPECT_TRUE(console.contains("no current animation"));
    EXPECT_TRUE(console.contains("no animation 'nope'"));
}

TEST_F(AnimationPlayerTest, ResetAppliesTheFirstKeys) {
    EXPECT_FALSE(player->reset());
    Animation reset(0.0);
    // Only the key at 0.0 counts; the one at 1.0 is there to show that it is not used.
    reset.add_value_track("Sprite", "position", {{0.0, Vector2(1, 2)}, {1.0, Vector2(9, 9)}});
    reset.add_value_track("Sprite", "frame", {{0.0, 4}});
    player->add_animation("RESET", std::move(reset));
    sprite->position = Vector2(50, 50);
    EXPECT_TRUE(player->reset());
    EXPECT_EQ(sprite->position, Vector2(1, 2));
    EXPECT_EQ(sprite->frame, 4);
    EXPECT_EQ(player->current_animation(), "");  // reset plays nothing
}

TEST_F(AnimationPlayerTest, StopPauseAndSpeed) {
    player->play("move");
    run(0.5);
    player->pause();
    run(1.0);
    EXPECT_NEAR(sprite->position.x, 5.0, 1e-9);
    player->play();  // resumes; the passed keys stay fired
    run(0.25);
    EXPECT_NEAR(sprite->position.x, 7.5, 1e-9);
    // One k0 only: resuming from 0.5 neither starts over nor repeats the key it was paused on.
    EXPECT_EQ(log, (Log{"k0", "k0.25", "k0.5"}));

    player->stop();  // keeps the values
    EXPECT_NEAR(sprite->position.x, 7.5, 1e-9);
    EXPECT_EQ(player->current_animation_position(), 0.0);
    player->play();
    player->stop(false);
    EXPECT_EQ(sprite->position, Vector2(0, 0));

    log.clear();
    player->speed_scale = 2.0;
    player->play("move");
    run(0.5);
    EXPECT_EQ(finished, 1);
    player->speed_scale = 1.0;
    // The second argument is a speed for this play: at half speed, one second covers 0.5 of the
    // animation and x reaches 5.
    player->play("move", 0.5);
    run(1.0);
    EXPECT_NEAR(sprite->position.x, 5.0, 1e-9);
}

TEST_F(AnimationPlayerTest, MethodKeyMaySwitchStopOrFreeThePlayer) {
    Animation a(1.0);
    // With steps of 0.5 both keys fall in the first frame. Once the first has switched to "b", the
    // rest of "a" must be dropped, so neither "a late" nor a finish for "a" is logged.
    a.add_method_track({{0.25, [this] { player->play("b"); }}, {0.5, [this] { log.push_back("a late"); }}});
    Animation b(0.5);
    b.add_method_track({{0.0, [this] { log.push_back("b start"); }}});
    player->add_animation("a", std::move(a));
    player->add_animation("b", std::move(b));
    player->animation_started.connect([this](const std::string& n) { log.push_back("started " + n); });
    player->play("a");
    run(2.0, 0.5);  // the switch and the late key fall in one frame
    EXPECT_EQ(log, (Log{"started a", "started b", "b start", "finished b"}));

    // Freed by its own key: the keys after it in the same frame do not run.
    log.clear();
    Animation c(1.0);
    // remove_child hands back ownership and reset destroys the player while its own key is still
    // being called. After this the player pointer must not be used, so the check below asks the
    // scene instead.
    c.add_method_track({{0.25, [this] { scene->remove_child(player).reset(); }}});
    c.add_method_track({{0.25, [this] { log.push_back("after free"); }}});
    player->add_animation("c", std::move(c));
    player->play("c");
    run(1.0);
    EXPECT_EQ(log, (Log{"started c"}));
    EXPECT_EQ(scene->get_node("AnimationPlayer"), nullptr);
}

TEST_F(AnimationPlayerTest, MissingTargetsWarnOnceAndOthersStillPlay) {
    ConsoleCapture console;
    Animation a(1.0);
    a.add_value_track("Nope", "position", {{0.0, Vector2(1, 1)}});
    a.add_value_track("Sprite", "bogus", {{0.0, 1.0}});
    a.add_value_track("Sprite", "position", {{0.0, Vector2(0, 0)}, {1.0, Vector2(4, 4)}});
    player->add_animation("broken", std::move(a));
    player->play("broken");
    run(1.0);
    EXPECT_EQ(sprite->position, Vector2(4, 4));
    int nope = 0, bogus = 0;
    // Lines are counted, not just searched for, because the animation runs for sixty frames and a
    // warning repeated on each would otherwise pass.
    for (const auto& l : console.lines()) {
        nope += l.find("no node 'Nope'") != std::string::npos;
        bogus += l.find("no property 'bogus'") != std::string::npos;
    }
    EXPECT_EQ(nope, 1);
    EXPECT_EQ(bogus, 1);
}

TEST_F(AnimationPlayerTest, RootNodeAndAutoplay) {
    Node* other = tree.root()->create_child<Node>("Other");
    Sprite* elsewhere = other->create_child<Sprite>("Sprite");
    // Built outside the tree so that the animation, autoplay name and root are all set before
    // add_child, which is what starts autoplay.
    auto made = std::make_unique<AnimationPlayer>("Auto");
    Animation move(1.0);
    move.add_value_track("Sprite", "position", {{0.0, Vector2(0, 0)}, {1.0, Vector2(10, 0)}});
    made->add_animation("move", std::move(move));
    made->autoplay = "move";
    made->set_root_node(other);
    AnimationPlayer* p = scene->add_child(std::move(made));
    EXPECT_TRUE(p->is_playing());
    run(0.5);
    EXPECT_NEAR(elsewhere->position.x, 5.0, 1e-9);
    // Both parents have a child called "Sprite"; this one staying put shows that the path was
    // resolved from the root node that was set.
    EXPECT_EQ(sprite->position, Vector2(0, 0));
}
