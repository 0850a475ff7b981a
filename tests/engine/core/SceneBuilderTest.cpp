// The scene builder: names and nesting, groups, owners and unique names, values by property
// name and by typed setter, connections, animations, instances, mistakes, and independent
// builds of one declaration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"

using namespace mv;

namespace {

// The step passed to tree.advance, in seconds: 30 steps make half a second of animation time.
constexpr double kFrame = 1.0 / 60.0;

// A scene's root class with methods for connections.
struct Pond : Node {
    int clicks = 0;
    // Starts at -1 so that any delivered depth, even 0, would be visible.
    int last_depth = -1;
    // The default matters: the test with bad properties expects exactly 1.0 after both writes
    // fail.
    double level = 1.0;
    std::vector<std::string> log;
    using Node::Node;
    void on_click() { ++clicks; }
    void on_depth(int d) { last_depth = d; }
    // Registers "level" on top of Node's properties. Without this entry, prop("level", ...) and
    // the animation track on "level" would find nothing to write.
    static const Properties& class_properties() {
        static const Properties table = Properties::declare<Pond>("Pond", Node::class_properties())
            .add("level", &Pond::level);
        return table;
    }
    const Properties& properties() const override { return class_properties(); }
};

// A node that emits.
struct Poker : Node {
    Signal<> poked;
    Signal<int> dipped;
    Vector2 spot;
    // The position has a default, so the builder can make this node from a name alone or from a
    // name plus one more argument.
    explicit Poker(std::string name, Vector2 at = Vector2()) : Node(std::move(name)), spot(at) {}
};

// A node whose constructor takes no name.
struct Stone : Node {
    int weight;
    // Passes no name to Node. The name given to node<Stone>("Stone", 7) still ends up on the node,
    // and 7 goes to weight.
    explicit Stone(int w) : weight(w) {}
};

// Returns a declaration; no node exists until build is called, and one declaration can be built
// many times. Several tests depend on these exact names, groups and values.
Spec<Pond> pond_scene() {
    // Connection targets are paths from the scene's root, not from the emitting node. Clickarea
    // sits two levels down, yet both "." and "" lead to the Pond at the top, whose on_click and
    // on_depth they name.
    return node<Pond>("Pond")
        .groups({"object", "ponds"})
        .prop("level", 0.5)
        .children(
            node<Node>("Water").group("water").children(
                node<Poker>("Clickarea", Vector2(3, 4))
                    .unique()
                    .connect(&Poker::poked, ".", &Pond::on_click)
                    .connect(&Poker::dipped, "", &Pond::on_depth),
                node<Node>("Deep").unique()),
            node<Stone>("Stone", 7),
            node<Timer>("Tick").prop("wait_time", 2).prop("one_shot", true));
}

}  // namespace

