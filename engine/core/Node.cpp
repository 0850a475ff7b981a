/*
 * Keeps a tree of named nodes in which a parent owns its children through raw pointers, handing
 * them over as unique_ptr when they are added or taken out. Adding goes through add_child_node and
 * removal through take_child; both update children_, child_names_ and parent_ and, inside a tree,
 * run the enter, ready or exit pass. Entering goes from parent to child, while ready and exit
 * hooks reach children before their parent. Path and %name lookups follow the same links.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"

namespace mv {

Node::Node(std::string name) : name_(name.empty() ? "Node" : std::move(name)) {}

Node::~Node() {
    // Tasks first: they may hold handles into children.
    for (auto& t : tasks_) t.destroy();
    tasks_.clear();
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        Node* c = *it;
        c->parent_ = nullptr;
        delete c;
    }
    children_.clear();
}

void Node::set_name(std::string name) {
    if (name.empty()) name = "Node";
    if (name == name_) return;
    if (!parent_) {
        name_ = std::move(name);
        return;
    }
    // The old name is released before the search, so this node's own entry cannot count as a
    // clash.
    parent_->child_names_.erase(name_);
    name_ = parent_->unique_child_name(name);
    parent_->child_names_.insert(name_);
}

std::string Node::get_path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
    std::string out = tree_ ? "/" : "";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) out += "/";
        out += (*it)->name_;
    }
    return out;
}

Node* Node::get_child(long index) const {
    long n = static_cast<long>(children_.size());
    // With 3 children, -1 becomes 2, the last one, while -4 becomes -1 and gives nullptr below.
    if (index < 0) index += n;
    if (index < 0 || index >= n) return nullptr;
    return children_[static_cast<size_t>(index)];
}

long Node::get_index() const {
    if (!parent_) return -1;
    auto& c = parent_->children_;
    return static_cast<long>(std::find(c.begin(), c.end(), this) - c.begin());
}

Node* Node::child_named(std::string_view name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

std::string Node::unique_child_name(const std::string& wanted) {
    if (!child_names_.count(wanted)) return wanted;
    // Strip a trailing number so "Frog2" duplicated gives "Frog3", not "Frog22".
    size_t end = wanted.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(wanted[end - 1]))) --end;
    std::string base = wanted.substr(0, end);
    if (base.empty()) base = wanted;
    // The counter is remembered per base name, so later clashes skip suffixes already tried. With
    // Frog and Frog2 present and a fresh counter, another Frog starts at 2, finds Frog2 taken,
    // returns Frog3 and leaves 4 for next time.
    int& next = next_suffix_[base];
    if (next < 2) next = 2;
    for (;; ++next) {
        std::string cand = base + std::to_string(next);
        if (!child_names_.count(cand)) {
            ++next;
            return cand;
        }
    }
}

void Node::add_child_node(std::unique_ptr<Node> child) {
    if (!child) return;
    if (child->parent_) {
        print_line("add_child: node '" + child->name_ + "' already has a parent");
        // The current parent already owns this node, so the unique_ptr must let go rather than
        // delete it.
        child.release();
        return;
    }
    Node* c = child.release();
    c->name_ = unique_child_name(c->name_);
    c->parent_ = this;
    children_.push_back(c);
    child_names_.insert(c->name_);
    // The subtree enters as a whole before this ready pass starts, so ready() can look up nodes
    // throughout it.
    if (tree_) {
        tree_->structure_changed();
        c->propagate_enter(tree_);
        child_entered_tree.emit(c);
        c->propagate_ready();
    }
}

// Owners outside a subtree that left its parent no longer hold, unless the subtree
// is going under them again (`staying_under`, a move inside one scene).
static void drop_outside_owners(Node* top, const Node* staying_under) {
    std::vector<Node*> stack{top};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // An owner inside the moved subtree is kept. When a node owned by Game moves from Game/A
        // to Game/B, Game is an ancestor of B and stays owner; with staying_under null it is
        // dropped.
        Node* o = n->get_owner();
        if (o && o != top && !top->is_ancestor_of(o) &&
            !(staying_under && (o == staying_under || o->is_ancestor_of(staying_under))))
            n->set_owner(nullptr);
        stack.insert(stack.end(), n->get_children().begin(), n->get_children().end());
    }
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto gone = take_child(child);
    // Owners are dropped after the exit pass, so exit hooks can still resolve %names through them.
    if (gone) drop_outside_owners(gone.get(), nullptr);
    return gone;
}

void Node::remove_and_free(Node* child) {
    std::unique_ptr<Node> gone = remove_child(child);
    if (!gone) return;
    gone->queued_free_ = true;
    // The child has left, so its own tree_ is null and this parent's tree is used, or else the
    // current one. With neither, gone deletes the child on return.
    if (SceneTree* t = tree_ ? tree_ : SceneTree::current()) t->free_at_frame_end(std::move(gone));
}

std::unique_ptr<Node> Node::take_child(Node* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return nullptr;
    // Signals and exit hooks run while the child is still linked, so its path and siblings can
    // still be read.
    if (tree_) {
        child_exiting_tree.emit(child);
        child->propagate_exit();
        tree_->structure_changed();
    }
    it = std::find(children_.begin(), children_.end(), child);  // handlers may have moved it
    if (it != children_.end()) children_.erase(it);
    child_names_.erase(child->name_);
    child->parent_ = nullptr;
    return std::unique_ptr<Node>(child);
}

void Node::move_child(Node* child, long to_index) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    long n = static_cast<long>(children_.size());
    // The index counts positions without the child. Of 3 children 2 remain here, so -1 becomes 2,
    // the end; out-of-range values are clamped.
    if (to_index < 0) to_index += n + 1;
    to_index = std::clamp(to_index, 0L, n);
    children_.insert(children_.begin() + to_index, child);
    if (tree_) tree_->structure_changed();
}

void Node::reparent(Node* new_parent, long index) {
    // Moving a node under itself or a descendant would close a cycle and cut the subtree off from
    // the tree.
    if (!new_parent || new_parent == parent_ || new_parent == this || is_ancestor_of(new_parent)) return;
    std::unique_ptr<Node> self = parent_ ? parent_->take_child(this) : nullptr;
    if (!self) return;  // a top-level node is owned by someone else
    drop_outside_owners(this, new_parent);
    // Inside a tree this runs the enter hooks again, but a node whose ready() has run is not
    // readied twice. The name may gain a suffix here.
    Node* raw = new_parent->add_child(std::move(self));
    if (index >= 0) new_parent->move_child(raw, index);
}

bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

Node* Node::find_child_containing(std::string_view part) const {
    for (Node* c : children_)
        if (c->name_.find(part) != std::string::npos) return c;
    return nullptr;
}

std::vector<Node*> Node::find_children_containing(std::string_view part) const {
    std::vector<Node*> out;
    for (Node* c : children_)
        if (c->name_.find(part) != std::string::npos) out.push_back(c);
    return out;
}

static Node* find_owned_unique(const Node* scene, const Node* at, std::string_view name) {
    for (Node* c : at->get_children()) {
        // Depth-first, a node before its children. Nodes of other owners fail the test but are
        // still descended into, since nodes owned by scene may sit below them.
        if (c->is_unique_name() && c->get_owner() == scene && c->name() == name) return c;
        if (Node* f = find_owned_unique(scene, c, name)) return f;
    }
    return nullptr;
}

Node* Node::find_unique(std::string_view name) const {
    if (Node* f = find_owned_unique(this, this, name)) return f;
    if (Node* o = owner_.get()) return find_owned_unique(o, o, name);
    return nullptr;
}

Node* Node::get_node(std::string_view path) const {
    const Node* cur = this;
    if (path.empty()) return nullptr;
    // An absolute path starts at the topmost ancestor, whose name must be the first segment:
    // /root/Game climbs to root, then leaves Game for the loop.
    if (path[0] == '/') {
        cur = this;
        while (cur->parent_) cur = cur->parent_;
        path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        if (first != cur->name_) return nullptr;
        if (slash == std::string_view::npos) return const_cast<Node*>(cur);
        path.remove_prefix(slash + 1);
    }
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (seg.empty() || seg == ".") continue;
        // Going above the top makes cur null, which ends the loop and returns nullptr.
        if (seg == "..") cur = cur->parent_;
        else if (seg[0] == '%') cur = cur->find_unique(seg.substr(1));
        else cur = cur->child_named(seg);
    }
    return const_cast<Node*>(cur);
}

void Node::own_subtree() {
    std::vector<Node*> stack(children_.begin(), children_.end());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Nodes with an owner keep it, but the walk still goes below them to reach unowned ones.
        if (!n->owner_.get()) n->set_owner(this);
        stack.insert(stack.end(), n->children_.begin(), n->children_.end());
    }
}

void Node::add_to_group(const std::string& group) {
    if (is_in_group(group)) return;
    groups_.push_back(group);
    if (tree_) tree_->group_join(this, group);
}

void Node::remove_from_group(const std::string& group) {
    auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it == groups_.end()) return;
    groups_.erase(it);
    if (tree_) tree_->group_leave(this, group);
}

bool Node::is_in_group(const std::string& group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::queue_free() {
    if (queued_free_) return;
    queued_free_ = true;
    if (SceneTree* t = tree_ ? tree_ : SceneTree::current()) t->queue_delete(this);
}

void Node::set_process_priority(int p) {
    priority_ = p;
    if (tree_) tree_->structure_changed();
}

void Node::start(Task task) {
    if (!task.h_) return;
    // Reap finished tasks so long-lived nodes don't collect them.
    std::erase_if(tasks_, [](const Task& t) { return t.done(); });
    auto state = std::make_shared<TaskState>();
    state->node = this;
    tasks_.push_back(std::move(task));
    tasks_.back().launch(std::move(state));
}

size_t Node::running_tasks() {
    std::erase_if(tasks_, [](const Task& t) { return t.done(); });
    return tasks_.size();
}

// Built once, on the first call. The setter goes through set_name, so a value written here can
// also gain a suffix among siblings.
const Node::Properties& Node::class_properties() {
    static const Properties table = Properties::declare<Node>("Node")  //
        .add("name", &Node::name, [](Node& n, std::string v) { n.set_name(std::move(v)); });
    return table;
}

void Node::propagate_enter(SceneTree* tree) {
    tree_ = tree;
    for (const auto& g : groups_) tree->group_join(this, g);
    tree->node_added.emit(this);
    enter_tree();
    tree_entered.emit();
    // Copy: enter hooks may add children, which enter on their own.
    auto kids = children_;
    // Skips children that a hook moved away or that already entered through their own add_child.
    for (Node* c : kids)
        if (c->parent_ == this && !c->tree_) c->propagate_enter(tree);
}

void Node::propagate_ready() {
    auto kids = children_;
    for (Node* c : kids)
        if (c->parent_ == this && c->tree_) c->propagate_ready();
    // ready() runs once in a node's life. The tree_ check covers a child's ready hook having taken
    // this node out.
    if (!ready_done_ && tree_) {
        ready_done_ = true;
        ready();
        ready_signal.emit();
    }
}

void Node::propagate_exit() {
    if (!tree_) return;
    tree_exiting.emit();
    auto kids = children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if ((*it)->parent_ == this) (*it)->propagate_exit();
    exit_tree();
    SceneTree* t = tree_;
    // groups_ keeps its names, so entering a tree again rejoins them. tree_ is cleared last, so
    // exit hooks and node_removed handlers can still use get_tree().
    for (const auto& g : groups_) t->group_leave(this, g);
    t->node_removed.emit(this);
    tree_ = nullptr;
}

}  // namespace mv
