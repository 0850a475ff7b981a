/*
 * Runs the node tree frame by frame. advance() takes the steps in a fixed order: physics, process,
 * time waits, frame waits, deferred calls, deletions, then a pending scene change. Nodes can be
 * freed, moved or switched off by the callbacks of others, so walks go over shared lists of Refs
 * and look at each node again just before calling it. Those lists are rebuilt when the structure
 * version moves on. Waits and queued work are taken out of their member lists before they run,
 * which lets callbacks schedule more. Input, groups and the scene registry are handled here too.
 */
#include "engine/core/SceneTree.h"

#include <algorithm>
#include <map>

#include "engine/core/Clock.h"
#include "engine/core/Console.h"

namespace mv {

static SceneTree* g_current = nullptr;

SceneTree* SceneTree::current() { return g_current; }

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    // Trees nest: the one that was current is remembered, and the destructor puts it back.
    prev_current_ = g_current;
    g_current = this;
    root_->propagate_enter(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    // Nodes waiting to be freed go first, while the root and the services still exist.
    removed_.clear();
    root_->propagate_exit();
    root_.reset();
    // Services after the nodes, newest first: leaving nodes still reached them.
    while (!extension_order_.empty()) {
        const size_t slot = extension_order_.back();
        extension_order_.pop_back();
        extensions_[slot].reset();  // the slot reads empty while the service ends
    }
    if (g_current == this) g_current = prev_current_;
}

// ------------------------------------------------------------------ scenes

Node* SceneTree::set_current_scene(std::unique_ptr<Node> scene) {
    // The Ref reads null if the old scene was already freed some other way, and then there is
    // nothing to detach.
    if (Node* old = current_scene_.get()) root_->take_child(old).reset();  // freed before the new one enters
    if (!scene) return nullptr;
    Node* raw = root_->add_child(std::move(scene));
    current_scene_ = Ref<Node>(raw);
    return raw;
}

void SceneTree::change_scene(std::unique_ptr<Node> scene) {
    pending_scene_ = std::move(scene);
    // The flag is separate from the pointer because null is a valid request: it leaves the tree
    // without a current scene. A second call before the switch frees the scene that was pending.
    pending_scene_set_ = true;
}

bool SceneTree::change_scene_to(const std::string& key) {
    auto scene = SceneRegistry::make(key);
    if (!scene) return false;
    change_scene(std::move(scene));
    return true;
}

// ---------------------------------------------------------------- stepping

void SceneTree::refresh_order() {
    // Nothing is recomputed while the structure version stands still, so a change to the tree's
    // shape has to move that version for walks to notice it.
    if (order_cache_ && order_version_ == structure_version_) return;
    order_version_ = structure_version_;
    auto order = std::make_shared<std::vector<Ref<Node>>>();
    order->reserve(order_cache_ ? order_cache_->size() : 64);
    any_priority_ = false;
    uint64_t n = 0;
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* cur = stack.back();
        stack.pop_back();
        cur->order_ = n++;
        if (cur->priority_ != 0) any_priority_ = true;
        order->emplace_back(cur);
        // Pushed in reverse so the first child is popped first. A root with children A and B,
        // where A has a child C, gives root, A, C, B.
        for (auto it = cur->children_.rbegin(); it != cur->children_.rend(); ++it) stack.push_back(*it);
    }
    // Stable, so nodes of equal priority stay in tree order. order_ was set before this and keeps
    // the plain tree position whatever the priority.
    if (any_priority_)
        std::stable_sort(order->begin(), order->end(), [](const Ref<Node>& a, const Ref<Node>& b) {
            return a->priority_ < b->priority_;
        });
    // A new vector replaces the old one instead of changing it, so a walk still holding the old
    // list is undisturbed.
    order_cache_ = std::move(order);
}

std::shared_ptr<const std::vector<Ref<Node>>> SceneTree::walk_order() {
    refresh_order();
    return order_cache_;
}