TEST(SceneBuilder, NamesNestingAndConstructorArguments) {
    // The declaration is a temporary that is gone after this statement, while the built nodes live
    // on. The result is typed as the root's class, so no cast is needed.
    std::unique_ptr<Pond> pond = pond_scene().build();
    ASSERT_NE(pond, nullptr);
    EXPECT_EQ(pond->name(), "Pond");
    ASSERT_EQ(pond->get_child_count(), 3u);
    EXPECT_EQ(pond->get_child(0)->name(), "Water");
    EXPECT_EQ(pond->get_child(1)->name(), "Stone");
    EXPECT_EQ(pond->get_child(2)->name(), "Tick");
    auto* area = pond->get_node_as<Poker>("Water/Clickarea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->spot, Vector2(3, 4));
    ASSERT_NE(pond->get_node_as<Stone>("Stone"), nullptr);
    EXPECT_EQ(pond->get_node_as<Stone>("Stone")->weight, 7);
    EXPECT_EQ(pond->get_node("Water")->get_child_count(), 2u);
    // Values by registered name, with conversion (int into a float property).
    EXPECT_EQ(pond->level, 0.5);
    auto* tick = pond->get_node_as<Timer>("Tick");
    EXPECT_EQ(tick->wait_time, 2.0);
    EXPECT_TRUE(tick->one_shot);
}

TEST(SceneBuilder, SameNamedSiblingsAreMadeUnique) {
    // children accepts a vector of declarations next to single ones and keeps their order, so Edge
    // comes after the three tiles.
    std::vector<NodeSpec> tiles;
    for (int i = 0; i < 3; ++i) tiles.push_back(node<Node>("Tile"));
    auto grid = node<Node>("Grid").children(std::move(tiles), node<Node>("Edge")).build();
    ASSERT_EQ(grid->get_child_count(), 4u);
    EXPECT_EQ(grid->get_child(0)->name(), "Tile");
    // The first sibling keeps the plain name and numbering starts at 2. Paths to later siblings
    // must use the changed names.
    EXPECT_EQ(grid->get_child(1)->name(), "Tile2");
    EXPECT_EQ(grid->get_child(2)->name(), "Tile3");
    EXPECT_EQ(grid->get_child(3)->name(), "Edge");
}

TEST(SceneBuilder, GroupsJoinTheTree) {
    SceneTree tree;
    // The tree takes ownership and hands back a plain pointer. The groups were declared before any
    // tree existed; once the scene is inside, the tree can search them.
    Node* pond = tree.set_current_scene(pond_scene().build());
    EXPECT_TRUE(pond->is_in_group("object"));
    EXPECT_TRUE(pond->is_in_group("ponds"));
    EXPECT_TRUE(pond->get_node("Water")->is_in_group("water"));
    EXPECT_EQ(tree.get_nodes_in_group("ponds"), std::vector<Node*>{pond});
    EXPECT_EQ(tree.get_first_node_in_group("water"), pond->get_node("Water"));
}

TEST(SceneBuilder, OwnersAndUniqueNames) {
    auto pond = pond_scene().build();
    // The root owns the others and has no owner itself, which is why the walk below starts from
    // its children.
    EXPECT_EQ(pond->get_owner(), nullptr);
    std::vector<Node*> stack(pond->get_children().begin(), pond->get_children().end());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        EXPECT_EQ(n->get_owner(), pond.get()) << n->name();
        // Pushing the children makes the walk cover every depth, so Clickarea and Deep under Water
        // are checked as well.
        stack.insert(stack.end(), n->get_children().begin(), n->get_children().end());
    }
    Node* area = pond->get_node("Water/Clickarea");
    EXPECT_TRUE(area->is_unique_name());
    // From the root, from a sibling, from the node itself, and from deeper down.
    EXPECT_EQ(pond->get_node("%Clickarea"), area);
    EXPECT_EQ(pond->get_node("Stone")->get_node("%Clickarea"), area);
    // Clickarea does not contain Deep. The name is found because both have the same owner.
    EXPECT_EQ(area->get_node("%Deep"), pond->get_node("Water/Deep"));
    EXPECT_EQ(pond->get_node("%Water"), nullptr);  // not declared unique
}

TEST(SceneBuilder, StepsRunInOrderUnderTheParent) {
    // The steps capture this by reference, so it must outlive the build call.
    std::vector<std::string> seen;
    auto root = node<Pond>("Pond")
                    .prop("level", 2)
                    .set([&](Pond& p) { seen.push_back("set " + std::to_string(p.level)); })
                    .prop("level", 3)
                    .children(node<Node>("Kid").set([&](Node& k) {
                        seen.push_back("kid under " + (k.get_parent() ? k.get_parent()->name() : "none"));
                    }))
                    .build();
    EXPECT_EQ(root->level, 3.0);
    // to_string prints a double with six decimals. The 2 shows that set ran between the two prop
    // calls, since it saw neither the default 1 nor the final 3. The second entry shows that a
    // child is attached to its parent before its own steps run.
    EXPECT_EQ(seen, (std::vector<std::string>{"set 2.000000", "kid under Pond"}));
}

