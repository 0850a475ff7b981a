/*
 * Drives a SceneTree by hand through tree.advance and checks its visible effects: path lookup,
 * hook order, groups, processing order, scene changes, physics steps, deferred calls, simulated
 * time and input dispatch. Probe nodes append strings to a log held by the test, so the order of
 * calls is compared as one list. The log is declared before the tree, and so outlives the nodes
 * that point at it. Changes put off to the frame end are checked twice, before and after an
 * advance.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/input/InputEvent.h"

using namespace mv;

namespace {

// Records hook order into a shared log.
struct Probe : Node {
    // Borrowed from the test; it must outlive the node, since exit_tree also writes to it.
    std::vector<std::string>* log;
    Probe(std::string n, std::vector<std::string>* l) : Node(std::move(n)), log(l) {}
    void enter_tree() override { log->push_back("enter " + name()); }
    void ready() override { log->push_back("ready " + name()); }
    void exit_tree() override { log->push_back("exit " + name()); }
    void process(double) override { log->push_back("process " + name()); }
};

// Builds a detached scene with two branches, UI/Box/Actionlist and Level/YSort/Wetland, and hands
// its ownership to the caller. Only Actionlist is marked unique, which lets the path test check
// both a % lookup that succeeds and one that fails.
std::unique_ptr<Node> make_game_scene() {
    auto game = std::make_unique<Node>("Game");
    auto* ui = game->create_child<Node>("UI");
    auto* list = ui->create_child<Node>("Box")->create_child<Node>("Actionlist");
    list->set_unique_name(true);
    auto* level = game->create_child<Node>("Level");
    level->create_child<Node>("YSort")->create_child<Node>("Wetland");
    game->own_subtree();
    return game;
}

}  // namespace

TEST(SceneTree, PathsResolveAbsoluteRelativeAndUnique) {
    SceneTree tree;
    Node* game = tree.set_current_scene(make_game_scene());
    // The tree's own lookup starts below the root, so the path begins with the scene's name and
    // not with /root.
    Node* wetland = tree.get_node("Game/Level/YSort/Wetland");
    ASSERT_NE(wetland, nullptr);
    // A null expect means that the lookup must fail; otherwise it is the name of the node to be
    // found.
    struct Case { const Node* from; const char* path; const char* expect; };
    // From Wetland, "../../../UI" climbs to YSort, Level and Game, then goes down to UI. A leading
    // slash starts at the root whatever the starting node is, so "/elsewhere/Game" fails because
    // its first part is not the root's name.
    const Case cases[] = {
        {tree.root(), "Game/UI/%Actionlist", "Actionlist"},
        {game, "%Actionlist", "Actionlist"},
        {wetland, "../../../UI", "UI"},
        {wetland, "/root/Game/UI/Box", "Box"},
        {wetland, ".", "Wetland"},
        {game, "Level/./YSort", "YSort"},
        {game, "Missing/Node", nullptr},
        {game, "/elsewhere/Game", nullptr},
        {game, "%Wetland", nullptr},  // not marked unique
    };
    for (const auto& c : cases) {
        Node* n = c.from->get_node(c.path);
        if (!c.expect) {
            EXPECT_EQ(n, nullptr) << c.path;
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences n.
            ASSERT_NE(n, nullptr) << c.path;
            EXPECT_EQ(n->name(), c.expect) << c.path;
        }
    }
    EXPECT_EQ(wetland->get_path(), "/root/Game/Level/YSort/Wetland");
}

TEST(SceneTree, SiblingNamesMadeUnique) {
    SceneTree tree;
    Node* parent = tree.root()->create_child<Node>("Wetland");
    std::vector<std::string> names;
    // The second and third "Frog" become Frog2 and Frog3. The fourth node asks for "Frog2", which
    // is taken, and becomes Frog4: the count goes on from the existing number instead of adding a
    // digit to make "Frog22".
    for (const char* n : {"Frog", "Frog", "Frog", "Frog2", "Pond"}) names.push_back(parent->create_child<Node>(n)->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Frog", "Frog2", "Frog3", "Frog4", "Pond"}));
    EXPECT_EQ(parent->find_children_containing("Frog").size(), 4u);
    EXPECT_EQ(parent->find_child_containing("og3")->name(), "Frog3");
}

TEST(SceneTree, HookOrderChildrenReadyFirstAndExitChildrenFirst) {
    std::vector<std::string> log;
    SceneTree tree;
    auto a = std::make_unique<Probe>("A", &log);
    // B and C are attached while A is still outside the tree, so no hook runs yet; add_child below
    // then sets off all six entries at once.
    a->create_child<Probe>("B", &log)->create_child<Probe>("C", &log);
    Node* raw = tree.root()->add_child(std::move(a));
    // Entering goes from parent to child, so a node's ancestors are in the tree before it. Ready
    // goes the other way, so a node can rely on its children being ready.
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "enter C", "ready C", "ready B", "ready A"}));
    log.clear();
    // remove_child hands back ownership, and reset destroys the whole branch in this statement,
    // without waiting for a frame.
    tree.root()->remove_child(raw).reset();  // freed at once
    EXPECT_EQ(log, (std::vector<std::string>{"exit C", "exit B", "exit A"}));
}

TEST(SceneTree, QueueFreeWaitsForFrameEndAndRefsNotice) {
    SceneTree tree;
    Node* n = tree.root()->create_child<Node>("Temp");
    Ref<Node> ref(n);
    // This only marks the node. It stays valid, and its Ref stays true, until the frame end inside
    // advance.
    n->queue_free();
    EXPECT_TRUE(ref);
    EXPECT_TRUE(n->is_queued_for_deletion());
    tree.advance(1.0 / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(tree.root()->get_child_count(), 0u);
}

TEST(SceneTree, GroupsInTreeOrderAndFollowMembership) {
    SceneTree tree;
    Node* b = tree.root()->create_child<Node>("B");
    Node* a = tree.root()->create_child<Node>("A");
    Node* inner = b->create_child<Node>("Inner");
    // Joined in the order A, Inner, B, which is not tree order, so the checks below fail if the
    // group merely keeps the order of joining.
    for (Node* n : {a, inner, b}) n->add_to_group("object");
    auto g = tree.get_nodes_in_group("object");
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0], b);
    EXPECT_EQ(g[1], inner);
    EXPECT_EQ(g[2], a);
    // Moving A in front of B must reorder the group too, although no membership has changed.
    tree.root()->move_child(a, 0);
    EXPECT_EQ(tree.get_nodes_in_group("object")[0], a);
    inner->remove_from_group("object");
    EXPECT_EQ(tree.get_nodes_in_group("object").size(), 2u);
    // Inner goes along with B but had already left the group, so the count drops from two to one
    // and A is left.
    tree.root()->remove_and_free(b);  // leaves its groups at once
    EXPECT_EQ(tree.get_nodes_in_group("object").size(), 1u);
    // call_group survives a member freeing another.
    Node* c = tree.root()->create_child<Node>("C");
    c->add_to_group("object");
    int calls = 0;
    tree.call_group("object", [&](Node* n) {
        ++calls;
        // A comes before C in tree order, so it is visited first and destroys C while the call is
        // still under way. C must then be skipped, which leaves one call.
        if (n == a) tree.root()->remove_child(c).reset();
    });
    EXPECT_EQ(calls, 1);
}

TEST(SceneTree, ProcessPriorityRunsFirstThenTreeOrder) {
    std::vector<std::string> log;
    SceneTree tree;
    tree.root()->create_child<Probe>("Plain1", &log);
    // A lower priority value runs earlier, so -1 puts this node ahead of Plain1, which was created
    // before it and keeps the default.
    tree.root()->create_child<Probe>("Early", &log)->set_process_priority(-1);
    auto* off = tree.root()->create_child<Probe>("Off", &log);
    off->set_process(false);
    tree.root()->create_child<Probe>("Plain2", &log);
    // Drops the enter and ready entries written while the nodes were created.
    log.clear();
    tree.advance(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"process Early", "process Plain1", "process Plain2"}));
}

// The tree stops calling nodes whose process hooks do nothing; what does process must keep
// being called as it is turned on later, added under idle nodes, moved, reordered or removed.
struct PhysicsProbe : Node {
    std::vector<std::string>* log;
    PhysicsProbe(std::string n, std::vector<std::string>* l) : Node(std::move(n)), log(l) {}
    void physics_process(double) override { log->push_back("physics " + name()); }
};

TEST(SceneTree, IdleNodesAreSkippedWithoutLosingNodesThatProcess) {
    std::vector<std::string> log;
    SceneTree tree;
    Node* holder = tree.root()->create_child<Node>("Holder");
    // The repeated names are made unique on creation, so the test reaches these branches by index.
    for (int i = 0; i < 20; ++i) holder->create_child<Node>("Idle")->create_child<Node>("Leaf");
    auto* late = tree.root()->create_child<Probe>("Late", &log);
    late->set_process(false);
    auto* phys = tree.root()->create_child<PhysicsProbe>("Phys", &log);
    phys->set_physics_process(false);
    // Clears the log first, so the result holds the hooks of one frame and none of the enter,
    // ready or exit entries from the changes made before it.
    auto frame = [&] {
        log.clear();
        tree.advance(1.0 / 60);
        return log;
    };
    using L = std::vector<std::string>;
    EXPECT_EQ(frame(), L{});
    EXPECT_EQ(frame(), L{});

    late->set_process(true);  // starts processing after its idle neighbours were passed over
    phys->set_physics_process(true);
    // Phys comes after Late in the tree but is logged first, because the physics steps of a frame
    // run before its process calls.
    EXPECT_EQ(frame(), (L{"physics Phys", "process Late"}));

    // A new node under an idle branch, and a processing node moved under another one.
    Node* leaf = holder->get_child(3)->get_child(0);
    leaf->create_child<Probe>("Added", &log);
    late->reparent(holder->get_child(7));
    // Added sits under branch 3 and Late under branch 7, so tree order puts Added first.
    EXPECT_EQ(frame(), (L{"physics Phys", "process Added", "process Late"}));

    late->set_process_priority(-1);
    // Priority outranks tree order, so Late overtakes Added without being moved.
    EXPECT_EQ(frame(), (L{"physics Phys", "process Late", "process Added"}));

    // Off again, and gone from the tree.
    late->set_process(false);
    phys->set_physics_process(false);
    leaf->remove_child(leaf->get_child(0)).reset();
    EXPECT_EQ(frame(), L{});
    late->set_process(true);
    EXPECT_EQ(frame(), L{"process Late"});
}

TEST(SceneTree, ChangeSceneKeepsSingletonsAndReparentMovesLiveNode) {
    SceneTree tree;
    // A direct child of the root, beside the current scene and not inside it, so replacing the
    // scene must leave it alone.
    Node* single = tree.root()->create_child<Node>("gamestate");
    tree.set_current_scene(std::make_unique<Node>("Titlescreen"));
    Ref<Node> old(tree.current_scene());
    tree.change_scene(make_game_scene());
    EXPECT_EQ(tree.current_scene()->name(), "Titlescreen");  // takes effect at frame end
    tree.advance(1.0 / 60);
    EXPECT_FALSE(old);
    EXPECT_EQ(tree.current_scene()->name(), "Game");
    EXPECT_EQ(tree.get_node("gamestate"), single);
    Node* wetland = tree.get_node("Game/Level/YSort/Wetland");
    // The node moves as the same object, so the old pointer stays valid and is compared directly
    // below.
    wetland->reparent(tree.get_node("Game/UI"));
    EXPECT_EQ(tree.get_node("Game/UI/Wetland"), wetland);
    EXPECT_TRUE(wetland->is_inside_tree());
}

TEST(SceneTree, PhysicsStepsAtSixtyHertzWhateverTheFrameRate) {
    SceneTree tree;
    int steps = 0;
    tree.physics_step.connect([&](double) { ++steps; });
    // Each frame of 1/30 s holds two physics steps, giving 60. In the next loop a frame holds half
    // a step, so the remainder must carry over between frames for 120 frames to add another 60.
    for (int i = 0; i < 30; ++i) tree.advance(1.0 / 30);  // one second at 30 fps
    EXPECT_EQ(steps, 60);
    for (int i = 0; i < 120; ++i) tree.advance(1.0 / 120);
    EXPECT_EQ(steps, 120);
}

TEST(SceneTree, DeferredCallsSkipFreedNodes) {
    SceneTree tree;
    Node* n = tree.root()->create_child<Node>("N");
    int ran = 0;
    // Tied to n, so it is dropped when n is destroyed before the frame runs. The call below has no
    // owner and still runs.
    tree.call_deferred(n, [&] { ++ran; });
    tree.call_deferred([&] { ++ran; });
    tree.root()->remove_child(n).reset();
    EXPECT_EQ(ran, 0);
    tree.advance(0.016);
    EXPECT_EQ(ran, 1);
}

TEST(Clock, SimulatedTimeFollowsTheTree) {
    // The clock is shared static state, so simulated mode is switched on before any time is set
    // and switched off again at the end. The checks are EXPECTs, which let the test go on to that
    // last line after a failure.
    Clock::use_simulated(true);
    Clock::set_ticks_msec(1000);
    Clock::set_unix_time(1767225600);  // 2026-01-01 00:00 UTC
    SceneTree tree;
    for (int i = 0; i < 60; ++i) tree.advance(1.0 / 60);
    // Sixty frames of 1/60 s add 1000 ms to the starting 1000; the tolerance allows for rounding.
    EXPECT_NEAR(static_cast<double>(Clock::ticks_msec()), 2000.0, 1.0);
    // Four days and thirteen hours after midnight on 1 January, which is 13:00 on 5 January.
    Clock::set_unix_time(1767225600 + 86400 * 4 + 3600 * 13);
    Dictionary d = Clock::datetime();
    EXPECT_EQ(d["year"].as_int(), 2026);
    EXPECT_EQ(d["month"].as_int(), 1);
    EXPECT_EQ(d["day"].as_int(), 5);
    EXPECT_EQ(d["hour"].as_int(), 13);
    EXPECT_EQ(d["weekday"].as_int(), 1);  // a Monday
    Clock::use_simulated(false);
}

namespace {
// Counts input events and marks each as handled, running an optional callback once before it does
// so.
struct Eater : Node {
    SceneTree* tree;
    int seen = 0;
    std::function<void()> during;
    explicit Eater(SceneTree* t) : Node("Eater"), tree(t) {}
    void input(const InputEvent&) override {
        ++seen;
        if (during) {
            // Taken out of the member before the call, because the callback pushes an event that
            // re-enters input() and must not start the callback again.
            auto d = std::move(during);
            d();
        }
        tree->set_input_as_handled();
    }
};
struct Later : Node {
    int seen = 0;
    Later() : Node("Later") {}
    void unhandled_input(const InputEvent&) override { ++seen; }
};
}  // namespace

TEST(SceneTree, InputStopsWhereHandledAndNestedEventsKeepTheOuterFlag) {
    SceneTree tree;
    auto* later = tree.root()->create_child<Later>();
    auto* eater = tree.root()->create_child<Eater>(&tree);
    auto ev = InputEventKey::make(' ', true);
    // The outer event calls the handler, which pushes the nested one, so seen reaches 2 before the
    // outer call marks its own event as handled.
    eater->during = [&] { tree.push_input(ev); };  // a handler pushes another event
    tree.push_input(ev);
    EXPECT_EQ(eater->seen, 2);
    EXPECT_EQ(later->seen, 0);  // both were handled before reaching unhandled_input
    EXPECT_TRUE(tree.is_input_handled());
    eater->set_process_input(false);
    tree.push_input(ev);
    EXPECT_EQ(later->seen, 1);
    // The flag was true after the previous event, so this also shows that a new push starts with
    // it cleared.
    EXPECT_FALSE(tree.is_input_handled());
}
