// Scenes declared in C++, top to bottom like the tree they build.
//
//   SceneRegistry::add("Wetlands/Objects/pond",
//       node<Pond>("Pond")
//           .groups({"object", "ponds"})
//           .prop("position", Vector2(10, 20))                      // by registered name
//           .children(
//               node<Sprite>("Water")
//                   .set([](Sprite& s) { s.set_texture_path("Pictures/pond_water.png"); }),  // typed
//               node<Area2D>("Clickarea").unique().group("water")
//                   .connect(&Area2D::input_event, ".", &Pond::on_click)   // to the built root's method
//                   .children(node<CollisionShape2D>("Shape", Shape2D::rectangle({200, 80}))),
//               node<AnimationPlayer>("Anim")
//                   .animation("ripple", Animation(1.0, true)
//                       .track("Water", "modulate:a", {{0.0, 1.0}, {0.5, 0.6}, {1.0, 1.0}}))
//                   .prop("autoplay", "ripple")));
//
// node<T>(name, args...) makes a T from (name, args...) (or from args... and then names it).
// On it, chained in any order (children last reads best):
//   .group(g) .groups({...}) .unique()       groups; reachable as "%Name" in the built scene
//   .prop(name, value)                        a registered property (Property.h), converted
//   .set([](T& n) { ... })                    anything T's own API offers
//   .animation(name, Animation) / (name, [](T& player) { return Animation...; })
//                                             AnimationPlayer specs; the second is made per build
//   .children(spec, spec, std::vector<NodeSpec>{...}, ...)   vectors for children made in loops
//   .connect(&T::signal, "path", &Target::method)  to a node of the built scene, by path
//   .on(&T::signal, handler)                  handler(T& self, args...), (self), (args...) or ()
//   instance("scene/key") / instance(spec)    a scene of its own as a child (see below)
// A declaration is a value: build() makes a fresh, independent tree each time (Spec<T>::build()
// gives a std::unique_ptr<T>); the built root is the scene owner of every node the declaration
// makes, so "%Clickarea" resolves inside it. Per node, in this order: unique name and groups,
// then the steps (prop, set, animation) in the order written, then the children. A node is
// already under its parent when its steps run. Connections are made once the whole tree is
// built, found by path from the built root ("" or "." is the root, "%Name", "A/B"), owned by
// the built root so they end with the scene, and skipped once their target is freed.
// Mistakes print one console line per declaration and the build goes on: an unknown property
// name, a value of the wrong type, a connection whose target is missing or of another class.
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Console.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Signal.h"
#include "engine/core/Variant.h"

namespace mv {

template <class T>
class Spec;

// One node of a declaration with its subtree, whatever its class. Specs of any class
// convert to it, for children lists and the registry.
class NodeSpec {
public:
    // A fresh tree; nullptr when the root could not be made.
    std::unique_ptr<Node> build() const;
    const std::string& name() const { return name_; }

protected:
    template <class T>
    friend class Spec;

    using Step = std::function<void(Node& self)>;
    using Link = std::function<void(Node& self, Node& root)>;
    NodeSpec() = default;

    void add_children(NodeSpec spec) { children_.push_back(std::move(spec)); }
    void add_children(std::vector<NodeSpec> specs) {
        for (auto& s : specs) children_.push_back(std::move(s));
    }
    // Prints `line` the first time only, for this declaration and its copies.
    static std::function<void(const std::string&)> once();

    std::string name_;
    std::function<std::unique_ptr<Node>()> make_;
    bool unique_ = false;
    std::vector<std::string> groups_;
    std::vector<Step> steps_;
    std::vector<Link> links_;
    std::vector<NodeSpec> children_;

private:
    struct Made {
        Ref<Node> node;
        const NodeSpec* spec;
    };
    void setup(Node& self, Node& root, std::vector<Made>& made) const;
};

// A node of class T in a declaration. Every call returns this declaration, to chain.
template <class T>
class Spec : public NodeSpec {
    static_assert(std::is_base_of_v<Node, T>, "node<T>: T must be a Node class");

public:
    template <class... A>
    explicit Spec(std::string name, A&&... args) {
        name_ = name;
        make_ = [name = std::move(name), ... args = std::forward<A>(args)]() -> std::unique_ptr<Node> {
            if constexpr (std::is_constructible_v<T, std::string, const std::decay_t<A>&...>) {
                return std::make_unique<T>(name, args...);
            } else {
                auto n = std::make_unique<T>(args...);
                n->set_name(name);
                return n;
            }
        };
    }

