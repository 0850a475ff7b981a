// The GUI, the physics world and the tweens live in their tree: nodes leaving at the
// tree's end still reach them, and a tree made later at the same address starts clean.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gui.h"

using namespace mv;

namespace {

// What a node saw of the services while the tree ended.
struct Witness : Node {
    std::string* seen;
    explicit Witness(std::string* s) : Node("Witness"), seen(s) {}
    void exit_tree() override {
        SceneTree* t = get_tree();
        Gui* gui = t->find_ext<Gui>();
        PhysicsWorld2D* world = t->find_ext<PhysicsWorld2D>();
        *seen = std::string(gui && gui->get_focus_owner() ? "focus" : "no focus") + ", " +
                std::to_string(world ? world->areas().size() : 0) + " areas";
    }
};

struct Services {
    Button* button = nullptr;
    Area2D* pond = nullptr;
    Area2D* frog = nullptr;
    Ref<Tween> tween;
};

// Focus, hover and capture on a button; two overlapping areas under the pointer; a tween.
Services fill(SceneTree& tree, int* tween_calls) {
    Services s;
    install_gui(tree);
    Node* scene = tree.set_current_scene(std::make_unique<Node>("Scene"));
    s.button = scene->create_child<Button>("Button", "Go");
    s.button->set_rect(Rect2(0, 0, 100, 40));
    s.button->grab_focus();
    for (Area2D** a : {&s.pond, &s.frog}) {
        *a = scene->create_child<Area2D>("Area");
        (*a)->set_position({300, 300});
        (*a)->create_child<CollisionShape2D>("Shape", Shape2D::circle(50));
    }
    tree.push_input(InputEventMouseMotion::make({10, 10}));
    tree.push_input(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, {10, 10}));
    tree.push_input(InputEventMouseMotion::make({300, 300}));
    tree.advance(SceneTree::kPhysicsStep);
    Tween* tw = create_tween(tree);
    tw->tween_interval(1.0);
    tw->tween_callback([tween_calls] { ++*tween_calls; });
    s.tween = tw;
    return s;
}

}  // namespace

TEST(TreeServices, NodesLeavingAtTheTreesEndStillReachTheServices) {
    std::string seen;
    int calls = 0;
    {
        SceneTree tree;
        Services s = fill(tree, &calls);
        ASSERT_TRUE(s.pond->overlaps_area(s.frog));
        ASSERT_TRUE(s.button->has_focus());
        tree.current_scene()->create_child<Witness>(&seen);  // the last child leaves first
    }
    EXPECT_EQ(seen, "focus, 2 areas");
    EXPECT_EQ(calls, 0);
}

TEST(TreeServices, NewTreeAtTheSameAddressStartsClean) {
    std::optional<SceneTree> slot;
    slot.emplace();
    SceneTree* first = &*slot;
    int calls = 0;
    Services old = fill(*first, &calls);
    ASSERT_EQ(Gui::of(first)->get_focus_owner(), old.button);
    ASSERT_EQ(Gui::of(first)->get_mouse_capture(), old.button);
    ASSERT_EQ(PhysicsWorld2D::for_tree(first)->areas().size(), 2u);
    slot.reset();
    EXPECT_FALSE(old.tween);

    slot.emplace();
    SceneTree& tree = *slot;
    ASSERT_EQ(&tree, first);
    EXPECT_EQ(tree.find_ext<Gui>(), nullptr);
    EXPECT_EQ(tree.find_ext<PhysicsWorld2D>(), nullptr);
    EXPECT_FALSE(tree.world_input);
    Gui* gui = Gui::of(&tree);
    EXPECT_EQ(gui->get_focus_owner(), nullptr);
    EXPECT_EQ(gui->get_hovered(), nullptr);
    EXPECT_EQ(gui->get_mouse_capture(), nullptr);
    EXPECT_EQ(gui->get_mouse_position(), Vector2());
    PhysicsWorld2D* world = PhysicsWorld2D::for_tree(&tree);
    EXPECT_EQ(world->tree(), &tree);
    EXPECT_TRUE(world->areas().empty());

    // The new tree works on its own: a click reaches a new button, tweens run.
    install_gui(tree);
    Node* scene = tree.set_current_scene(std::make_unique<Node>("Scene"));
    auto* b = scene->create_child<Button>("Button", "Go");
    b->set_rect(Rect2(0, 0, 100, 40));
    int pressed = 0;
    b->pressed.connect([&] { ++pressed; });
    tree.push_input(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, {10, 10}));
    tree.push_input(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, false, {10, 10}));
    EXPECT_EQ(pressed, 1);
    int fresh = 0;
    create_tween(tree)->tween_callback([&] { ++fresh; });
    for (int i = 0; i < 90; ++i) tree.advance(1.0 / 60);
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(calls, 0);  // the old tree's tween went with it
}
