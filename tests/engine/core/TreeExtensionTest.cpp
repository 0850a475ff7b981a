// The tree's service slot: one service of each type per tree, made on first use,
// ended with the tree after its nodes.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/SceneTree.h"

using namespace mv;

namespace {

using Log = std::vector<std::string>;
Log* g_log = nullptr;

struct Counter : TreeExtension {
    SceneTree* tree;
    int count = 0;
    explicit Counter(SceneTree& t) : tree(&t) {}
    ~Counter() override {
        if (g_log) g_log->push_back("counter ends");
    }
};

// Reaches another service while it is made, and asks for it again as it ends.
struct Dependent : TreeExtension {
    SceneTree* tree;
    Counter* counter;
    explicit Dependent(SceneTree& t) : tree(&t), counter(&t.ext<Counter>()) {}
    ~Dependent() override {
        if (g_log) g_log->push_back(tree->find_ext<Counter>() ? "dependent ends, counter alive" : "dependent ends");
    }
};

struct Leaver : Node {
    Leaver() : Node("Leaver") {}
    ~Leaver() override { g_log->push_back("node freed"); }
    void exit_tree() override {
        Counter* c = get_tree()->find_ext<Counter>();
        g_log->push_back(c ? "node exits, count " + std::to_string(c->count) : "node exits alone");
    }
};

class TreeExtensionTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    Log log;
};

}  // namespace

TEST_F(TreeExtensionTest, OneServiceOfEachTypePerTreeMadeOnFirstUse) {
    SceneTree a, b;
    EXPECT_EQ(a.find_ext<Counter>(), nullptr);
    Counter& ca = a.ext<Counter>();
    EXPECT_EQ(&a.ext<Counter>(), &ca);
    EXPECT_EQ(a.find_ext<Counter>(), &ca);
    EXPECT_EQ(ca.tree, &a);
    EXPECT_EQ(b.find_ext<Counter>(), nullptr);
    EXPECT_NE(&b.ext<Counter>(), &ca);
    EXPECT_EQ(a.find_ext<Dependent>(), nullptr);  // slots of other types stay empty
    Dependent& d = a.ext<Dependent>();
    EXPECT_EQ(d.counter, &ca);
}

TEST_F(TreeExtensionTest, EndsAfterTheNodesNewestFirst) {
    {
        SceneTree tree;
        tree.root()->create_child<Leaver>();
        tree.ext<Dependent>().counter->count = 3;  // makes Counter first, then Dependent
    }
    EXPECT_EQ(log, (Log{"node exits, count 3", "node freed", "dependent ends, counter alive", "counter ends"}));
}

TEST_F(TreeExtensionTest, NewTreeAtTheSameAddressStartsWithoutTheOldServices) {
    std::optional<SceneTree> slot;
    slot.emplace();
    SceneTree* first = &*slot;
    first->ext<Counter>().count = 5;
    slot.reset();
    slot.emplace();
    ASSERT_EQ(&*slot, first);  // same storage, so the same address
    EXPECT_EQ(slot->find_ext<Counter>(), nullptr);
    EXPECT_EQ(slot->ext<Counter>().count, 0);
    EXPECT_EQ(log, (Log{"counter ends"}));
}
