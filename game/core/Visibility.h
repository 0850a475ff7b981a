// Showing and hiding a node that may be a canvas item or a whole canvas layer (the HUD,
// the popup layer); other nodes have no visibility and count as hidden.
#pragma once

#include "engine/core/Node.h"
#include "engine/render/CanvasItem.h"
#include "engine/render/CanvasLayer.h"

namespace miravel {

inline bool node_visible(const mv::Node* n) {
    if (auto* c = dynamic_cast<const mv::CanvasItem*>(n)) return c->is_visible();
    if (auto* l = dynamic_cast<const mv::CanvasLayer*>(n)) return l->is_visible();
    return false;
}

inline void set_node_visible(mv::Node* n, bool on) {
    if (auto* c = dynamic_cast<mv::CanvasItem*>(n)) c->set_visible(on);
    else if (auto* l = dynamic_cast<mv::CanvasLayer*>(n)) l->set_visible(on);
}

}  // namespace miravel