// Gives the walk order without idle nodes, for the physics or the process pass. The list is reused
// until the order changes or a pass finds a node that has become idle; `at` records the order
// version it was built from.
SceneTree::NodeList SceneTree::busy_list(NodeList& list, uint64_t& at, bool& idle_found, bool Node::*idle) {
    refresh_order();
    if (list && at == order_version_ && !idle_found) return list;
    auto busy = std::make_shared<std::vector<Ref<Node>>>();
    for (const auto& ref : *order_cache_)
        if (Node* n = ref.get(); n && !(n->*idle)) busy->push_back(ref);
    list = std::move(busy);
    at = order_version_;
    idle_found = false;
    return list;
}

void SceneTree::physics_once() {
    ++physics_frame_;
    auto order = busy_list(physics_list_, physics_list_at_, physics_idle_found_, &Node::physics_idle_);
    for (const auto& ref : *order) {
        Node* n = ref.get();
        // An earlier node in this walk may have freed this one, moved it out of the tree or turned
        // its physics off.
        if (n && n->tree_ == this && n->physics_on_) {
            n->physics_process(kPhysicsStep);
            // Fetched again because the call may have freed its own node. A node found idle only
            // marks the list; the rebuild comes with the next step.
            if (Node* m = ref.get(); m && m->physics_idle_) physics_idle_found_ = true;
        }
    }
    physics_step.emit(kPhysicsStep);
    // Wake physics waits whose step has come.
    auto due = std::move(physics_waits_);
    // Emptied before any wake runs, so waits requested by a woken task collect here apart from the
    // batch being worked through.
    physics_waits_.clear();
    std::vector<FrameWait> keep;
    for (auto& w : due) {
        if (w.at <= physics_frame_) w.wake();
        else keep.push_back(std::move(w));
    }
    // Unfinished waits go in front of those just added, which keeps them in order of request.
    physics_waits_.insert(physics_waits_.begin(), keep.begin(), keep.end());
}