TEST(SceneBuilder, ConnectionsFireAndDieWithTheScene) {
    auto pond = pond_scene().build();
    auto* area = pond->get_node_as<Poker>("%Clickarea");
    area->poked.emit();
    area->poked.emit();
    area->dipped.emit(12);
    EXPECT_EQ(pond->clicks, 2);
    EXPECT_EQ(pond->last_depth, 12);

    // Taken out of the scene, the node's connections still belong to the scene's root:
    // they end when it is freed.
    std::unique_ptr<Node> taken = area->get_parent()->remove_child(area);
    area->poked.emit();
    EXPECT_EQ(pond->clicks, 3);
    EXPECT_EQ(area->poked.connection_count(), 1u);
    pond.reset();
    // The receiver died first, and its end removed the connection from the emitter's signal.
    // Otherwise the emit below would call into a freed Pond.
    EXPECT_EQ(area->poked.connection_count(), 0u);
    area->poked.emit();  // nothing runs, nothing breaks
}

TEST(SceneBuilder, ConnectionToAFreedTargetIsSkipped) {
    SceneTree tree;
    int handled = 0;
    // Two receivers share one signal: a method on Target and a free handler. Only the first may
    // stop working when Target is freed.
    auto spec = node<Node>("Scene").children(
        node<Pond>("Target"),
        node<Poker>("Button").connect(&Poker::poked, "Target", &Pond::on_click).on(&Poker::poked, [&] { ++handled; }));
    Node* scene = tree.set_current_scene(spec.build());
    auto* button = scene->get_node_as<Poker>("Button");
    auto* target = scene->get_node_as<Pond>("Target");
    button->poked.emit();
    EXPECT_EQ(target->clicks, 1);
    target->queue_free();
    // queue_free only marks the node; it takes a frame for the node to go. From here on the target
    // pointer dangles and must not be read.
    tree.advance(kFrame);
    ASSERT_EQ(scene->get_node("Target"), nullptr);
    button->poked.emit();
    // One count from each emit: the handler still runs after the other receiver is gone.
    EXPECT_EQ(handled, 2);
}

TEST(SceneBuilder, HandlersTakeSelfOrArguments) {
    std::vector<std::string> log;
    auto scene = node<Node>("Scene")
                     .children(node<Poker>("P")
                                   .on(&Poker::dipped, [&](Poker& self, int d) { log.push_back(self.name() + std::to_string(d)); })
                                   .on(&Poker::dipped, [&](Poker& self) { log.push_back(self.name()); })
                                   .on(&Poker::dipped, [&](int d) { log.push_back(std::to_string(d)); })
                                   .on(&Poker::dipped, [&] { log.push_back("-"); }),
                               node<Poker>("Q").connect(&Poker::dipped, "%Nope", &Pond::on_depth))
                     .build();
    // One emit reaches all four handlers in the order they were declared. Each gets only what its
    // parameters ask for: self and the value, self alone, the value alone, or nothing.
    scene->get_node_as<Poker>("P")->dipped.emit(4);
    EXPECT_EQ(log, (std::vector<std::string>{"P4", "P", "4", "-"}));
}

TEST(SceneBuilder, MissingOrWrongConnectionTargetsSayOneLine) {
    // Must exist before build, because that is when the targets are looked up and the lines are
    // written.
    ConsoleCapture cap;
    auto spec = node<Node>("Scene").children(node<Poker>("P")
                                                 .connect(&Poker::poked, "%Nope", &Pond::on_click)
                                                 .connect(&Poker::dipped, "Stone", &Pond::on_depth),
                                             node<Node>("Stone"));
    auto scene = spec.build();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(cap.lines().size(), 2u);
    EXPECT_EQ(cap.lines()[0], "build: connection from 'Scene/P' finds no node at '%Nope'");
    // Stone is declared after P and is still found, so targets are resolved once later siblings
    // exist. It is a plain Node, so on_depth of Pond cannot be connected to it.
    EXPECT_EQ(cap.lines()[1], "build: connection from 'Scene/P' finds a node of another class at 'Stone'");
    scene->get_node_as<Poker>("P")->poked.emit();
    spec.build();  // once per declaration, not per build
    EXPECT_EQ(cap.lines().size(), 2u);
}

