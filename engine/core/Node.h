// Scene-tree node: name, parent, owned ordered children, groups, lifecycle hooks,
// processing switches and the coroutine tasks it owns.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Property.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/core/Variant.h"

namespace mv {

class SceneTree;
struct InputEvent;

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- identity
    const std::string& name() const { return name_; }
    void set_name(std::string name);  // made unique among siblings ("Name2", "Name3", ...)
    std::string get_path() const;     // "/root/Game/UI" inside a tree, else relative to the top

    // ---- structure
    Node* get_parent() const { return parent_; }
    const std::vector<Node*>& get_children() const { return children_; }
    size_t get_child_count() const { return children_.size(); }
    Node* get_child(long index) const;  // negative counts from the end; nullptr out of range
    long get_index() const;             // -1 without parent
    template <class T>
    T* add_child(std::unique_ptr<T> child) {
        T* raw = child.get();
        add_child_node(std::unique_ptr<Node>(child.release()));
        return raw;
    }
    template <class T, class... A>
    T* create_child(A&&... args) {
        return add_child(std::make_unique<T>(std::forward<A>(args)...));
    }
    // Takes `child` out (it leaves the tree now) and hands it over; dropping the result
    // frees it at once, which is unsafe from inside the child's own handlers.
    [[nodiscard]] std::unique_ptr<Node> remove_child(Node* child);
    // Takes `child` out now and frees it at the end of the frame, so the child's own
    // handler may call it and go on. Outside any tree it is freed at once.
    void remove_and_free(Node* child);
    void move_child(Node* child, long to_index);  // negative counts from the end
    void reparent(Node* new_parent, long index = -1);
    bool is_ancestor_of(const Node* other) const;
    // First child / all children whose name contains `part`, in child order.
    Node* find_child_containing(std::string_view part) const;
    std::vector<Node*> find_children_containing(std::string_view part) const;

    // ---- paths: "A/B", "../C", "%Unique", "A/%Unique/B", "/root/Game/UI"
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    bool has_node(std::string_view path) const { return get_node(path) != nullptr; }

    // Scene ownership: the root of the scene a node was built in. `%Name` lookups
    // resolve among the nodes owned by one scene root. A node taken out from under its
    // owner loses it (a move that stays under the owner keeps it); nodes owned by a
    // root that moves with them keep theirs. A freed owner reads as none.
    Node* get_owner() const { return owner_.get(); }
    void set_owner(Node* owner) { owner_ = Ref<Node>(owner); }
    void own_subtree();  // this node becomes the owner of every unowned descendant
    void set_unique_name(bool unique) { unique_ = unique; }
    bool is_unique_name() const { return unique_; }

    // ---- groups
    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(const std::string& group) const;
    const std::vector<std::string>& get_groups() const { return groups_; }

    // ---- lifecycle
    void queue_free();
    bool is_queued_for_deletion() const { return queued_free_; }
    bool is_inside_tree() const { return tree_ != nullptr; }
    SceneTree* get_tree() const { return tree_; }
    bool is_node_ready() const { return ready_done_; }
    // Position in a depth-first walk of the tree, valid after SceneTree::refresh_tree_order().
    uint64_t tree_order() const { return order_; }

    // ---- processing
    void set_process(bool on) { process_on_ = on; }
    bool is_processing() const { return process_on_; }
    void set_physics_process(bool on) { physics_on_ = on; }
    bool is_physics_processing() const { return physics_on_; }
    void set_process_input(bool on) { input_on_ = on; }
    bool is_processing_input() const { return input_on_; }
    void set_process_unhandled_input(bool on) { unhandled_on_ = on; }
    bool is_processing_unhandled_input() const { return unhandled_on_; }
    void set_process_priority(int p);  // lower runs first
    int process_priority() const { return priority_; }

    // ---- tasks: runs now until its first wait; destroyed with this node
    void start(Task task);
    size_t running_tasks();

    // ---- named properties (tweens, animation tracks, the scene builder; see Property.h)
    // A class with properties of its own declares both, and builds its table from its base's:
    //   static const Properties& class_properties();
    //   const Properties& properties() const override { return class_properties(); }
    using Properties = PropertyTable<Node>;
    static const Properties& class_properties();  // "name"
    virtual const Properties& properties() const { return class_properties(); }
    // False for an unknown name, a read-only property or a value that does not fit.
    bool set_property(std::string_view name, const Variant& value) { return properties().set(*this, name, value); }
    Variant get_property(std::string_view name) const { return properties().get(*this, name); }  // nil if unknown
    bool has_property(std::string_view name) const { return properties().has(name); }
    std::vector<std::string> get_property_list() const { return properties().names(); }

    Signal<> tree_entered;
    Signal<> tree_exiting;
    Signal<> ready_signal;
    Signal<Node*> child_entered_tree;
    Signal<Node*> child_exiting_tree;

    // Hooks (called by the tree).
    virtual void enter_tree() {}
    virtual void exit_tree() {}
    virtual void ready() {}
    // The defaults do nothing and mark the node as one the tree need not call again (a class
    // does not change, and no override calls them), so idle nodes cost nothing per frame.
    virtual void process(double /*dt*/) { process_idle_ = true; }
    virtual void physics_process(double /*dt*/) { physics_idle_ = true; }
    virtual void input(const InputEvent& /*ev*/) {}
    virtual void unhandled_input(const InputEvent& /*ev*/) {}

private:
    friend class SceneTree;
    void add_child_node(std::unique_ptr<Node> child);
    std::unique_ptr<Node> take_child(Node* child);  // remove_child without the owner check
    std::string unique_child_name(const std::string& wanted);
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    Node* find_unique(std::string_view name) const;
    Node* child_named(std::string_view name) const;

    std::string name_;
    Node* parent_ = nullptr;
    Ref<Node> owner_;
    std::vector<Node*> children_;  // owned
    // Names of the children, and the next suffix to try per base name, so adding
    // thousands of same-named objects stays linear.
    std::unordered_set<std::string> child_names_;
    std::unordered_map<std::string, int> next_suffix_;
    std::vector<std::string> groups_;
    SceneTree* tree_ = nullptr;
    std::vector<Task> tasks_;
    uint64_t order_ = 0;  // position in the last tree walk
    int priority_ = 0;
    bool unique_ = false;
    bool queued_free_ = false;
    bool ready_done_ = false;
    bool process_on_ = true;
    bool physics_on_ = true;
    bool process_idle_ = false;  // reached the default process(): nothing to run
    bool physics_idle_ = false;
    bool input_on_ = true;
    bool unhandled_on_ = true;
};

using NodeRef = Ref<Node>;

}  // namespace mv
