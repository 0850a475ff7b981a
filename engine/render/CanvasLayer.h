// A separate canvas drawn above (layer > 0) or below (layer < 0) the world, with its own
// transform and not moved by the camera: HUDs, rain, full-screen filters.
#pragma once

#include "engine/core/Node.h"
#include "engine/render/Transform2D.h"

namespace mv {

class CanvasLayer : public Node {
public:
    explicit CanvasLayer(std::string name = "CanvasLayer", int layer = 1);

    int get_layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    bool is_visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    void show() { visible_ = true; }
    void hide() { visible_ = false; }

    Vector2 get_offset() const { return offset_; }
    void set_offset(Vector2 o) { offset_ = o; }
    double get_rotation() const { return rotation_; }
    void set_rotation(double r) { rotation_ = r; }
    Vector2 get_scale() const { return scale_; }
    void set_scale(Vector2 s) { scale_ = s; }
    // When on, the layer moves with the current camera like the world (parallax-free).
    bool get_follow_viewport() const { return follow_viewport_; }
    void set_follow_viewport(bool on) { follow_viewport_ = on; }

    // Layer space -> output pixels (without camera unless follow_viewport).
    Transform2D get_transform() const { return Transform2D(rotation_, offset_, scale_); }

    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    int layer_ = 1;
    Vector2 offset_;
    double rotation_ = 0.0;
    Vector2 scale_{1, 1};
    bool visible_ = true;
    bool follow_viewport_ = false;
};

}  // namespace mv
