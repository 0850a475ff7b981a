// Per-tree state of an engine service (the GUI, the physics world, the tweens).
// A service derives from TreeExtension, takes the tree in its constructor and is
// reached through SceneTree::ext<T>() (made on first use) or find_ext<T>() (never
// makes one). It lives exactly as long as its tree: a tree made later, even at the
// same address, starts without it.
//
// The tree destroys its extensions after its nodes (in reverse order of creation):
// nodes leaving the tree at its end still reach their services, and a service may
// keep Refs to nodes but must not touch nodes in its destructor.
#pragma once

#include <atomic>
#include <cstddef>

#include "engine/core/Signal.h"

namespace mv {

class TreeExtension : public Object {
public:
    TreeExtension() = default;
    ~TreeExtension() override = default;
    TreeExtension(const TreeExtension&) = delete;
    TreeExtension& operator=(const TreeExtension&) = delete;
};

namespace detail {
inline size_t next_extension_slot() {
    static std::atomic<size_t> next{0};
    return next++;
}
// A small index per service type, so a tree finds its service without hashing.
template <class T>
size_t extension_slot() {
    static const size_t slot = next_extension_slot();
    return slot;
}
}  // namespace detail

}  // namespace mv
