/*
 * Turns a declaration into live nodes in two passes. setup() goes down the specs depth first,
 * making nodes and running their steps, and notes the nodes that have links. build() runs those
 * links afterwards, against the finished tree.
 */
#include "engine/core/SceneBuilder.h"

namespace mv {

std::function<void(const std::string&)> NodeSpec::once() {
    // The flag is shared by all copies of the returned function, so a copied spec does not repeat
    // the warning.
    auto said = std::make_shared<bool>(false);
    return [said](const std::string& line) {
        if (*said) return;
        *said = true;
        print_line(line);
    };
}

std::unique_ptr<Node> NodeSpec::build() const {
    std::unique_ptr<Node> root = make_ ? make_() : nullptr;
    if (!root) return nullptr;
    std::vector<Made> made;
    setup(*root, *root, made);
    // Connections last: every node of the scene is there and named, "%Names" resolve.
    for (const Made& m : made)
        if (Node* n = m.node.get())
            for (const auto& link : m.spec->links_) link(*n, *root);
    return root;
}

void NodeSpec::setup(Node& self, Node& root, std::vector<Made>& made) const {
    if (unique_) self.set_unique_name(true);
    for (const auto& g : groups_) self.add_to_group(g);
    for (const auto& step : steps_) step(self);
    // The raw spec pointer is enough because the list is used up before build() returns.
    if (!links_.empty()) made.push_back({Ref<Node>(&self), this});
    for (const NodeSpec& c : children_) {
        std::unique_ptr<Node> n = c.make_ ? c.make_() : nullptr;
        // A child that could not be made is dropped with its whole subtree; its siblings are still
        // built.
        if (!n) continue;
        Node* child = self.add_child(std::move(n));
        child->set_owner(&root);
        c.setup(*child, root, made);
    }
}

namespace detail {
std::unique_ptr<Node> instance_root(std::unique_ptr<Node> root, bool is_t, const std::string& what,
                                    const std::string& name) {
    if (!root) return nullptr;  // SceneRegistry::make said why
    if (!is_t) {
        print_line("build: " + what + " has a root of another class");
        return nullptr;
    }
    if (!name.empty()) root->set_name(name);
    return root;
}
}  // namespace detail

// Declared in SceneTree.h; here so the tree needs no builder.
void SceneRegistry::add(const std::string& key, const NodeSpec& spec) {
    // The factory holds its own copy of the spec, so the caller's declaration may end after this
    // call.
    add(key, Factory([spec] { return spec.build(); }));
}

}  // namespace mv
