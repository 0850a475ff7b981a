// One frame of 2D drawing: canvases sorted by layer (the world is layer 0, seen through the
// current Camera2D; CanvasLayers use their own transform), and inside a canvas items ordered by
// absolute z index, then tree order (y order under y-sorted nodes, behind-parent children before
// their parent). Invisible items hide their subtree.
#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/render/CanvasItem.h"
#include "engine/render/Renderer.h"

namespace mv {

class Camera2D;

// begin_frame(clear), draws the tree, end_frame(). Does not present.
void draw_tree(SceneTree& tree, Renderer& r, Color clear = Color(0, 0, 0, 1));

// The CanvasItems drawn by the last draw_tree(), first drawn first (topmost last). Pointers are
// valid until nodes are freed; use them within the frame.
const std::vector<CanvasItem*>& last_draw_order();

// Draws `subtree` (and all canvases under it) into the renderer's current target with `view` as
// the world transform, inside an open frame. Used for render targets and photos.
void draw_subtree(Node* subtree, Renderer& r, const Transform2D& view, double time = 0.0);

// Renders `subtree` into a new w x h image; `view` maps the subtree's canvas to the image (for a
// photo: the camera's view transform shifted by the frame's corner).
Image render_subtree_to_image(Node* subtree, Renderer& r, int width, int height,
                              const Transform2D& view = Transform2D(), Color clear = Color(0, 0, 0, 0));

// A photo of what the screen shows inside `screen_rect` (output pixels), drawn afresh from
// `subtree` through the current camera of its tree (HUD layers outside the subtree stay out).
Image render_screen_rect_to_image(Node* subtree, Renderer& r, const Rect2& screen_rect,
                                  Color clear = Color(0, 0, 0, 1));

// Writes the last drawn frame as PNG; false and a console line on failure.
bool save_screenshot(Renderer& r, const std::string& path);

}  // namespace mv