TEST(SceneBuilder, UnknownPropertySaysOneLineAndBuildsTheRest) {
    ConsoleCapture cap;
    auto spec = node<Pond>("Pond")
                    .prop("levle", 3.0)
                    .prop("level", "deep")  // wrong type
                    .children(node<Node>("Kid").prop("name", "Child"));
    auto a = spec.build();
    ASSERT_NE(a, nullptr);
    // The misspelled name and the wrong type each leave the value alone, so the default 1.0
    // remains.
    EXPECT_EQ(a->level, 1.0);
    // "name" is a property like the others: the node declared as Kid is found as Child. It also
    // shows that the children are built despite the mistakes above them.
    ASSERT_NE(a->get_node("Child"), nullptr);
    ASSERT_EQ(cap.lines().size(), 2u);
    EXPECT_EQ(cap.lines()[0], "build: 'Pond' (Pond) has no property 'levle'");
    EXPECT_EQ(cap.lines()[1], "build: 'Pond' (Pond) property 'level' wants float, not String deep");
    auto b = spec.build();
    // The second build makes the same two mistakes but adds no line, since each is reported once
    // per declaration.
    EXPECT_EQ(cap.lines().size(), 2u);
}

TEST(SceneBuilder, TwoBuildsAreIndependent) {
    const Spec<Pond> spec = pond_scene();
    auto a = spec.build();
    auto b = spec.build();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->get_node("%Clickarea"), b->get_node("%Clickarea"));
    EXPECT_EQ(b->get_node("Water")->get_owner(), b.get());
    // A's connections lead to A only.
    a->get_node_as<Poker>("%Clickarea")->poked.emit();
    EXPECT_EQ(a->clicks, 1);
    EXPECT_EQ(b->clicks, 0);
    // Changing one leaves the other as built.
    a->level = 9;
    // Renames the built node only; neither the declaration nor the other build sees it.
    a->get_node("Stone")->set_name("Rock");
    EXPECT_EQ(b->level, 0.5);
    EXPECT_NE(b->get_node("Stone"), nullptr);
    // Freeing one build must not cut the connections inside the other.
    a.reset();
    b->get_node_as<Poker>("%Clickarea")->poked.emit();
    EXPECT_EQ(b->clicks, 1);
}

TEST(SceneBuilder, AnimationTracksPlay) {
    SceneTree tree;
    int splashes = 0;
    // The two animations reach Water differently. The track in "fill" names it by a path that
    // starts beside the player, so one Animation can serve every build. "splash" stores a node
    // pointer, so it has to be made anew for each build.
    auto spec = node<Node>("Scene").children(
        node<Pond>("Water").prop("level", 0.0),
        node<AnimationPlayer>("Anim")
            .animation("fill", Animation(1.0).track("Water", "level", {{0.0, 0.0}, {1.0, 1.0}}))
            .animation("splash",
                       [&](AnimationPlayer& p) {  // made per build: the key reaches this build's nodes
                           // Looked up from the player itself, hence the "..". Water is declared
                           // before the player and already exists when this runs.
                           Node* water = p.get_node("../Water");
                           return Animation(0.5).call(0.25, [&splashes, water] {
                               ++splashes;
                               // The cast is unchecked, so the node found above has to be a Pond.
                               static_cast<Pond*>(water)->log.push_back("splash");
                           });
                       })
            .prop("autoplay", "fill"));
    Node* scene = tree.set_current_scene(spec.build());
    auto* water = scene->get_node_as<Pond>("Water");
    auto* anim = scene->get_node_as<AnimationPlayer>("Anim");
    EXPECT_EQ(anim->get_animation_list(), (std::vector<std::string>{"fill", "splash"}));
    // Autoplay has started by the time the scene is in the tree, before the first advance.
    EXPECT_TRUE(anim->is_playing());
    for (int i = 0; i < 30; ++i) tree.advance(kFrame);
    // 30 frames of 1/60 s are 0.5 s, halfway along the ramp from 0 to 1. The tolerance absorbs the
    // rounding of adding up 1/60.
    EXPECT_NEAR(water->level, 0.5, 1e-6);
    for (int i = 0; i < 40; ++i) tree.advance(kFrame);
    // 70 frames in all are about 1.17 s, past the end at 1.0, and the value rests exactly on the
    // last key.
    EXPECT_EQ(water->level, 1.0);
    anim->play("splash");
    for (int i = 0; i < 40; ++i) tree.advance(kFrame);
    // 40 frames are about 0.67 s, past both the key at 0.25 and the end at 0.5. A count of 1 shows
    // that the key fires once and the animation does not loop.
    EXPECT_EQ(splashes, 1);
    EXPECT_EQ(water->log, std::vector<std::string>{"splash"});
}

