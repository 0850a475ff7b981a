// The running tree: root, current scene, groups, deferred calls, frame stepping.
// The game loop feeds real time to advance(); tests feed simulated time, so
// "every 0.5 s" or "after 10 s" are checked exactly and fast.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/core/TreeExtension.h"

namespace mv {

struct InputEvent;

class SceneTree : public Object {
public:
    static constexpr double kPhysicsStep = 1.0 / 60.0;

    SceneTree();
    ~SceneTree() override;
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    // The tree most recently made and still alive; waits register with it.
    static SceneTree* current();

    Node* root() const { return root_.get(); }
    // Relative to the root: get_node("Game/UI/%Actionlist").
    Node* get_node(std::string_view path) const { return root_->get_node(path); }
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    bool has_node(std::string_view path) const { return get_node(path) != nullptr; }

    // ---- scenes
    Node* current_scene() const { return current_scene_.get(); }
    // Replaces the current scene at the end of the frame; singletons (children of
    // the root added outside the scene) live on.
    void change_scene(std::unique_ptr<Node> scene);
    // Makes the scene from the registry; false (and a console line) for an unknown key.
    bool change_scene_to(const std::string& key);
    // Installs the first scene at once (program start, tests).
    Node* set_current_scene(std::unique_ptr<Node> scene);

    // ---- stepping
    void advance(double dt);      // one frame: physics steps, idle processing, waits, deferred, frees
    void notify_frame_drawn();    // the loop calls this after drawing a frame
    double time() const { return time_; }
    uint64_t frame() const { return frame_; }
    uint64_t physics_frame() const { return physics_frame_; }
    double last_dt() const { return last_dt_; }

    // ---- deferred work
    void call_deferred(std::function<void()> fn);
    void call_deferred(const Node* node, std::function<void()> fn);  // skipped if the node is gone
    void start(Task task);  // a task owned by the root

    // ---- groups, in tree order
    std::vector<Node*> get_nodes_in_group(const std::string& group);
    Node* get_first_node_in_group(const std::string& group);
    void call_group(const std::string& group, const std::function<void(Node*)>& fn);
    template <class T>
    void call_group_as(const std::string& group, const std::function<void(T*)>& fn) {
        call_group(group, [&](Node* n) {
            if (auto* t = dynamic_cast<T*>(n)) fn(t);
        });
    }

    // ---- input: nodes' input(), then the gui, then unhandled_input(), then the world
    void push_input(const InputEvent& ev);
    void set_input_as_handled() { input_handled_ = true; }
    bool is_input_handled() const { return input_handled_; }
    std::function<bool(const InputEvent&)> gui_input;    // true when a control took the event
    std::function<bool(const InputEvent&)> world_input;  // pointer picking of areas
    // An event that something above the world took (the world hears the pointer is elsewhere).
    std::function<void(const InputEvent&)> world_missed;

    // ---- per-tree services (TreeExtension.h): made on first use, ended with the tree
    template <class T>
    T& ext() {
        static_assert(std::is_base_of_v<TreeExtension, T>, "ext: a service derives from TreeExtension");
        if (T* found = find_ext<T>()) return *found;
        auto made = std::make_unique<T>(*this);  // may itself reach other services
        T& service = *made;
        const size_t slot = detail::extension_slot<T>();
        if (slot >= extensions_.size()) extensions_.resize(slot + 1);
        extensions_[slot] = std::move(made);
        extension_order_.push_back(slot);
        return service;
    }
    template <class T>
    T* find_ext() const {
        const size_t slot = detail::extension_slot<T>();
        return slot < extensions_.size() ? static_cast<T*>(extensions_[slot].get()) : nullptr;
    }

    // ---- quitting
    void quit(int code = 0) { quit_requested_ = true; exit_code_ = code; }
    bool quit_requested() const { return quit_requested_; }
    int exit_code() const { return exit_code_; }

    Signal<> process_frame;       // before nodes process each frame
    Signal<double> physics_step;  // after nodes' physics_process, each fixed step
    Signal<> frame_post_draw;
    Signal<> frame_end;  // after deferred calls, frees and a scene change
    Signal<Node*> node_added;
    Signal<Node*> node_removed;

