// Taking nodes out: remove_child hands the node over, remove_and_free takes it out
// now and frees it at the end of the frame.
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"

using namespace mv;

namespace {

using Log = std::vector<std::string>;

// Takes itself out from inside its own process() and goes on using itself.
struct SelfRemover : Node {
    Log* log;
    explicit SelfRemover(Log* l) : Node("Frog"), log(l) {}
    ~SelfRemover() override { log->push_back("freed"); }
    void exit_tree() override { log->push_back("exit"); }
    void process(double) override {
        SceneTree* tree = get_tree();
        get_parent()->remove_and_free(this);
        log->push_back(std::string("after ") + name() + (is_inside_tree() ? " in" : " out") +
                       (is_queued_for_deletion() ? " queued" : "") + " groups " +
                       std::to_string(tree->get_nodes_in_group("frogs").size()));
        tree->call_deferred([log = log] { log->push_back("deferred"); });
    }
};

}  // namespace

TEST(NodeRemove, RemoveAndFreeFromTheNodesOwnHandlerFreesAtFrameEnd) {
    Log log;
    SceneTree tree;
    auto* frog = tree.root()->create_child<SelfRemover>(&log);
    frog->create_child<Node>("Pose")->add_to_group("frogs");
    frog->add_to_group("frogs");
    Ref<Node> ref(frog);
    tree.frame_end.connect([&] { log.push_back(ref ? "frame end: alive" : "frame end: gone"); });
    tree.advance(1.0 / 60);
    EXPECT_EQ(log, (Log{"exit", "after Frog out queued groups 0", "deferred", "freed", "frame end: gone"}));
    EXPECT_EQ(tree.root()->get_child_count(), 0u);
}

TEST(NodeRemove, RemoveAndFreeEdgeCases) {
    ConsoleCapture console;
    {
        // Also queued for freeing: freed once, quietly.
        SceneTree tree;
        Node* n = tree.root()->create_child<Node>("N");
        Ref<Node> ref(n);
        n->queue_free();
        tree.root()->remove_and_free(n);
        EXPECT_TRUE(ref);
        tree.advance(1.0 / 60);
        EXPECT_FALSE(ref);
    }
    {
        // Not a child: left alone.
        SceneTree tree;
        Node* a = tree.root()->create_child<Node>("A");
        Node* inner = a->create_child<Node>("Inner");
        tree.root()->remove_and_free(inner);
        tree.root()->remove_and_free(nullptr);
        tree.advance(1.0 / 60);
        EXPECT_EQ(a->get_child(0), inner);
    }
    Ref<Node> pending;
    {
        // The tree ends before its frame does: freed with it.
        SceneTree tree;
        Node* n = tree.root()->create_child<Node>("N");
        pending = Ref<Node>(n);
        tree.root()->remove_and_free(n);
        EXPECT_TRUE(pending);
    }
    EXPECT_FALSE(pending);
    {
        // No tree at all: nothing would free it later, so it goes at once.
        Node top("Top");
        Ref<Node> child(top.create_child<Node>("Child"));
        top.remove_and_free(child.get());
        EXPECT_FALSE(child);
        EXPECT_EQ(top.get_child_count(), 0u);
    }
    EXPECT_TRUE(console.lines().empty()) << console.lines().front();
}
