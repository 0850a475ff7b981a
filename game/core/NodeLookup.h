// Game code finds the nodes it drives once, typed and checked: a node that is missing or of
// another kind prints one console line naming the caller, instead of being silently skipped.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Console.h"
#include "engine/core/Node.h"

namespace miravel {

template <class T>
T* find_node(const mv::Node* from, std::string_view path, const char* who) {
    mv::Node* n = from ? from->get_node(path) : nullptr;
    if (!n) {
        mv::print_line(std::string(who) + ": no node " + std::string(path));
        return nullptr;
    }
    T* typed = dynamic_cast<T*>(n);
    if (!typed) mv::print_line(std::string(who) + ": " + std::string(path) + " is not the kind of node it needs");
    return typed;
}

// Shows a picture of the resource folder on a TextureRect, a TextureButton or a Sprite.
bool show_picture(mv::Node* node, const std::string& res_path, const char* who);
// Shows or hides a drawn node (a CanvasItem).
bool set_shown(mv::Node* node, bool on, const char* who);

}  // namespace miravel