    // ---- identity
    Spec& group(std::string g) & {
        groups_.push_back(std::move(g));
        return *this;
    }
    Spec& groups(std::initializer_list<std::string> gs) & {
        groups_.insert(groups_.end(), gs.begin(), gs.end());
        return *this;
    }
    // Reachable as "%Name" from anywhere in the built scene.
    Spec& unique(bool on = true) & {
        unique_ = on;
        return *this;
    }

    // ---- values
    // By registered property name (see Property.h): "position", "modulate:a", "text".
    Spec& prop(std::string name, Variant value) & {
        auto warn = once();
        steps_.push_back([name = std::move(name), value = std::move(value), warn](Node& self) {
            const PropertyResult r = self.properties().assign(self, name, value);
            if (r == PropertyResult::Ok) return;
            const auto* p = self.properties().find(name);
            warn("build: '" + self.get_path() + "' (" + self.properties().class_name() + ") " +
                 describe_property_result(r, name, p ? p->type : Variant::Type::Nil, value));
        });
        return *this;
    }
    // Typed: anything T's own API offers.
    Spec& set(std::function<void(T&)> fn) & {
        steps_.push_back([fn = std::move(fn)](Node& self) { fn(static_cast<T&>(self)); });
        return *this;
    }

    // ---- animations (AnimationPlayer specs)
    Spec& animation(std::string name, Animation anim) &
        requires std::derived_from<T, AnimationPlayer>
    {
        steps_.push_back([name = std::move(name), anim = std::move(anim)](Node& self) {
            static_cast<T&>(self).add_animation(name, anim);
        });
        return *this;
    }
    // Made per build, for method keys that call into the built nodes.
    template <class F>
        requires std::derived_from<T, AnimationPlayer> && std::is_invocable_r_v<Animation, F, T&>
    Spec& animation(std::string name, F make) & {
        steps_.push_back([name = std::move(name), make = std::move(make)](Node& self) {
            T& player = static_cast<T&>(self);
            player.add_animation(name, make(player));
        });
        return *this;
    }

    // ---- children: specs, or vectors of them (made in a loop)
    template <class... C>
    Spec& children(C&&... specs) & {
        (add_children(std::forward<C>(specs)), ...);
        return *this;
    }
    Spec& child(NodeSpec spec) & {
        add_children(std::move(spec));
        return *this;
    }

    // ---- connections
    // This node's `signal` to `method` of the node at `target` (a path from the built root).
    // The method takes the signal's arguments, or none.
    template <class C, class... A, class M>
        requires std::is_base_of_v<C, T> && std::is_member_function_pointer_v<M>
    Spec& connect(Signal<A...> C::*signal, std::string target, M method) & {
        auto warn = once();
        links_.push_back([signal, target = std::move(target), method, warn](Node& self, Node& root) {
            using U = typename member_class<M>::type;
            Node* found = target.empty() ? &root : root.get_node(target);
            U* to = dynamic_cast<U*>(found);
            if (!to) {
                warn("build: connection from '" + self.get_path() + "' finds " +
                     (found ? "a node of another class" : "no node") + " at '" + target + "'");
                return;
            }
            (static_cast<T&>(self).*signal).connect(&root, [to = Ref<U>(to), method](A... args) {
                U* t = to.get();
                if (!t) return;
                if constexpr (std::is_invocable_v<M, U*, A...>) std::invoke(method, t, args...);
                else if constexpr (std::is_invocable_v<M, U*>) std::invoke(method, t);
                else static_assert(sizeof(M) == 0, "connect: the method takes neither the signal's arguments nor none");
            });
        });
        return *this;
    }
    // This node's `signal` to a handler taking (T& self, args...), (T& self), (args...) or ().
    template <class C, class... A, class F>
        requires std::is_base_of_v<C, T>
    Spec& on(Signal<A...> C::*signal, F fn) & {
        links_.push_back([signal, fn = std::move(fn)](Node& self, Node& root) {
            T* me = &static_cast<T&>(self);  // the signal lives in `self`: it is there when it fires
            auto& sig = me->*signal;
            if constexpr (std::is_invocable_v<const F&, T&, A...>)
                sig.connect(&root, [me, fn](A... args) { fn(*me, args...); });
            else if constexpr (std::is_invocable_v<const F&, T&>)
                sig.connect(&root, [me, fn](A...) { fn(*me); });
            else if constexpr (std::is_invocable_v<const F&, A...>)
                sig.connect(&root, [fn](A... args) { fn(args...); });
            else if constexpr (std::is_invocable_v<const F&>)
                sig.connect(&root, [fn](A...) { fn(); });
            else
                static_assert(sizeof(F) == 0, "on: the handler takes none of (self, args...), (self), (args...), ()");
        });
        return *this;
    }