void SceneTree::advance(double dt) {
    if (dt < 0) dt = 0;
    last_dt_ = dt;
    Clock::advance_simulated(dt);
    ++frame_;
    input_handled_ = false;

    physics_accum_ += dt;
    // Cap catch-up so a long stall does not freeze the game in physics steps.
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum a hair short of it.
    while (physics_accum_ + 1e-9 >= kPhysicsStep && steps < 8) {
        physics_accum_ -= kPhysicsStep;
        physics_once();
        ++steps;
    }
    // After eight steps at most one step's worth of time is carried over and the rest is dropped.
    // Only physics loses it: time_ still grows by the full dt.
    if (steps == 8) physics_accum_ = std::min(physics_accum_, kPhysicsStep);

    // Physics steps run before this, so they still see the previous frame's time_.
    time_ += dt;
    process_frame.emit();
    {
        auto order = busy_list(process_list_, process_list_at_, process_idle_found_, &Node::process_idle_);
        for (const auto& ref : *order) {
            Node* n = ref.get();
            if (n && n->tree_ == this && n->process_on_) {
                n->process(dt);
                if (Node* m = ref.get(); m && m->process_idle_) process_idle_found_ = true;
            }
        }
    }

    // Time waits in order of their deadline, then of their request.
    {
        std::vector<TimeWait> due;
        for (auto it = time_waits_.begin(); it != time_waits_.end();) {
            // A wait asked for during this frame comes due in a later one, even wait(0).
            if (it->at <= time_ + 1e-9 && it->frame < frame_) {
                // Due waits are gathered first and woken after the loop, since a wake may add to
                // time_waits_ and invalidate the iterator.
                due.push_back(std::move(*it));
                it = time_waits_.erase(it);
            } else {
                ++it;
            }
        }
        std::sort(due.begin(), due.end(),
                  [](const TimeWait& a, const TimeWait& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; });
        for (auto& w : due) w.wake();
    }
    {
        std::vector<FrameWait> due;
        for (auto it = frame_waits_.begin(); it != frame_waits_.end();) {
            if (it->at <= frame_) {
                due.push_back(std::move(*it));
                it = frame_waits_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& w : due) w.wake();
    }

    // Deferred calls come before deletions, so a node freed by such a call through the queue is
    // gone in this same frame.
    flush_deferred();
    flush_deletes();

    if (pending_scene_set_) {
        // Cleared before the switch, so a change requested while the new scene enters is kept for
        // the next frame.
        pending_scene_set_ = false;
        set_current_scene(std::move(pending_scene_));
    }
    frame_end.emit();
}

void SceneTree::notify_frame_drawn() {
    frame_post_draw.emit();
    auto due = std::move(drawn_waits_);
    // A callback that asks for another drawn wait gets it at the next draw, not in this loop.
    drawn_waits_.clear();
    for (auto& w : due) w();
}

void SceneTree::schedule_time(double s, TaskWake wake) {
    time_waits_.push_back({time_ + std::max(0.0, s), ++wait_seq_, frame_, std::move(wake)});
}
void SceneTree::schedule_frames(int n, TaskWake wake) {
    // Counts below 1 are raised to 1. A wait for 0 or 1 asked for in frame 10 is due at 11, so it
    // does not wake in the frame that asked.
    frame_waits_.push_back({frame_ + static_cast<uint64_t>(std::max(1, n)), std::move(wake)});
}
void SceneTree::schedule_physics(int n, TaskWake wake) {
    physics_waits_.push_back({physics_frame_ + static_cast<uint64_t>(std::max(1, n)), std::move(wake)});
}
void SceneTree::schedule_drawn(TaskWake wake) { drawn_waits_.push_back(std::move(wake)); }

// ------------------------------------------------------------ deferred work

void SceneTree::call_deferred(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

void SceneTree::call_deferred(const Node* node, std::function<void()> fn) {
    // A weak token does not keep the node alive; if the node is gone by the flush, the call is
    // dropped.
    std::weak_ptr<void> token = node->lifetoken();
    deferred_.push_back([token, fn = std::move(fn)] {
        if (!token.expired()) fn();
    });
}

void SceneTree::flush_deferred() {
    // Calls made while flushing run in the same flush.
    for (size_t guard = 0; !deferred_.empty() && guard < 64; ++guard) {
        auto batch = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : batch) fn();
    }
}

void SceneTree::queue_delete(Node* n) { delete_queue_.emplace_back(n); }

void SceneTree::free_at_frame_end(std::unique_ptr<Node> removed) { removed_.push_back(std::move(removed)); }

void SceneTree::flush_deletes() {
    // Freeing a node can queue or remove others, so this repeats until both lists are empty.
    while (!delete_queue_.empty() || !removed_.empty()) {
        // Removed nodes first: one also queued for freeing is then simply gone.
        std::vector<std::unique_ptr<Node>> removed = std::move(removed_);
        removed_.clear();
        // Nodes end while held by the local vector, so their destructors can add to removed_
        // without touching the one being cleared.
        removed.clear();
        auto batch = std::move(delete_queue_);
        delete_queue_.clear();
        for (auto& ref : batch) {
            Node* n = ref.get();
            // A node queued twice, or freed along with its parent, reads null by its later turn.
            if (!n) continue;
            if (n->parent_) {
                n->parent_->take_child(n).reset();
            } else if (n == root_.get()) {
                print_line("queue_free: the root is not freed");
            } else {
                print_line("queue_free: '" + n->name_ + "' has no parent; its owner frees it");
            }
        }
    }
}

void SceneTree::start(Task task) { root_->start(std::move(task)); }

// ------------------------------------------------------------------ groups

void SceneTree::group_join(Node* n, const std::string& g) {
    auto& v = groups_[g];
    if (std::find(v.begin(), v.end(), n) == v.end()) v.push_back(n);
    group_sorted_at_[g] = 0;
}

void SceneTree::group_leave(Node* n, const std::string& g) {
    auto it = groups_.find(g);
    if (it == groups_.end()) return;
    // Erasing leaves the others in order, so the sort stamp stays as it is, unlike in
    // group_join(), which appends at the end.
    std::erase(it->second, n);
}

std::vector<Node*> SceneTree::get_nodes_in_group(const std::string& group) {
    auto it = groups_.find(group);
    if (it == groups_.end()) return {};
    refresh_order();
    auto& stamp = group_sorted_at_[group];
    if (stamp != order_version_) {
        // Sorted by tree position, not by priority, and only once per order version. The caller
        // gets a copy, so it can loop over it while nodes join or leave.
        std::sort(it->second.begin(), it->second.end(), [](Node* a, Node* b) { return a->order_ < b->order_; });
        stamp = order_version_;
    }
    return it->second;
}

Node* SceneTree::get_first_node_in_group(const std::string& group) {
    auto v = get_nodes_in_group(group);
    return v.empty() ? nullptr : v.front();
}

void SceneTree::call_group(const std::string& group, const std::function<void(Node*)>& fn) {
    // Held as Refs because fn may free members whose turn has not come yet.
    std::vector<Ref<Node>> refs;
    for (Node* n : get_nodes_in_group(group)) refs.emplace_back(n);
    for (auto& r : refs)
        if (Node* n = r.get()) fn(n);
}

// ------------------------------------------------------------------- input

void SceneTree::push_input(const InputEvent& ev) {
    // An event pushed from inside a handler must not clear the outer event's flag.
    struct Restore {
        bool& flag;
        bool saved;
        int& depth;
        ~Restore() {
            // For a nested push the depth drops from 2 to 1 and the outer flag comes back. For the
            // outermost it drops to 0 and the flag is left alone, so the result can still be read
            // after push_input().
            if (--depth > 0) flag = saved;
        }
    } restore{input_handled_, input_handled_, ++input_depth_};
    input_handled_ = false;
    // Deepest and last-drawn first, as input reaches what is on top.
    auto order = walk_order();
    // Tells the world side that an event was used up before reaching world_input.
    auto away = [this, &ev] {
        if (world_missed) world_missed(ev);
    };
    for (auto it = order->rbegin(); it != order->rend() && !input_handled_; ++it) {
        Node* n = it->get();
        if (n && n->tree_ == this && n->input_on_) n->input(ev);
    }
    if (input_handled_) return away();
    // The GUI is asked only if no input() handler took the event, and unhandled_input() runs only
    // if the GUI did not take it either.
    if (gui_input && gui_input(ev)) return away();
    for (auto it = order->rbegin(); it != order->rend() && !input_handled_; ++it) {
        Node* n = it->get();
        if (n && n->tree_ == this && n->unhandled_on_) n->unhandled_input(ev);
    }
    if (input_handled_) return away();
    if (world_input) world_input(ev);
}

// --------------------------------------------------------------- registry

static std::map<std::string, SceneRegistry::Factory>& registry() {
    // Created on first use, so scenes can be registered from static initializers in whatever order
    // those run.
    static std::map<std::string, SceneRegistry::Factory> r;
    return r;
}

// Adding a key again replaces its factory.
void SceneRegistry::add(const std::string& key, Factory f) { registry()[key] = std::move(f); }
bool SceneRegistry::has(const std::string& key) { return registry().count(key) > 0; }
void SceneRegistry::remove(const std::string& key) { registry().erase(key); }

std::unique_ptr<Node> SceneRegistry::make(const std::string& key) {
    auto it = registry().find(key);
    if (it == registry().end()) {
        print_line("scene not found: " + key);
        return nullptr;
    }
    auto n = it->second();
    // A factory that gives null is passed on without a message here; only a missing key prints
    // one.
    if (n) n->own_subtree();
    return n;
}

std::vector<std::string> SceneRegistry::keys() {
    std::vector<std::string> k;
    for (auto& [key, f] : registry()) k.push_back(key);
    return k;
}

}  // namespace mv