    // Internal bookkeeping used by Node.
    void group_join(Node* n, const std::string& g);
    void group_leave(Node* n, const std::string& g);
    void queue_delete(Node* n);
    void free_at_frame_end(std::unique_ptr<Node> removed);
    void structure_changed() { structure_version_ = next_structure_stamp(); }
    // New whenever a node is added, removed or moved, and never repeated by any tree, so caches
    // of tree shape compare it alone.
    uint64_t structure_version() const { return structure_version_; }
    // Brings every node's tree_order() up to date; returns the stamp it is valid for.
    uint64_t refresh_tree_order() {
        refresh_order();
        return order_version_;
    }
    void schedule_time(double seconds, TaskWake wake);
    void schedule_frames(int frames, TaskWake wake);
    void schedule_physics(int frames, TaskWake wake);
    void schedule_drawn(TaskWake wake);

private:
    void physics_once();
    void refresh_order();
    void flush_deferred();
    void flush_deletes();
    std::shared_ptr<const std::vector<Ref<Node>>> walk_order();

    std::unique_ptr<Node> root_;
    Ref<Node> current_scene_;
    std::unique_ptr<Node> pending_scene_;
    bool pending_scene_set_ = false;
    std::unordered_map<std::string, std::vector<Node*>> groups_;
    std::unordered_map<std::string, uint64_t> group_sorted_at_;
    std::vector<std::function<void()>> deferred_;
    std::vector<Ref<Node>> delete_queue_;
    std::vector<std::unique_ptr<Node>> removed_;  // out of the tree, freed at frame end

    struct TimeWait { double at; uint64_t seq; uint64_t frame; TaskWake wake; };
    struct FrameWait { uint64_t at; TaskWake wake; };
    std::vector<TimeWait> time_waits_;
    std::vector<FrameWait> frame_waits_;
    std::vector<FrameWait> physics_waits_;
    std::vector<TaskWake> drawn_waits_;
    uint64_t wait_seq_ = 0;

    // Rebuilt, never edited, so a walk in progress keeps its own copy alive.
    std::shared_ptr<const std::vector<Ref<Node>>> order_cache_;
    static uint64_t next_structure_stamp() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    uint64_t structure_version_ = next_structure_stamp();
    uint64_t order_version_ = 0;
    // The walk order without the nodes found idle, one per hook; rebuilt when the order changes
    // or a node is found idle.
    using NodeList = std::shared_ptr<const std::vector<Ref<Node>>>;
    NodeList process_list_, physics_list_;
    uint64_t process_list_at_ = 0, physics_list_at_ = 0;
    bool process_idle_found_ = false, physics_idle_found_ = false;
    NodeList busy_list(NodeList& list, uint64_t& at, bool& idle_found, bool Node::*idle);
    bool any_priority_ = false;

    double time_ = 0.0;
    double physics_accum_ = 0.0;
    double last_dt_ = 0.0;
    uint64_t frame_ = 0;
    uint64_t physics_frame_ = 0;
    bool input_handled_ = false;
    int input_depth_ = 0;
    bool quit_requested_ = false;
    int exit_code_ = 0;
    SceneTree* prev_current_ = nullptr;
    std::vector<std::unique_ptr<TreeExtension>> extensions_;  // by slot
    std::vector<size_t> extension_order_;                      // slots in order of creation
};

class NodeSpec;

// Scenes registered under a key ("Wetlands/Objects/pond"): a declaration of the scene
// builder (SceneBuilder.h), or a factory function.
class SceneRegistry {
public:
    using Factory = std::function<std::unique_ptr<Node>()>;
    static void add(const std::string& key, const NodeSpec& spec);
    static void add(const std::string& key, Factory f);
    static bool has(const std::string& key);
    // Forgets a key (tests that stand in for scenes not written yet).
    static void remove(const std::string& key);
    // A fresh subtree whose root owns every node made for it; nullptr + console line if unknown.
    static std::unique_ptr<Node> make(const std::string& key);
    static std::vector<std::string> keys();
};

}  // namespace mv
