// Scene ownership across moves and frees: `%Name` lookups resolve only inside the
// scene a node still belongs to, and never through a freed owner.
#include <gtest/gtest.h>

#include "engine/core/SceneTree.h"

using namespace mv;

namespace {

// Game
//   UI/Box/%Actionlist
//   Level/YSort/Wetland
//   Pond (an inner scene: owns Water and %Ripple; Pond itself is owned by Game)
class NodeOwner : public ::testing::Test {
protected:
    SceneTree tree;
    Node* game = nullptr;
    Node* box = nullptr;
    Node* actionlist = nullptr;
    Node* wetland = nullptr;
    Node* pond = nullptr;
    Node* ripple = nullptr;

    void SetUp() override {
        auto scene = std::make_unique<Node>("Game");
        box = scene->create_child<Node>("UI")->create_child<Node>("Box");
        actionlist = box->create_child<Node>("Actionlist");
        actionlist->set_unique_name(true);
        wetland = scene->create_child<Node>("Level")->create_child<Node>("YSort")->create_child<Node>("Wetland");
        auto inner = std::make_unique<Node>("Pond");
        ripple = inner->create_child<Node>("Water")->create_child<Node>("Ripple");
        ripple->set_unique_name(true);
        inner->own_subtree();
        pond = scene->add_child(std::move(inner));
        scene->own_subtree();  // owned nodes keep their inner owner
        game = tree.set_current_scene(std::move(scene));
    }

    // A second scene, as a level loaded next to the first.
    Node* other_scene() {
        auto other = std::make_unique<Node>("Other");
        other->create_child<Node>("Slot");
        other->own_subtree();
        return tree.root()->add_child(std::move(other));
    }
};

}  // namespace

TEST_F(NodeOwner, BuiltSceneResolvesItsOwnUniqueNames) {
    EXPECT_EQ(wetland->get_owner(), game);
    EXPECT_EQ(pond->get_owner(), game);
    EXPECT_EQ(ripple->get_owner(), pond);
    EXPECT_EQ(wetland->get_node("%Actionlist"), actionlist);
    EXPECT_EQ(pond->get_node("%Ripple"), ripple);
    EXPECT_EQ(game->get_node("%Ripple"), nullptr);  // Game's unique names only
}

// Moving a node out of a scene, then freeing the scene, used to leave the node
// pointing at its freed owner: the lookup read freed memory.
TEST_F(NodeOwner, NodeMovedOutOfAFreedSceneForgetsTheScene) {
    wetland->reparent(tree.root());
    tree.set_current_scene(nullptr);  // frees Game
    EXPECT_EQ(wetland->get_owner(), nullptr);
    EXPECT_EQ(wetland->get_node("%Actionlist"), nullptr);
}

TEST_F(NodeOwner, NodeRemovedFromUnderItsOwnerForgetsIt) {
    auto taken = box->get_parent()->remove_child(box);
    ASSERT_TRUE(taken);
    EXPECT_EQ(box->get_owner(), nullptr);
    EXPECT_EQ(actionlist->get_owner(), nullptr);
    EXPECT_EQ(game->get_node("%Actionlist"), nullptr);
    EXPECT_EQ(taken->get_node("%Actionlist"), nullptr);
    tree.set_current_scene(nullptr);
    EXPECT_EQ(actionlist->get_node("%Actionlist"), nullptr);
}

TEST_F(NodeOwner, InnerSceneMovedElsewhereKeepsItsOwnNodes) {
    Node* other = other_scene();
    pond->reparent(other->get_node("Slot"));
    EXPECT_EQ(pond->get_owner(), nullptr);  // Game's ownership ends at the move
    EXPECT_EQ(ripple->get_owner(), pond);
    tree.set_current_scene(nullptr);
    EXPECT_EQ(pond->get_node("%Ripple"), ripple);
    EXPECT_EQ(ripple->get_node("%Ripple"), ripple);
    EXPECT_EQ(other->get_node("Slot/Pond/Water/Ripple"), ripple);
}

TEST_F(NodeOwner, MoveInsideTheSameSceneKeepsTheOwner) {
    const struct {
        const char* to;
        bool keeps;
    } cases[] = {
        {"UI", true},            // under the owner
        {"", true},              // to the owner itself
        {"/root/Other", false},  // into another scene
        {"/root", false},        // out of every scene
    };
    Node* other = other_scene();
    for (const auto& c : cases) {
        Node* dest = c.to[0] ? game->get_node(c.to) : game;
        ASSERT_NE(dest, nullptr) << c.to;
        wetland->reparent(dest);
        ASSERT_EQ(wetland->get_parent(), dest) << c.to;
        EXPECT_EQ(wetland->get_owner(), c.keeps ? game : nullptr) << c.to;
        EXPECT_EQ(wetland->get_node("%Actionlist"), c.keeps ? actionlist : nullptr) << c.to;
        if (!c.keeps) {
            wetland->reparent(game);
            wetland->set_owner(game);
        }
    }
    EXPECT_EQ(other->get_child_count(), 1u);
}

TEST_F(NodeOwner, OwnerFreedWhileAnOwnedNodeLivesElsewhere) {
    // An owner set by hand need not be an ancestor; freeing it must not leave the node dangling.
    Node* stray = tree.root()->create_child<Node>("Stray");
    stray->set_owner(box);
    EXPECT_EQ(stray->get_owner(), box);
    tree.set_current_scene(nullptr);
    EXPECT_EQ(stray->get_owner(), nullptr);
    EXPECT_EQ(stray->get_node("%Actionlist"), nullptr);
}