TEST(SceneBuilder, RegistryTakesADeclaration) {
    // The registry is shared by the whole test program. The instance test adds the same name
    // again, so each of the two can run alone or in either order.
    SceneRegistry::add("Test/Builder/pond", pond_scene());
    auto a = SceneRegistry::make("Test/Builder/pond");
    auto b = SceneRegistry::make("Test/Builder/pond");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->get_node("%Clickarea")->get_owner(), a.get());
    a->get_node_as<Poker>("%Clickarea")->poked.emit();
    // make returns the root as a Node, so the cast relies on this name standing for a scene with a
    // Pond root.
    EXPECT_EQ(static_cast<Pond*>(a.get())->clicks, 1);
    SceneTree tree;
    EXPECT_TRUE(tree.change_scene_to("Test/Builder/pond"));
    tree.advance(kFrame);
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "Pond");
}

TEST(SceneBuilder, InstancesKeepTheirOwnUniqueNames) {
    SceneRegistry::add("Test/Builder/pond", pond_scene());
    // Covers the ways to place a scene inside another: by registered name with a new node name, by
    // registered name alone, and from a declaration with or without a new name. The zone's own
    // Clickarea deliberately repeats a unique name used inside the ponds.
    auto zone = node<Node>("Zone")
                    .children(instance<Pond>("Test/Builder/pond", "Pond1").prop("level", 0.25),
                              instance("Test/Builder/pond").unique(),
                              instance(node<Node>("Sign").children(node<Node>("Text").unique())),
                              node<Node>("Clickarea").unique(),
                              instance(NodeSpec(pond_scene()), "Pond3"))
                    .build();
    ASSERT_EQ(zone->get_child_count(), 5u);
    EXPECT_NE(zone->get_node("Pond3/%Clickarea"), nullptr);
    EXPECT_EQ(zone->get_node("Pond3/Water/Clickarea")->get_owner(), zone->get_node("Pond3"));
    auto* p1 = zone->get_node_as<Pond>("Pond1");
    ASSERT_NE(p1, nullptr);
    // The value set on the instance wins over the 0.5 in the pond's own declaration.
    EXPECT_EQ(p1->level, 0.25);
    // An instance's root belongs to the zone while the nodes inside belong to that root. This
    // split lets equal unique names coexist.
    EXPECT_EQ(p1->get_owner(), zone.get());
    Node* p2 = zone->get_node("%Pond");  // the second keeps its scene's root name
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->get_owner(), zone.get());
    // Inside each instance "%Clickarea" is its own; from the zone it is the zone's.
    EXPECT_EQ(p1->get_node("%Clickarea"), p1->get_node("Water/Clickarea"));
    EXPECT_EQ(p2->get_node("%Clickarea"), p2->get_node("Water/Clickarea"));
    EXPECT_EQ(p1->get_node("Water/Clickarea")->get_owner(), p1);
    EXPECT_EQ(zone->get_node("%Clickarea"), zone->get_node("Clickarea"));
    // Text belongs to Sign, so the lookup works from Sign and fails from the zone.
    EXPECT_EQ(zone->get_node("%Text"), nullptr);
    EXPECT_NE(zone->get_node("Sign")->get_node("%Text"), nullptr);
    // The instance's own connections lead to its own root.
    p1->get_node_as<Poker>("%Clickarea")->poked.emit();
    EXPECT_EQ(p1->clicks, 1);

    ConsoleCapture cap;
    // The first name is not registered, and the second scene has a Pond root where a Poker is
    // asked for. Each is left out with one line, and the zone itself is still built.
    auto broken = node<Node>("Zone").children(instance("Test/Builder/none"), instance<Poker>("Test/Builder/pond")).build();
    EXPECT_EQ(broken->get_child_count(), 0u);
    ASSERT_EQ(cap.lines().size(), 2u);
    EXPECT_EQ(cap.lines()[0], "scene not found: Test/Builder/none");
    EXPECT_EQ(cap.lines()[1], "build: scene 'Test/Builder/pond' has a root of another class");
}