    // The same calls on a temporary keep it one, so a nested declaration moves, not copies.
    Spec&& group(std::string g) && { return std::move(group(std::move(g))); }
    Spec&& groups(std::initializer_list<std::string> gs) && { return std::move(groups(gs)); }
    Spec&& unique(bool on = true) && { return std::move(unique(on)); }
    Spec&& prop(std::string name, Variant value) && { return std::move(prop(std::move(name), std::move(value))); }
    Spec&& set(std::function<void(T&)> fn) && { return std::move(set(std::move(fn))); }
    Spec&& animation(std::string name, Animation anim) &&
        requires std::derived_from<T, AnimationPlayer>
    {
        return std::move(animation(std::move(name), std::move(anim)));
    }
    template <class F>
        requires std::derived_from<T, AnimationPlayer> && std::is_invocable_r_v<Animation, F, T&>
    Spec&& animation(std::string name, F make) && {
        return std::move(animation(std::move(name), std::move(make)));
    }
    template <class... C>
    Spec&& children(C&&... specs) && {
        return std::move(children(std::forward<C>(specs)...));
    }
    Spec&& child(NodeSpec spec) && { return std::move(child(std::move(spec))); }
    template <class C, class... A, class M>
        requires std::is_base_of_v<C, T> && std::is_member_function_pointer_v<M>
    Spec&& connect(Signal<A...> C::*signal, std::string target, M method) && {
        return std::move(connect(signal, std::move(target), method));
    }
    template <class C, class... A, class F>
        requires std::is_base_of_v<C, T>
    Spec&& on(Signal<A...> C::*signal, F fn) && {
        return std::move(on(signal, std::move(fn)));
    }

    // A fresh tree with a T at its root.
    std::unique_ptr<T> build() const { return std::unique_ptr<T>(static_cast<T*>(NodeSpec::build().release())); }

    // A spec whose node comes from `make` (instances); `make` gives a T or nullptr.
    static Spec from_factory(std::string name, std::function<std::unique_ptr<Node>()> make) {
        Spec s{Factory{}};
        s.name_ = std::move(name);
        s.make_ = std::move(make);
        return s;
    }

private:
    struct Factory {};
    explicit Spec(Factory) {}

    template <class M>
    struct member_class;
    template <class R, class U, class... P>
    struct member_class<R (U::*)(P...)> {
        using type = U;
    };
    template <class R, class U, class... P>
    struct member_class<R (U::*)(P...) const> {
        using type = U;
    };
    template <class R, class U, class... P>
    struct member_class<R (U::*)(P...) noexcept> {
        using type = U;
    };
};

// A node of class T named `name`, made from (name, args...).
template <class T, class... A>
Spec<T> node(std::string name, A&&... args) {
    return Spec<T>(std::move(name), std::forward<A>(args)...);
}

namespace detail {
// The scene's root as a T, renamed when `name` is given; nullptr and one line otherwise.
std::unique_ptr<Node> instance_root(std::unique_ptr<Node> root, bool is_t, const std::string& what,
                                    const std::string& name);
}  // namespace detail

// A registered scene (SceneRegistry) as a child: its own nodes keep their own scene owner, so
// its "%Names" stay its own; its root belongs to the scene around it, and the steps, children
// and connections declared on the instance are the outer scene's. `name` renames its root.
template <class T = Node>
Spec<T> instance(std::string scene_key, std::string name = "") {
    return Spec<T>::from_factory(name, [scene_key, name] {
        std::unique_ptr<Node> root = SceneRegistry::make(scene_key);
        const bool is_t = dynamic_cast<T*>(root.get()) != nullptr;
        return detail::instance_root(std::move(root), is_t, "scene '" + scene_key + "'", name);
    });
}
// A declaration built as a scene of its own, in the same way.
template <class T>
Spec<T> instance(const Spec<T>& scene, std::string name = "") {
    return Spec<T>::from_factory(name, [scene, name] {
        return detail::instance_root(scene.NodeSpec::build(), true, "", name);
    });
}
inline Spec<Node> instance(const NodeSpec& scene, std::string name = "") {
    return Spec<Node>::from_factory(name, [scene, name] {
        return detail::instance_root(scene.build(), true, "", name);
    });
}

}  // namespace mv
